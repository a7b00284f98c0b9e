// The command-line tool as a user runs it: exit codes, exact output, exact messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

using kwtest::Slurp;

// gtest builds a fresh fixture for each test, so each test has its own temporary folder with the
// tool's data in its "data" subfolder. The scratch files for input and output are reused by every
// run, so runs within a test go one after another.
class Cli : public ::testing::Test {
 protected:
  kwtest::CliRun run(const std::vector<std::string>& args, const std::string& input = {}) {
    return kwtest::RunCli(dir_, dir_.path() + "data", args, input);
  }
  std::string writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_.file(name), std::ios::binary) << text;
    return dir_.file(name);
  }
  // A slip file from rows of seven numbers.
  std::string writeSlip(const std::string& name, const std::vector<std::vector<int>>& rows) {
    // Each number becomes one raw byte, seven per row, with no header or separator between rows.
    std::string bytes;
    for (const auto& r : rows)
      for (int v : r) bytes += static_cast<char>(v);
    return writeFile(name, bytes);
  }
  kwtest::TempDir dir_;
};

// C(50,5) = 50·49·48·47·46 / 120 = 2118760. A refused calculation exits 1 with a message and the
// closing sentence. A missing or non-numeric argument, no command or an unknown one is a usage
// error and exits 2.
TEST_F(Cli, BinomialAndUsage) {
  EXPECT_EQ(run({"binomial", "50", "5"}).out, "2118760\n");
  const kwtest::CliRun tooBig = run({"binomial", "5", "6"});
  EXPECT_EQ(tooBig.exitCode, 1);
  EXPECT_EQ(tooBig.err, "Die Zahl für \"n\" muss größer als die für \"k\" sein.\n\nIch breche erst einmal ab.\n");
  EXPECT_EQ(run({"binomial", "50"}).exitCode, 2);
  EXPECT_EQ(run({"binomial", "fünfzig", "5"}).exitCode, 2);
  EXPECT_EQ(run({}).exitCode, 2);
  EXPECT_EQ(run({"zaubern"}).exitCode, 2);
}

TEST_F(Cli, TipsPlacesSortedRowsAndRefusesBadStars) {
  // Rows may be split by commas or semicolons and end in CRLF or LF. Main numbers and stars are
  // each sorted, so 38,2,22,7,12 / 7,4 comes out as 2,7,12,22,38 / 4,7.
  const kwtest::CliRun ok = run({"tips"}, "38,2,22,7,12,7,4\r\n2;7;12;22;38;4;7\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "2,7,12,22,38,4,7\n2,7,12,22,38,4,7\n");

  // Stars run from 1 to 12, so the seventh number, 13, refuses the input and nothing reaches
  // standard output.
  const kwtest::CliRun bad = run({"tips"}, "1,2,3,4,5,6,13");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "In Zeile 1 ist die 7. Zahl, die 13, keine gültige Sternzahl.\n\n"
            "Die beiden Sternzahlen sind aus der Zahlenreihe 1 bis 12 zu wählen.\n\n"
            "Ich breche erst einmal ab.\n");
}

TEST_F(Cli, TipsBlanksQuestionAnswers) {
  // A double space makes the row a question: yes reads a run of blanks as one separator, and no
  // refuses the line.
  EXPECT_EQ(run({"tips", "--blanks", "yes"}, "2  7 12 22 38 4 7").out, "2,7,12,22,38,4,7\n");
  const kwtest::CliRun no = run({"tips", "--blanks", "no"}, "2  7 12 22 38 4 7");
  EXPECT_EQ(no.exitCode, 1);
  EXPECT_NE(no.err.find("In Zeile 1 kann ich keine sieben Zahlen ausmachen."), std::string::npos);
  EXPECT_EQ(run({"tips"}, "2  7 12 22 38 4 7").exitCode, 1);  // unanswered counts as cancel
}

TEST_F(Cli, TipsOutWritesSlipFile) {
  // The --out file gets the sorted rows as seven bytes each, back to back. The second row is
  // already in order, so it is unchanged.
  const std::string slip = dir_.file("neu.emt");
  ASSERT_EQ(run({"tips", "--out", slip}, "38,2,22,7,12,7,4\n1,2,3,4,50,11,12\n").exitCode, 0);
  EXPECT_EQ(kwtest::ReadBytes(slip), (std::vector<std::uint8_t>{2, 7, 12, 22, 38, 4, 7, 1, 2, 3, 4, 50, 11, 12}));
}

