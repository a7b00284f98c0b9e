// The evaluation over the whole real history with 10,000 tip rows, beside the plain method that
// compares number by number and keeps every row as six texts.
// Run with --verify to compare both results cell by cell instead of timing them.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/game_rules.h"
#include "core/quota_store.h"
#include "evaluation/evaluation.h"
#include "bench/bench_data.h"

namespace {

using kw::DataSet;
using Texts = std::array<std::string, 6>;

// Real history with quotas, plus 10,000 random tips from a fixed seed, so every run compares the
// same input.
struct Data {
  DataSet state;
  std::vector<kw::TSchein> tips;
};

// Loaded on the first call and shared by both benchmarks and Verify, which keeps file reading out
// of the timed loops.
const Data& LoadData() {
  static const Data data{kwbench::RealHistory(true), kwbench::RandomTips(10000, 20240318u)};
  return data;
}

const std::vector<std::string> kCaptions = {"Zufall"};

// Evaluates the single caption's tips over draws 0 to last, and throws with the engine's message
// on failure.
kw::EvalTable RunEngine(const DataSet& s, const std::vector<kw::TSchein>& tips) {
  const int last = static_cast<int>(s.Draws.size()) - 1;
  auto result = kw::Evaluate({s.Draws, s.Quotas, {0, last, true}, {{kCaptions[0], tips}}, 1});
  if (!result) throw std::runtime_error(result.error().message);
  return std::move(result->table);
}

// Number by number, every row kept as its six texts.
std::vector<Texts> RunPlain(const DataSet& s, const std::vector<kw::TSchein>& tips) {
  // Each draw opens a row with its date, the caption and "--" placeholders. The first winning tip
  // fills that row; each further win appends a blank row and fills that. A draw without a win
  // keeps its "--" and empty amounts.
  std::vector<Texts> rows;
  std::int64_t total = 0;
  for (std::size_t d = 0; d < s.Draws.size(); ++d) {
    const kw::TGewZahlen& draw = s.Draws[d];
    const kw::Era era = kw::EraOf(draw.datum);
    rows.push_back({kw::DateText(draw.datum), kCaptions[0], "--", "--", "", ""});
    bool won = false;
    for (std::size_t i = 0; i < tips.size(); ++i) {
      // m counts main-number matches and st star matches by comparing every pair (5×5 and 2×2). A
      // class of 0 means no prize.
      int m = 0, st = 0;
      for (auto a : tips[i].GZ)
        for (auto b : draw.GZ) m += a == b;
      for (auto a : tips[i].SZ)
        for (auto b : draw.SZ) st += a == b;
      const int k = kw::PrizeClass(m, st, era);
      if (k == 0) continue;
      if (won) rows.push_back({"", "", "", "", "", ""});
      won = true;
      const std::int64_t cents = kw::QuotaFor(s.Quotas, static_cast<int>(d), draw.datum, k);
      total += cents;
      Texts& row = rows.back();
      // Tip numbers are 1-based. The last column is the running total after this win.
      row[2] = std::to_string(i + 1);
      row[3] = std::to_string(k);
      row[4] = kw::FormatEuroCents(cents);
      row[5] = kw::FormatEuroCents(total);
    }
  }
  // The final row always shows the grand total, even when its draw had no win.
  rows.back()[5] = kw::FormatEuroCents(total);
  return rows;
}

void BM_EvaluateRows(benchmark::State& st) {
  const DataSet& s = LoadData().state;
  const auto& tips = LoadData().tips;
  std::size_t rows = 0;
  for (auto _ : st) {
    const kw::EvalTable table = RunEngine(s, tips);
    rows = static_cast<std::size_t>(table.rowCount());
    benchmark::DoNotOptimize(table.totalCents());
  }
  // rows is taken from the last iteration. pairs/s reports draws × tips per iteration as a rate.
  st.counters["rows"] = static_cast<double>(rows);
  st.counters["pairs/s"] = benchmark::Counter(static_cast<double>(s.Draws.size() * tips.size()),
                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EvaluateRows)->Unit(benchmark::kMillisecond);

void BM_PlainReference(benchmark::State& st) {
  const DataSet& s = LoadData().state;
  const auto& tips = LoadData().tips;
  std::size_t rows = 0;
  for (auto _ : st) {
    const auto table = RunPlain(s, tips);
    // The +1 counts the header row the engine's table has, matching the comparison Verify makes.
    rows = table.size() + 1;
    benchmark::DoNotOptimize(table.data());
  }
  st.counters["rows"] = static_cast<double>(rows);
  st.counters["pairs/s"] = benchmark::Counter(static_cast<double>(s.Draws.size() * tips.size()),
                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainReference)->Unit(benchmark::kMillisecond);

int Verify() {
  const DataSet& s = LoadData().state;
  const auto& tips = LoadData().tips;
  const kw::EvalTable table = RunEngine(s, tips);
  const auto plain = RunPlain(s, tips);
  if (table.rowCount() != static_cast<int>(plain.size()) + 1) {
    std::printf("row counts differ: %d vs %zu\n", table.rowCount(), plain.size() + 1);
    return 1;
  }
  // Row 1 onward skips the engine's header, so engine row r is compared with plain row r−1. The
  // first differing cell is printed with both texts and ends Verify with 1.
  for (int row = 1; row < table.rowCount(); ++row)
    for (int c = 0; c < 6; ++c)
      if (table.cell(c, row) != plain[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)]) {
        std::printf("row %d column %d: \"%s\" vs \"%s\"\n", row, c, table.cell(c, row).c_str(),
                    plain[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)].c_str());
        return 1;
      }
  // The total printed is column 5 of the engine's last row.
  std::printf("identical: %d rows (with header), %zu draws x %zu tip rows, total %s\n", table.rowCount(),
              s.Draws.size(), tips.size(), table.cell(5, table.rowCount() - 1).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --verify is checked before benchmark::Initialize, so it never reaches the library as an
  // unknown flag. Any other leftover argument makes ReportUnrecognizedArguments return true, and
  // the program exits with 1.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--verify") == 0) return Verify();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
