#pragma once
// "Importieren": result files of any known layout, read by content and merged into the data
// folder together, or all refused. Shared by the program and kugelwerk-cli import.
#include <string>
#include <vector>

#include "core/data_set.h"
#include "core/result.h"
#include "core/results_merge.h"

namespace kw {

// What each given file (a zip counts once, however many CSVs it holds) added.
struct ImportedFile {
  std::string path;
  FileMergeCount count;
};

// Reads every file, merges them all into the data folder (MergeIntoDataFolder; a differing draw
// or amount, an amount without its draw refuse) and returns one count per file in the given
// order. A refusal changes nothing and ends with "Ich breche den Import ab, es wurde nichts
// geändert."
Result<std::vector<ImportedFile>> ImportResultFiles(DataSet& data, const std::vector<std::string>& paths);

// "draws.csv: 1.974 Ziehungen neu, 0 Quoten ergänzt", one line per file, for the program's
// message.
std::string ImportSummaryText(const std::vector<ImportedFile>& files);

}  // namespace kw