// A damaged slip was evaluated as 0,00 € and a FIFO hung the tool; damaged amounts were paid.
TEST_F(Cli, EvaluateRefusesDamagedSlipsAndNamesDamagedAmountsOnce) {
  ASSERT_EQ(run({"import-draws", kwtest::HistoryDataFile("draws.csv")}).exitCode, 0);
  ASSERT_EQ(run({"import-quotas", kwtest::HistoryDataFile("quotas.csv")}).exitCode, 0);
  struct Case {
    const char* name;
    std::string path;
    const char* part;
  };
  const std::string fifo = dir_.file("Rohr.emt");
  // The pipe has no writer, so reading it would block forever. The case expects a refusal that
  // names the file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Kurz.emt holds eight bytes: one full row of seven and one more byte, hence "Reihe 2 hat nur 1
  // Byte". Falsch.emt has 51 in row 2, outside 1..50.
  const Case cases[] = {
      {"torn", writeFile("Kurz.emt", std::string("\x02\x07\x0c\x16\x26\x04\x07\x01", 8)),
       "Die Spielschein-Datei \"Kurz.emt\" endet mit einem unvollständigen Datensatz: Reihe 2 hat nur 1 Byte statt 7."},
      {"out of range", writeSlip("Falsch.emt", {{16, 29, 32, 36, 41, 7, 9}, {1, 2, 3, 4, 51, 1, 2}}),
       "In Reihe 2 der Spielschein-Datei \"Falsch.emt\" steht die Zahl 51, erlaubt sind 1 bis 50."},
      {"fifo", fifo, "\"Rohr.emt\""},
  };
  // Each damaged slip ends the run with exit 1 and empty standard output, so no total, not even
  // 0,00 €, is printed.
  for (const Case& c : cases) {
    const kwtest::CliRun evaluated = run({"evaluate", "--from", "13.02.2004", c.path});
    EXPECT_EQ(evaluated.exitCode, 1) << c.name;
    EXPECT_EQ(evaluated.out, "") << c.name;
    EXPECT_NE(evaluated.err.find(c.part), std::string::npos) << c.name << ": " << evaluated.err;
  }

  // Class 1 of 13.02.2004 beyond a billion euros: unknown, and said once.
  const std::string quotas = dir_.path() + "data/EMQuoten.emq";
  auto bytes = kwtest::ReadBytes(quotas);
  const std::int64_t damaged = 100'000'000'001;
  // Bytes 24 to 31 get the value lowest byte first, as a little-endian 64-bit integer.
  for (int i = 0; i < 8; ++i) bytes[16 + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(damaged >> (8 * i));
  kwtest::WriteBytes(quotas, bytes);
  const std::string slip = writeSlip("Schein.emt", {{16, 29, 32, 36, 41, 7, 9}});
  // A damaged amount is not fatal: the run exits 0, the exact stderr shows the warning once, and
  // the figure never appears in the output.
  const kwtest::CliRun evaluated = run({"evaluate", "--from", "13.02.2004", "--to", "13.02.2004", slip});
  EXPECT_EQ(evaluated.exitCode, 0) << evaluated.err;
  EXPECT_EQ(evaluated.err,
            "In der Datei \"EMQuoten.emq\" ist der Betrag der Gewinnklasse 1 vom 13.02.2004 kein Geldbetrag zwischen 0 "
            "und 1.000.000.000 €. Ich behandle ihn als unbekannt.\n");
  EXPECT_EQ(evaluated.out.find("1.000.000.000"), std::string::npos) << evaluated.out;
  EXPECT_EQ(kwtest::ReadBytes(quotas), bytes);  // reading changes nothing
}

TEST_F(Cli, ImportThenListRealHistory) {
  const kwtest::CliRun imported = run({"import-draws", kwtest::HistoryDataFile("draws.csv")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.out.find("1974"), std::string::npos);
  ASSERT_EQ(run({"import-quotas", kwtest::HistoryDataFile("quotas.csv")}).exitCode, 0);
  const kwtest::CliRun draws = run({"draws"});
  // The listing begins with 13.02.2004 as date, tab, five main numbers, tab, two stars, and has
  // one line per draw.
  EXPECT_EQ(draws.out.substr(0, draws.out.find('\n') + 1), "13.02.2004\t16 29 32 36 41\t7 9\n");
  EXPECT_EQ(std::count(draws.out.begin(), draws.out.end(), '\n'), 1974);
  // A second import adds nothing and leaves the history as it was.
  const auto before = kwtest::ReadBytes(dir_.path() + "data/GZahlen.emz");
  EXPECT_EQ(run({"import-draws", kwtest::HistoryDataFile("draws.csv")}).exitCode, 0);
  EXPECT_EQ(kwtest::ReadBytes(dir_.path() + "data/GZahlen.emz"), before);
}

// "draws" and "evaluate" once left a ".defekt" copy of a damaged history in the data folder.
TEST_F(Cli, ReadingCommandsWriteNothingIntoTheDataFolder) {
  ASSERT_EQ(run({"import-draws", kwtest::HistoryDataFile("draws.csv")}).exitCode, 0);
  const std::string history = dir_.path() + "data/GZahlen.emz";
  auto bytes = kwtest::ReadBytes(history);
  // Taking records as 16 bytes each, offset 5 * 16 + 8 lies inside the sixth record.
  bytes[5 * 16 + 8] = 51;  // draw 6 gets a main number out of range
  bytes.push_back(0x42);   // and the file a torn end
  kwtest::WriteBytes(history, bytes);
  const std::string slip = writeSlip("Schein.emt", {{16, 29, 32, 36, 41, 7, 9}});
  const auto folderFiles = [this] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "data"))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = folderFiles();

  const kwtest::CliRun draws = run({"draws"});
  EXPECT_EQ(draws.exitCode, 0);
  // Only the bad record is dropped: 1974 - 1 = 1973 lines. The trailing byte adds no line.
  EXPECT_EQ(std::count(draws.out.begin(), draws.out.end(), '\n'), 1973);  // every other draw is listed
  EXPECT_NE(draws.err.find("Datensatz 6 enthält ungültige Zahlen"), std::string::npos) << draws.err;
  const kwtest::CliRun evaluated = run({"evaluate", "--from", "13.02.2004", slip});
  EXPECT_EQ(evaluated.exitCode, 0) << evaluated.err;
  // The slip row equals the 13.02.2004 draw, so field 1 in class 1 must still be found next to the
  // damaged record.
  EXPECT_NE(evaluated.out.find("\t1\t1\t"), std::string::npos) << evaluated.out;  // the jackpot row
  // Statistics refuse a damaged history with exit 1, while listing and evaluation go on with a
  // warning.
  EXPECT_EQ(run({"stats"}).exitCode, 1);

  // No copy or temporary file may appear and the store keeps its bytes, so reading never rewrites
  // the folder.
  EXPECT_EQ(folderFiles(), before);
  EXPECT_EQ(kwtest::ReadBytes(history), bytes);
}

