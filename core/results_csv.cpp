/*
 * Builds both CSV texts as a header line, then one line per draw in the order of draws. Amounts
 * are found by date, not by index.
 */
#include "core/results_csv.h"

#include <map>

#include "core/dates.h"
#include "core/game_rules.h"

namespace kw {

namespace {
// Two decimals, decimal comma, no grouping: the form the import reads everywhere.
std::string PlainAmount(std::int64_t cents) {
  // Expects cents ≥ 0; QuotasCsv filters out kUnknownCents before calling. Example: 124850 gives
  // "1248" + "," + "5" + "0" = "1248,50".
  std::string text = std::to_string(cents / 100) + ",";
  text += static_cast<char>('0' + cents % 100 / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}
}  // namespace

std::string DrawsCsv(const std::vector<TGewZahlen>& draws) {
  std::string out = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n";
  for (const TGewZahlen& d : draws) {
    out += DateText(d.datum);
    for (std::uint8_t n : d.GZ) out += ";" + std::to_string(n);
    for (std::uint8_t s : d.SZ) out += ";" + std::to_string(s);
    out += '\n';
  }
  return out;
}

std::string QuotasCsv(const std::vector<TGewZahlen>& draws, const std::vector<TQuoten>& quotas) {
  std::map<double, const TQuoten*> byDate;
  // emplace keeps the first record of a date, as AlignQuotas does. Matching by date means quotas
  // need not be aligned with draws.
  for (const TQuoten& r : quotas) byDate.emplace(r.datum, &r);
  std::string out = "Datum";
  for (int k = 1; k <= kClassCount; ++k) out += ";GK" + std::to_string(k);
  out += '\n';
  for (const TGewZahlen& d : draws) {
    out += DateText(d.datum);
    const auto record = byDate.find(d.datum);
    for (int k = 1; k <= kClassCount; ++k) {
      out += ';';
      // A draw without a record still gets thirteen empty fields, so every line has fourteen.
      if (record == byDate.end()) continue;
      const std::int64_t cents = record->second->cents(k);
      if (cents != kUnknownCents) out += PlainAmount(cents);
    }
    out += '\n';
  }
  return out;
}

}  // namespace kw
