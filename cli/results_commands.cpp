/*
 * Imports result files and prints the draws or amounts as CSV, each taking the data folder's path
 * directly. ReadStores reads the history and then the amounts that match it without writing;
 * ImportResults loads the history instead because it writes. Messages go to standard error with
 * "\r" turned into "\n".
 */
#include "cli/results_commands.h"

#include <iostream>

#include "cli/command_support.h"
#include "core/data_set.h"
#include "core/draw_history.h"
#include "core/quota_store.h"
#include "core/results_csv.h"
#include "import/results_import.h"

namespace kw::cli {

namespace {

void Warn(const std::string& message) {
  std::string text = message;
  for (char& c : text)
    if (c == '\r') c = '\n';
  std::cerr << text << '\n';
}

// The history and the amounts that match it, without changing the folder.
bool ReadStores(DataSet& data) {
  // An unreadable history refuses; a damaged one only warns and what was read stays in `data`.
  if (auto read = ReadDraws(data); !read) {
    if (data.HistoryUnreadable) {
      kwcli::Refuse(read.error().message);
      return false;
    }
    Warn(read.error().message);
  }
  // The amounts are read even after a warning, matched against the draws that were read.
  if (auto quotas = ReadQuotasAligned(data); !quotas) {
    kwcli::Refuse(quotas.error().message);
    return false;
  } else if (!quotas->empty()) {
    Warn(*quotas);
  }
  return true;
}

}  // namespace

int ImportResults(const std::string& dataDir, const std::vector<std::string>& files) {
  if (files.empty()) return kwcli::UsageError("import braucht mindestens eine Datei.", "  import DATEI...\n");
  DataSet data;
  data.DataDir = dataDir;
  // A damaged history keeps its copy, as at the program's start; its held records stay in place.
  if (auto loaded = LoadDraws(data); !loaded) {
    if (data.HistoryUnreadable) return kwcli::Refuse(loaded.error().message);
    Warn(loaded.error().message);
  }
  auto imported = ImportResultFiles(data, files);
  if (!imported) return kwcli::Refuse(imported.error().message);
  // One line per file: its path, a tab, then the merge count as text.
  for (const ImportedFile& f : *imported) std::cout << f.path << '\t' << MergeCountText(f.count) << '\n';
  return kwcli::kOk;
}

int PrintQuotasCsv(const std::string& dataDir) {
  DataSet data;
  data.DataDir = dataDir;
  if (!ReadStores(data)) return kwcli::kRefused;
  std::cout << QuotasCsv(data.Draws, data.Quotas);
  return kwcli::kOk;
}

int PrintDrawsCsv(const std::string& dataDir) {
  DataSet data;
  data.DataDir = dataDir;
  if (!ReadStores(data)) return kwcli::kRefused;
  std::cout << DrawsCsv(data.Draws);
  return kwcli::kOk;
}

}  // namespace kw::cli