TEST_F(Cli, DataDirNamesTheFolderOfTheDataCommands) {
  EXPECT_EQ(run({"data-dir"}).out, dir_.path() + "data/\n");
  // This call bypasses RunCli and has no --data-dir, so the folder comes from XDG_DATA_HOME plus
  // "Kugelwerk/". env sets that variable for the tool alone.
  const std::string cmd = "env XDG_DATA_HOME=" + kwtest::ShellQuote(dir_.path() + "xdg") + " " + kwtest::ShellQuote(KW_CLI) + " data-dir >" +
                          kwtest::ShellQuote(dir_.file("out"));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(dir_.file("out")), dir_.path() + "xdg/Kugelwerk/\n");
}

TEST_F(Cli, ImportRefusesBadLineAndWritesNothing) {
  const std::string csv = writeFile("bad.csv", "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n13.02.2004;16;29;32;36;41;7;9\n20.02.2004;7;7;39;47;50;2;5\n");
  const kwtest::CliRun r = run({"import-draws", csv});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("3"), std::string::npos) << r.err;  // names the line
  EXPECT_FALSE(std::ifstream(dir_.path() + "data/GZahlen.emz").good());
}

// The worked examples of the evaluation: class order around the 2016 rule change, no-win rows,
// two wins in one draw, two slips together.
class CliEvaluate : public Cli {
 protected:
  void SetUp() override {
    // The first two draws carry the same numbers, so any difference in class comes from the date
    // alone.
    const std::string csv = writeFile("draws.csv",
                                      "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n"
                                      "23.09.2016;3;9;20;30;44;2;11\n"
                                      "27.09.2016;3;9;20;30;44;2;11\n"
                                      "30.09.2016;1;5;6;7;8;1;3\n");
    ASSERT_EQ(run({"import-draws", csv}).exitCode, 0);
  }
};

