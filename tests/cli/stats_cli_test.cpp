// "kugelwerk-cli stats" on the real history: output lines, period choice, messages, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/csv_import.h"
#include "core/records.h"
#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

using kwtest::Slurp;

// std::getline drops each '\n', and a final newline adds no empty element, so the result has one
// entry per printed line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

// This message is shared by every refused period, including an empty history.
const std::string kInvalidPeriod =
    "Bitte korrigieren Sie die Angaben für den Auswertungszeitraum.\n\nIch breche erst einmal ab.\n";

// SetUp parses the shipped draws.csv and writes it as GZahlen.emz into data/, so every test starts
// from the full history in the stored record format.
class CliStats : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto parsed = kw::ParseDrawsCsv(Slurp(kwtest::HistoryDataFile("draws.csv")));
    // A fatal failure in SetUp skips the test body, so no test runs on an unparsed history.
    ASSERT_TRUE(parsed) << parsed.error().message;
    draws_ = *parsed;
    std::filesystem::create_directories(dataDir());
    kwtest::WriteBytes(dataDir() + "GZahlen.emz", kw::EncodeRecords(draws_));
  }
  std::string dataDir() const { return dir_.path() + "data/"; }
  kwtest::CliRun run(const std::vector<std::string>& args) { return kwtest::RunCli(dir_, dataDir(), args); }
  kwtest::TempDir dir_;
  std::vector<kw::TGewZahlen> draws_;
};

TEST_F(CliStats, WholeHistoryInNumberOrder) {
  // The header line and the sums below rely on this exact draw count.
  ASSERT_EQ(draws_.size(), 1974u);
  const kwtest::CliRun r = run({"stats"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Counted here draw by draw, number by number.
  std::string expected = "Häufigkeit der Gewinnzahlen in 1974 Gewinnreihen vom 13.02.2004 bis 21.08.2026\n";
  int mainSum = 0, starSum = 0;
  // The expected output is built independently of the tool: a header, then one tab-separated line
  // per main number 1 to 50 and per star 1 to 12.
  for (int n = 1; n <= 50; ++n) {
    int count = 0;
    for (const auto& d : draws_) count += static_cast<int>(std::count(d.GZ.begin(), d.GZ.end(), n));
    mainSum += count;
    expected += "Z\t" + std::to_string(n) + "\t" + std::to_string(count) + "\n";
  }
  for (int s = 1; s <= 12; ++s) {
    int count = 0;
    for (const auto& d : draws_) count += static_cast<int>(std::count(d.SZ.begin(), d.SZ.end(), s));
    starSum += count;
    expected += "S\t" + std::to_string(s) + "\t" + std::to_string(count) + "\n";
  }
  // Each draw holds five main numbers and two stars, so the counts must add up to 5·1974 and
  // 2·1974.
  EXPECT_EQ(mainSum, 5 * 1974);
  EXPECT_EQ(starSum, 2 * 1974);
  EXPECT_EQ(r.out, expected);
  // Naming the default order and the first and last draw dates explicitly must give the same bytes
  // as the defaults.
  EXPECT_EQ(run({"stats", "--order", "number", "--from", "13.02.2004", "--to", "21.08.2026"}).out, expected);
}

TEST_F(CliStats, FrequencyOrderIsTheNumberOrderSortedDescending) {
  const auto byNumber = Lines(run({"stats"}).out);
  const kwtest::CliRun r = run({"stats", "--order", "frequency"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.out);
  // 63 lines are one header, 50 main-number lines and 12 star lines.
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(lines[0], byNumber[0]);
  // Same lines per group, ordered by value descending, ties by number ascending.
  struct Entry {
    char group;
    int number, value;
  };
  auto entries = [](const std::vector<std::string>& ls) {
    std::vector<Entry> e;
    for (std::size_t i = 1; i < ls.size(); ++i) {
      Entry x{};
      // Each line after the header is parsed as group letter, number and count.
      std::sscanf(ls[i].c_str(), "%c\t%d\t%d", &x.group, &x.number, &x.value);
      e.push_back(x);
    }
    return e;
  };
  std::vector<Entry> expected = entries(byNumber);
  // The input is already in number order, so a stable sort on count, descending, keeps equal
  // counts in ascending number order. Main numbers stay ahead of stars.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Entry& a, const Entry& b) {
                     const bool aMain = a.group == 'Z', bMain = b.group == 'Z';
                     return aMain != bMain ? aMain : a.value > b.value;
                   });
  const std::vector<Entry> got = entries(lines);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].group, expected[i].group) << i;
    EXPECT_EQ(got[i].number, expected[i].number) << i;
    EXPECT_EQ(got[i].value, expected[i].value) << i;
  }
}

