/*
 * Supplies the data the benchmarks share: draw and quota history read from semicolon-separated
 * files in a folder set by the KW_HISTORY_DIR environment variable or a build-time default, seeded
 * random tip rows, a cached guarantee-check input, a bare text parser used as a speed reference,
 * and a progress hook that never asks to stop. The readers throw std::runtime_error on a missing
 * file, a short draw line or a bad date, so a broken history stops the benchmark before any
 * timing.
 */
#include "bench/bench_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/dates.h"
#include "core/game_rules.h"
#include "core/quota_store.h"

namespace kwbench {
namespace {

// Skips the header line, strips a trailing CR and drops blank lines. getline emits no empty field
// after a final ';', so one is appended: "a;b;" gives "a", "b", "".
std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
  std::ifstream in(DataDir() + "/" + name);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ';')) fields.push_back(field);
    if (line.back() == ';') fields.emplace_back();
    lines.push_back(std::move(fields));
  }
  return lines;
}

double Day(const std::string& text) {
  const auto day = kw::ParseDateText(text);
  if (!day) throw std::runtime_error("bad date " + text);
  return *day;
}

}  // namespace

// An empty variable counts as unset and falls back to the KW_HISTORY_DIR macro.
std::string DataDir() {
  const char* env = std::getenv("KW_HISTORY_DIR");
  return env && *env ? env : KW_HISTORY_DIR;
}

kw::DataSet RealHistory(bool withQuotas) {
  kw::DataSet state;
  for (const auto& f : ReadCsv("draws.csv")) {
    // A draw line needs the date, five main numbers and two stars (8 fields). Further fields are
    // ignored, and stoi throws on a non-numeric field.
    if (f.size() < 8) throw std::runtime_error("short line in draws.csv");
    kw::TGewZahlen g;
    g.datum = Day(f[0]);
    for (std::size_t i = 0; i < 5; ++i) g.GZ[i] = static_cast<std::uint8_t>(std::stoi(f[1 + i]));
    for (std::size_t i = 0; i < 2; ++i) g.SZ[i] = static_cast<std::uint8_t>(std::stoi(f[6 + i]));
    state.Draws.push_back(g);
  }
  if (!withQuotas) return state;
  for (const auto& f : ReadCsv("quotas.csv")) {
    kw::TQuoten q;
    q.datum = Day(f.at(0));
    // Classes 1 to kClassCount come from fields 1 onward. A line with fewer fields gets
    // kUnknownCents for the missing classes.
    for (int k = 1; k <= kw::kClassCount; ++k)
      q.cents(k) = static_cast<std::size_t>(k) < f.size() ? kw::ParseAmount(f[static_cast<std::size_t>(k)], kw::kUnknownCents)
                                                          : kw::kUnknownCents;
    state.Quotas.push_back(q);
  }
  return state;
}

std::vector<kw::TSchein> RandomTips(int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<kw::TSchein> tips;
  tips.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    kw::TSchein t;
    // Indexed by number 1 to 50. Redrawing until an unused number comes up gives five distinct
    // main numbers; the second star is redrawn until it differs from the first. A given seed
    // always yields the same rows.
    std::array<bool, 51> used{};
    for (auto& n : t.GZ) {
      do n = static_cast<std::uint8_t>(1 + rng() % 50); while (used[n]);
      used[n] = true;
    }
    t.SZ[0] = static_cast<std::uint8_t>(1 + rng() % 12);
    do t.SZ[1] = static_cast<std::uint8_t>(1 + rng() % 12); while (t.SZ[1] == t.SZ[0]);
    tips.push_back(t);
  }
  return tips;
}

// Assumes seven numbers per line, each followed by exactly one separator, with nothing checked.
// For "...,12\r\n", end stops at '\r', p skips to '\n', and the check below steps past it.
std::vector<std::array<int, 7>> PlainParse(const std::string& text) {
  std::vector<std::array<int, 7>> rows;
  const char* p = text.c_str();
  while (*p) {
    std::array<int, 7> row{};
    for (int& v : row) {
      char* end;
      v = static_cast<int>(std::strtol(p, &end, 10));
      p = end + 1;
    }
    if (*p == '\n') ++p;
    rows.push_back(row);
  }
  return rows;
}

const GuaranteeInput& ThousandRowsOverAllNumbers() {
  // Built once, on the first call. Seed 4711 makes the rows and text identical on every run. Each
  // row is the first five of the shuffled numbers 1 to 50, stored both as a bit mask and as a
  // "a,b,c,d,e\n" text line.
  static const GuaranteeInput input = [] {
    GuaranteeInput in;
    std::mt19937 rng(4711);
    std::vector<int> numbers;
    for (int n = 1; n <= 50; ++n) numbers.push_back(n);
    for (int r = 0; r < 1000; ++r) {
      std::shuffle(numbers.begin(), numbers.end(), rng);
      kw::NumberMask row = 0;
      for (std::size_t i = 0; i < 5; ++i) {
        row |= kw::NumberBit(numbers[i]);
        in.text += std::to_string(numbers[i]) + (i < 4 ? "," : "\n");
      }
      in.rows.push_back(row);
    }
    std::vector<int> pool;
    for (int n = 1; n <= 50; ++n) pool.push_back(n);
    // All 5-of-50 combinations: 2,118,760.
    in.combinations = kw::Combinations(pool, 5);
    return in;
  }();
  return input;
}

// DoNotOptimize keeps the progress value observed so the hook call is not optimised away.
// Returning false means the check always runs to its end.
kw::ProgressHook NeverStop() {
  return [](std::int64_t j) {
    benchmark::DoNotOptimize(j);
    return false;
  };
}

}  // namespace kwbench