TEST_F(CliEvaluate, ClassSixAfterAndSevenBeforeTheRuleChange) {
  // Against 3 9 20 30 44 / 2 11 this row hits 3, 9, 44 and both stars (3+2). That gives class 6 on
  // 27.09 and class 7 on 23.09. The file shows without its extension, with its space kept.
  const std::string slip = writeSlip("Mein Schein.emt", {{3, 9, 17, 28, 44, 2, 11}});
  const kwtest::CliRun after = run({"evaluate", "--from", "27.09.2016", slip});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.out,
            "Auswertung für den 27.09.2016\n"
            "1: Mein Schein\n"
            "Datum\tDatei\tFeld\tGKl.\tGewinn\tGewinnsumme\n"
            "27.09.2016\tMein Schein\t1\t6\t108,76 €\t108,76 €\n");
  const kwtest::CliRun before = run({"evaluate", "--from", "23.09.2016", slip});
  EXPECT_EQ(before.out,
            "Auswertung für den 23.09.2016\n"
            "1: Mein Schein\n"
            "Datum\tDatei\tFeld\tGKl.\tGewinn\tGewinnsumme\n"
            "23.09.2016\tMein Schein\t1\t7\t75,96 €\t75,96 €\n");
}

TEST_F(CliEvaluate, NoWinRowsTwoWinsAndTwoSlipsTogether) {
  const std::string one = writeSlip("eins.emt", {{10, 11, 12, 13, 14, 4, 5},
                                                 {1, 5, 40, 41, 42, 6, 7},
                                                 {10, 11, 12, 13, 15, 4, 5},
                                                 {10, 11, 12, 13, 16, 4, 5},
                                                 {1, 5, 6, 41, 42, 9, 10}});
  const std::string two = writeSlip("zwei.emt", {{20, 21, 22, 23, 24, 4, 5}});
  // Last draw 30.09.2016 (1 5 6 7 8 / 1 3): row 2 is 2+0 (class 13), row 5 is 3+0 (class 10).
  const kwtest::CliRun r = run({"evaluate", one, two});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Date and file name print only where they change. The last column is a running total (4,36 +
  // 12,78 = 17,14 €), and a file without wins gets a -- line with the total so far.
  EXPECT_EQ(r.out,
            "Auswertung für den 30.09.2016\n"
            "1: 2 Dateien\n"
            "Datum\tDatei\tFeld\tGKl.\tGewinn\tGewinnsumme\n"
            "30.09.2016\teins\t2\t13\t4,36 €\t4,36 €\n"
            "\t\t5\t10\t12,78 €\t17,14 €\n"
            "\tzwei\t--\t--\t\t17,14 €\n");
  // --only 2 keeps the second file alone, so the heading names it and its total is 0,00 €.
  const kwtest::CliRun onlyTwo = run({"evaluate", "--only", "2", one, two});
  EXPECT_EQ(onlyTwo.out,
            "Auswertung für den 30.09.2016\n"
            "1: zwei\n"
            "Datum\tDatei\tFeld\tGKl.\tGewinn\tGewinnsumme\n"
            "30.09.2016\tzwei\t--\t--\t\t0,00 €\n");
}

TEST_F(CliEvaluate, PeriodInOrderAndWrongPeriodRefused) {
  const std::string slip = writeSlip("s.emt", {{45, 46, 47, 48, 49, 12, 10}});
  const kwtest::CliRun r = run({"evaluate", "--from", "23.09.2016", "--to", "30.09.2016", slip});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each draw of the period gets a line, oldest first, and only the last line carries the total.
  EXPECT_EQ(r.out,
            "Auswertung der Ausspielungen vom 23.09.2016 bis 30.09.2016\n"
            "1: s\n"
            "Datum\tDatei\tFeld\tGKl.\tGewinn\tGewinnsumme\n"
            "23.09.2016\ts\t--\t--\t\t\n"
            "27.09.2016\ts\t--\t--\t\t\n"
            "30.09.2016\ts\t--\t--\t\t0,00 €\n");
  const kwtest::CliRun same = run({"evaluate", "--from", "27.09.2016", "--to", "27.09.2016", slip});
  EXPECT_EQ(same.out.substr(0, same.out.find('\n')), "Auswertung für den 27.09.2016");
  const kwtest::CliRun wrong = run({"evaluate", "--from", "30.09.2016", "--to", "23.09.2016", slip});
  EXPECT_EQ(wrong.exitCode, 1);
  // A start date after the end date is refused with exit 1 and a fixed request to correct the
  // period.
  EXPECT_EQ(wrong.err, "Bitte korrigieren Sie die Angaben für den Auswertungszeitraum.\n\nIch breche erst einmal ab.\n");
}

}  // namespace