// 13.02.2004: 16 29 32 36 41 / 7 9;  20.02.2004: 7 13 39 47 50 / 2 5.
TEST_F(CliStats, AbsenceOfTheFirstTwoDraws) {
  // For absence, the value is how many draws in the period follow a number's last appearance.
  // Numbers absent from both draws get 2, those only in the first get 1, and those in the last get
  // 0. Lines go by descending value, ties by ascending number.
  const kwtest::CliRun r = run({"stats", "--order", "absence", "--from", "13.02.2004", "--to", "20.02.2004"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string expected = "Häufigkeit der Gewinnzahlen in 2 Gewinnreihen vom 13.02.2004 bis 20.02.2004\n";
  const std::vector<int> second = {7, 13, 39, 47, 50}, first = {16, 29, 32, 36, 41};
  for (int n = 1; n <= 50; ++n)
    if (std::count(second.begin(), second.end(), n) + std::count(first.begin(), first.end(), n) == 0)
      expected += "Z\t" + std::to_string(n) + "\t2\n";
  for (int n : first) expected += "Z\t" + std::to_string(n) + "\t1\n";
  for (int n : second) expected += "Z\t" + std::to_string(n) + "\t0\n";
  for (int s : {1, 3, 4, 6, 8, 10, 11, 12}) expected += "S\t" + std::to_string(s) + "\t2\n";
  expected += "S\t7\t1\nS\t9\t1\nS\t2\t0\nS\t5\t0\n";
  EXPECT_EQ(r.out, expected);
}

// A period must hold at least two draws and must not run backwards. A single draw at either end of
// the history is refused, as is a reversed range.
TEST_F(CliStats, InvalidPeriodsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"stats", "--from", "21.08.2026"},                       // one draw: the last
      {"stats", "--from", "20.02.2004", "--to", "20.02.2004"},  // one draw
      {"stats", "--from", "18.08.2026", "--to", "14.08.2026"},  // reversed
      {"stats", "--to", "13.02.2004", "--order", "absence"},    // one draw: the first
  };
  for (const auto& args : cases) {
    const kwtest::CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 1) << args[2];
    EXPECT_EQ(r.out, "") << args[2];
    EXPECT_EQ(r.err, kInvalidPeriod) << args[2];
  }
  // From the second-last draw on, the period holds exactly two draws, which is enough.
  EXPECT_EQ(run({"stats", "--from", "18.08.2026"}).exitCode, 0);  // the last two draws

  // A --from date on which no draw is stored gets its own message naming that date, rather than
  // the general period message.
  const kwtest::CliRun noDraw = run({"stats", "--from", "14.02.2004"});
  EXPECT_EQ(noDraw.exitCode, 1);
  EXPECT_EQ(noDraw.err, "Für den 14.02.2004 ist keine Ausspielung gespeichert.\n\nIch breche erst einmal ab.\n");
}

// With no draw file, the history is empty, and the refusal uses the period message.
TEST_F(CliStats, EmptyOrDamagedHistory) {
  std::filesystem::remove(dataDir() + "GZahlen.emz");
  const kwtest::CliRun empty = run({"stats"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, kInvalidPeriod);

  // Record 3 holds the number 51: refused, and the file is left exactly as it was.
  std::vector<kw::TGewZahlen> damaged(draws_.begin(), draws_.begin() + 5);
  // Records are counted from 1 in the message, so index 2 is reported as "Datensatz 3".
  damaged[2].GZ[4] = 51;
  const auto bytes = kw::EncodeRecords(damaged);
  kwtest::WriteBytes(dataDir() + "GZahlen.emz", bytes);
  const kwtest::CliRun r = run({"stats"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Die Datei \"GZahlen.emz\" ist beschädigt: Datensatz 3 enthält kein gültiges Datum oder ungültige "
            "Zahlen.\n\nIch breche erst einmal ab.\n");
  // The damaged file must keep its exact bytes, and the folder must hold only that one file, so no
  // copy or temporary file is left behind.
  EXPECT_EQ(kwtest::ReadBytes(dataDir() + "GZahlen.emz"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), std::filesystem::directory_iterator()), 1);
}

// Each usage error exits with 2, prints nothing on stdout and shows the stats synopsis on stderr.
TEST_F(CliStats, WrongUsage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"stats", "--order", "häufigkeit"}, {"stats", "--from"}, {"stats", "alles"}, {"stats", "--order"}}) {
    const kwtest::CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("stats [--from DATUM] [--to DATUM] [--order number|frequency|absence]"), std::string::npos);
  }
}

}  // namespace
