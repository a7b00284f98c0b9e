// data-dir, draws, quotas, import, import-draws, import-quotas: the data folder's history and
// amounts, in from files and out in the layouts of data/history.
#include <iostream>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/csv_import.h"
#include "core/data_set.h"
#include "core/dates.h"
#include "core/file_io.h"
#include "core/results_csv.h"
#include "import/results_import.h"

namespace kw::cli {

namespace {

DataSet DataOf(const Context& context) {
  DataSet data;
  data.DataDir = context.dataDir;
  return data;
}

// One draw a line: date, the five numbers, the two stars.
int PrintDraws(const Context& context) {
  DataSet data = DataOf(context);
  if (!ReadHistory(data)) return kRefused;
  for (const auto& d : data.Draws) {
    std::cout << DateText(d.datum) << '\t' << int{d.GZ[0]} << ' ' << int{d.GZ[1]} << ' ' << int{d.GZ[2]} << ' '
              << int{d.GZ[3]} << ' ' << int{d.GZ[4]} << '\t' << int{d.SZ[0]} << ' ' << int{d.SZ[1]} << '\n';
  }
  return kOk;
}

// The draws in the layout of draws.csv.
int PrintDrawsCsv(const Context& context) {
  DataSet data = DataOf(context);
  if (!ReadStores(data)) return kRefused;
  std::cout << DrawsCsv(data.Draws);
  return kOk;
}

// One CSV file of draws or of amounts into the data folder.
int ImportCsv(const Context& context, const std::vector<std::string>& args, bool quotas) {
  if (args.size() != 1) return Usage();
  std::string error;
  const auto text = ReadTextFile(args[0], error);
  if (!text) return Refuse(error);
  if (auto made = CreateDirectories(context.dataDir); !made) return Refuse(made.error().message);
  // An import writes anyway: a damaged history keeps its copy, as at the program's start.
  DataSet data = DataOf(context);
  if (!LoadHistory(data)) return kRefused;
  if (quotas) {
    auto summary = ImportQuotasCsv(data, *text);
    if (!summary) return Refuse(summary.error().message);
    std::cout << QuotaImportSummaryText(*summary) << '\n';
  } else {
    auto summary = ImportDrawsCsv(data, *text);
    if (!summary) return Refuse(summary.error().message);
    std::cout << DrawImportSummaryText(*summary) << '\n';
  }
  return kOk;
}

}  // namespace

// The folder the data commands work on, as the scripts ask for it.
int RunDataDir(const Context& context, const std::vector<std::string>& args) {
  if (!args.empty()) return Usage();
  std::cout << context.dataDir << '\n';
  return kOk;
}

int RunDraws(const Context& context, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--csv") return PrintDrawsCsv(context);
  return args.empty() ? PrintDraws(context) : Usage();
}

// The stored amounts in the layout of quotas.csv.
int RunQuotas(const Context& context, const std::vector<std::string>& args) {
  if (!args.empty()) return Usage();
  DataSet data = DataOf(context);
  if (!ReadStores(data)) return kRefused;
  std::cout << QuotasCsv(data.Draws, data.Quotas);
  return kOk;
}

// One line per file: "FILE<TAB>N Ziehungen neu, M Quoten ergänzt".
int RunImport(const Context& context, const std::vector<std::string>& args) {
  if (args.empty()) return Usage("import braucht mindestens eine Datei.", UsageOfCommand("  import DATEI...\n"));
  // The held records of a damaged history stay in place.
  DataSet data = DataOf(context);
  if (!LoadHistory(data)) return kRefused;
  auto imported = ImportResultFiles(data, args);
  if (!imported) return Refuse(imported.error().message);
  for (const ImportedFile& f : *imported) std::cout << f.path << '\t' << MergeCountText(f.count) << '\n';
  return kOk;
}

int RunImportDraws(const Context& context, const std::vector<std::string>& args) {
  return ImportCsv(context, args, false);
}

int RunImportQuotas(const Context& context, const std::vector<std::string>& args) {
  return ImportCsv(context, args, true);
}

}  // namespace kw::cli