TEST_F(Cli, AnalyseRowsFromFileOrStandardInput) {
  const std::string full = "1,2,3,4,5\n1,2,3,4,6\n1,2,3,5,6\n1,2,4,5,6\n1,3,4,5,6\n2,3,4,5,6\n";
  // The six rows are every five-number subset of 1..6. Each of the C(6,4) = 15 four-number
  // combinations lies in some row, so the guarantee for 4 hits holds.
  const kwtest::CliRun guarantee = run({"analyse", "--depth", "4", writeFile("voll.txt", full)});
  EXPECT_EQ(guarantee.exitCode, 0) << guarantee.err;
  EXPECT_EQ(guarantee.out,
            "Getestet wurden 6 Reihen aus jeweils 5 Zahlen, die aus einem 6er Zahlenpool ohne Bankzahl gebildet wurden.\n"
            "Theoretisch können aus 6 Zahlen 15 Vierer-Kombinationen gebildet werden.\n"
            "Für 15 mögliche 4er-Kombinationen aus 6 Tippzahlen wird die Garantie für 4 Treffer bestätigt.\n");

  // Rows may be parenthesised, comma-joined and broken across CRLF lines. The numbers 1..14 form
  // the pool, and C(14,5) = 2002.
  const kwtest::CliRun total = run({"analyse", "--total", "--depth", "5"},
                           "(1,7,11,13,14),(1,8,10,12,13),(2,3,6,12,14),\r\n(2,4,5,9,12),(3,4,5,6,9),(7,8,10,11,14)");
  EXPECT_EQ(total.exitCode, 0) << total.err;
  const std::string lines = total.out;
  EXPECT_EQ(lines.substr(0, lines.find('\n')),
            "Getestet wurden 6 Reihen aus jeweils 5 Zahlen, die aus einem 14er Zahlenpool ohne Bankzahl gebildet wurden.");
  EXPECT_NE(lines.find("Theoretisch können aus 14 Zahlen 2.002 Fünfer-Kombinationen gebildet werden.\n"), std::string::npos);
  // Six histogram lines h = 0..5 whose counts add up to the 2002 combinations.
  std::istringstream in(lines.substr(lines.find("verwiesen.\n") + 11));
  int h = 0, count = 0, sum = 0, expected = 0;
  while (in >> h >> count) {
    EXPECT_EQ(h, expected++);
    sum += count;
  }
  EXPECT_EQ(expected, 6);
  EXPECT_EQ(sum, 2002);
  EXPECT_NE(lines.find("\n5\t6\n"), std::string::npos);  // each row is one of the combinations
}

TEST_F(Cli, AnalyseRefusals) {
  const kwtest::CliRun empty = run({"analyse", "--depth", "3"}, " \n");
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, "Das Textfeld ist leer. Es gibt nichts zu testen.\n\nIch breche erst einmal ab.\n");
  const kwtest::CliRun bad = run({"analyse", "--depth", "3"}, "1,2,3\n4,5,77");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "In Zeile 2 ist \"77\" keine Zahl von 1 bis 50.\n\nIch breche erst einmal ab.\n");
  // A missing file exits 1. A missing --depth, a depth of 6 or two files are usage errors and exit
  // 2.
  EXPECT_EQ(run({"analyse", "--depth", "3", dir_.file("fehlt.txt")}).exitCode, 1);
  EXPECT_EQ(run({"analyse"}, "1,2,3").exitCode, 2);
  EXPECT_EQ(run({"analyse", "--depth", "6"}, "1,2,3").exitCode, 2);
  EXPECT_EQ(run({"analyse", "--depth", "3", "a.txt", "b.txt"}).exitCode, 2);
}

