// evaluate, stats: a period of the stored draws against slips, and the draw statistics of a
// period, as the evaluation and statistics windows show them.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "analysis/draw_statistics.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/quota_store.h"
#include "core/slip_file.h"
#include "evaluation/evaluation.h"

namespace kw::cli {

namespace {

constexpr std::string_view kStatsUsageLine = "  stats [--from DATUM] [--to DATUM] [--order number|frequency|absence]\n";

// Sets `index` to the draw of `date` when one is given; false (after refusing) when no draw of
// that day is stored.
bool FindDraw(const std::vector<TGewZahlen>& draws, const std::optional<std::string>& date, int& index) {
  if (!date) return true;
  if (const auto day = ParseDateText(*date)) {
    for (std::size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].datum != *day) continue;
      index = static_cast<int>(i);
      return true;
    }
  }
  Refuse("Für den " + *date + " ist keine Ausspielung gespeichert.\r\rIch breche erst einmal ab.");
  return false;
}

// The slip's file name without its extension, as the evaluation names its pages.
std::string CaptionOf(const std::string& path) {
  std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Read only: a damaged history is refused, never copied or rewritten here (ReadHistory would
// show what it can).
Result<std::vector<TGewZahlen>> ReadIntactHistory(const std::string& dataDir) {
  const std::string path = dataDir + kDrawsFileName;
  if (!FileExists(path)) return std::vector<TGewZahlen>{};
  auto bytes = ReadWholeFile(path, kMaxDrawsFileBytes);
  if (!bytes) return bytes.error();
  DecodedHistory history = DecodeHistory(*bytes);
  if (history.badRecord >= 0)
    return IoError("Die Datei \"" + std::string(kDrawsFileName) + "\" ist beschädigt: Datensatz " +
                   std::to_string(history.badRecord + 1) +
                   " enthält kein gültiges Datum oder ungültige Zahlen.\r\rIch breche erst einmal ab.");
  return std::move(history.draws);
}

}  // namespace

int RunEvaluate(const Context& context, const std::vector<std::string>& args) {
  std::optional<std::string> from, to;
  std::optional<int> only;
  std::vector<std::string> slips;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--from" || a == "--to" || a == "--only") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--from") from = v;
      else if (a == "--to") to = v;
      else {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (*end != '\0' || n < 1) return Usage("--only erwartet eine Seitennummer ab 1.");
        only = static_cast<int>(n);
      }
    } else if (a.rfind("--", 0) == 0) {
      return Usage("Unbekannte Option: " + a);
    } else {
      slips.push_back(a);
    }
  }
  if (only && *only > static_cast<int>(slips.size())) return Usage("--only nennt keine der angegebenen Dateien.");
  DataSet data;
  data.DataDir = context.dataDir;
  if (!ReadStores(data)) return kRefused;
  if (data.Draws.empty()) return Refuse("Es sind noch keine Gewinnreihen vorhanden.\r\rIch breche erst einmal ab.");

  // Slip pages in the order given.
  std::vector<std::vector<TSchein>> slipRows;
  std::vector<std::string> captions;
  for (const auto& path : slips) {
    auto rows = LoadCheckedSlipRows(path);
    if (!rows) return Refuse(rows.error().message);
    slipRows.push_back(std::move(*rows));
    captions.push_back(CaptionOf(path));
  }

  EvalRequest request{data.Draws, data.Quotas, {}, {}, 1};
  request.period.from = static_cast<int>(data.Draws.size()) - 1;
  request.period.to = request.period.from;
  if (!FindDraw(data.Draws, from, request.period.from) || !FindDraw(data.Draws, to, request.period.to))
    return kRefused;
  request.period.toTicked = to.has_value();
  // All slips together, as with "Sämtliche Dateien zusammen auswerten", unless one page is picked.
  for (std::size_t f = 0; f < slipRows.size(); ++f)
    if (!only || static_cast<int>(f) + 1 == *only) request.slips.push_back({captions[f], slipRows[f]});
  const auto result = Evaluate(request);
  if (!result) return Refuse(result.error().message);
  std::cout << result->heading << '\n' << result->caption << '\n';
  const EvalTable& table = result->table;
  for (int r = 0; r < table.rowCount(); ++r) {
    for (int c = 0; c < table.columnCount(); ++c) std::cout << (c ? "\t" : "") << table.cell(c, r);
    std::cout << '\n';
  }
  return kOk;
}

// The heading, then one line per slot in display order: "Z<TAB>number<TAB>value" for the 50
// numbers, "S<TAB>star<TAB>value" for the 12 stars.
int RunStats(const Context& context, const std::vector<std::string>& args) {
  std::optional<std::string> from, to;
  StatisticsOrder order = StatisticsOrder::Numbers;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--from" || a == "--to" || a == "--order") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--from") {
        from = v;
      } else if (a == "--to") {
        to = v;
      } else if (v == "number") {
        order = StatisticsOrder::Numbers;
      } else if (v == "frequency") {
        order = StatisticsOrder::Frequency;
      } else if (v == "absence") {
        order = StatisticsOrder::Absence;
      } else {
        return Usage("--order erwartet number, frequency oder absence.", UsageOf(kStatsUsageLine));
      }
    } else {
      return Usage("Unbekannte Angabe: " + a, UsageOf(kStatsUsageLine));
    }
  }

  const auto draws = ReadIntactHistory(context.dataDir);
  if (!draws) return Refuse(draws.error().message);
  int von = 0;
  int bis = static_cast<int>(draws->size()) - 1;
  if (!FindDraw(*draws, from, von) || !FindDraw(*draws, to, bis)) return kRefused;

  const auto view = EvaluateStatistics(*draws, von, bis, order);
  if (!view) return Refuse(view.error().message);
  std::string out = view->heading + '\n';
  for (const Slot& s : view->numberSlots) out += "Z\t" + std::to_string(s.number) + '\t' + std::to_string(s.value) + '\n';
  for (const Slot& s : view->starSlots) out += "S\t" + std::to_string(s.number) + '\t' + std::to_string(s.value) + '\n';
  std::cout << out;
  return kOk;
}

}  // namespace kw::cli
