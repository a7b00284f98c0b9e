/*
 * Imports result files all at once: every chosen file is read and parsed first, then all rows go
 * into one MergeIntoDataFolder call under the refuse rule. A refusal while reading therefore
 * happens before the data folder is touched. Afterwards the per-entry counts are summed back to
 * one count per chosen file.
 */
#include "import/results_import.h"

#include "core/file_io.h"
#include "import/results_files.h"

namespace kw {

namespace {
// Appended to each abort message. "\r" is the message line break, as in ImportSummaryText.
constexpr const char* kNothingChanged = "\r\rIch breche den Import ab, es wurde nichts geändert.";

Error Abort(const Error& e) { return Error{e.kind, e.message + kNothingChanged}; }
}  // namespace

Result<std::vector<ImportedFile>> ImportResultFiles(DataSet& data, const std::vector<std::string>& paths) {
  if (paths.empty()) return Refused("Es wurde keine Datei gewählt.");
  std::vector<ResultsFile> all;
  std::vector<std::size_t> firstOf;  // per given file: its first entry in `all`
  for (const std::string& path : paths) {
    auto bytes = ReadWholeFile(path, kMaxResultsFileBytes);
    if (!bytes) return Abort(bytes.error());
    auto read = ReadResultsFiles(FileNameOf(path), *bytes);
    if (!read) return Abort(read.error());
    firstOf.push_back(all.size());
    for (ResultsFile& f : *read) all.push_back(std::move(f));
  }
  // The closing boundary makes firstOf[i]..firstOf[i+1] the range of file i. Example: a.zip with
  // three CSVs and then b.csv give {0, 3, 4}.
  firstOf.push_back(all.size());
  if (auto made = CreateDirectories(data.DataDir); !made) return made.error();
  auto merged = MergeIntoDataFolder(data, all, MergeOptions{MergeRule::Refuse});
  if (!merged) return Abort(merged.error());
  std::vector<ImportedFile> out;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ImportedFile file{paths[i], {FileNameOf(paths[i])}};
    // merged->files is read at the same indices as all.
    for (std::size_t f = firstOf[i]; f < firstOf[i + 1]; ++f) {
      file.count.newDraws += merged->files[f].newDraws;
      file.count.filledAmounts += merged->files[f].filledAmounts;
    }
    out.push_back(std::move(file));
  }
  return out;
}

std::string ImportSummaryText(const std::vector<ImportedFile>& files) {
  std::string text;
  for (const ImportedFile& f : files) {
    if (!text.empty()) text += '\r';
    text += f.count.name + ": " + MergeCountText(f.count);
  }
  return text;
}

}  // namespace kw