TEST_F(Cli, SystemsListsTheFilteredCatalogue) {
  const kwtest::CliRun all = run({"systems"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.out.substr(0, all.out.find('\n') + 1), "1\t4 WZ, 2 BZ, 3 R, 2er TrG\n");
  EXPECT_NE(all.out.find("\n139\t14 WZ, 0 BZ, 229 R ohne TrG\n"), std::string::npos);
  EXPECT_TRUE(all.out.ends_with("\n268\t19 WZ, 2 BZ, 969 R, 3er TrG\n"));

  // Filter values pick entries of choice lists rather than counts: --bz 3 means 2 bankers and --wz
  // 3 means 9 chosen numbers, as each case's note says.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // "2" bankers and "9" chosen numbers
      {{"--bz", "3", "--wz", "3"},
       "6\t9 WZ, 2 BZ, 12 R, 2er TrG\n39\t9 WZ, 2 BZ, 12 R, 4er TrG mit BZ\n258\t9 WZ, 2 BZ, 84 R, 3er TrG\n"},
      // no bankers, "minimal 3", "bis 10"
      {{"--budget", "1", "--gar", "2", "--bz", "1"},
       "69\t7 WZ, 0 BZ, 5 R, 3er TrG\n131\t6 WZ, 0 BZ, 5 R, 4er TrG\n"},
      // "5" keeps only the five-number full systems; "egal" filters nothing
      {{"--gar", "4", "--bz", "0", "--wz", "0"},
       "238\t6 WZ, 0 BZ, 6 R, 5er TrG\n239\t7 WZ, 0 BZ, 21 R, 5er TrG\n240\t8 WZ, 0 BZ, 56 R, 5er TrG\n"
       "241\t9 WZ, 0 BZ, 126 R, 5er TrG\n242\t10 WZ, 0 BZ, 252 R, 5er TrG\n243\t11 WZ, 0 BZ, 462 R, 5er TrG\n"
       "244\t12 WZ, 0 BZ, 792 R, 5er TrG\n"},
      // 50 chosen numbers, "über 500"
      {{"--wz", "44", "--budget", "6"}, "200\t50 WZ, 0 BZ, 491 R ohne TrG\n237\t50 WZ, 0 BZ, 338 R ohne TrG\n"},
      // one banker, 7 chosen numbers, "bis 10": no system fits
      {{"--bz", "2", "--wz", "1", "--budget", "1"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"systems"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const kwtest::CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }

  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--wz", "45"}, {"--bz", "-1"}, {"--gar", "zwei"}, {"--budget"}, {"--farbe", "1"}}) {
    const kwtest::CliRun r = run([&] {
      std::vector<std::string> a{"systems"};
      a.insert(a.end(), bad.begin(), bad.end());
      return a;
    }());
    EXPECT_EQ(r.exitCode, 2) << bad[0];
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(Cli, SystemRowsPrintsPositions) {
  // Rows are positions within the chosen numbers. Systems 41 and 12 share the same rows.
  EXPECT_EQ(run({"system-rows", "1"}).out, "1 2 3\n1 2 4\n1 3 4\n");
  EXPECT_EQ(run({"system-rows", "41"}).out, run({"system-rows", "12"}).out);
  const kwtest::CliRun full = run({"system-rows", "254"});
  EXPECT_EQ(full.exitCode, 0) << full.err;
  // System 254 prints all C(5,3) = 10 three-position subsets of 5 positions in lexical order.
  EXPECT_EQ(full.out, "1 2 3\n1 2 4\n1 2 5\n1 3 4\n1 3 5\n1 4 5\n2 3 4\n2 3 5\n2 4 5\n3 4 5\n");

  const kwtest::CliRun unknown = run({"system-rows", "269"});
  EXPECT_EQ(unknown.exitCode, 1);
  // An unknown number exits 1 with the valid range and without the closing sentence. A non-number
  // or a missing argument exits 2.
  EXPECT_EQ(unknown.err, "Das System 269 gibt es nicht. Die Systeme sind von 1 bis 268 nummeriert.\n");
  EXPECT_EQ(run({"system-rows", "eins"}).exitCode, 2);
  EXPECT_EQ(run({"system-rows"}).exitCode, 2);
}
