/*
 * Tests the CSV import of draw numbers and per-class quotas: parsing, merging into a DataSet kept
 * in a temporary folder, and the files written there. Each test builds a DataDir and feeds text to
 * ParseDrawsCsv/ParseQuotasCsv or ImportDrawsCsv/ImportQuotasCsv. It then checks the returned
 * counts or error, the bytes on disk and the in-memory Draws and Quotas. Quotas are merged only
 * onto an existing draw history, so draws are stored or imported first. Every refusal must leave
 * file and memory exactly as they were, and its message must end with the kAbort sentence.
 */
#include "core/csv_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "support/draws.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// Every refusal message is expected to end with this sentence, so the cases compare c.message +
// kAbort. The two carriage returns set it apart from the line-specific text before it.
const std::string kAbort = "\r\rIch breche den Import ab, es wurde nichts geändert.";

// Reads a shared data file whole in binary mode, so CR/LF line ends and any byte order mark reach
// the parser untouched. A missing file gives an empty string, which the first test stops on with
// ASSERT_FALSE(empty()).
std::string SharedText(const std::string& name) {
  std::ifstream in(kwtest::HistoryDataFile(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using kwtest::MakeDraw;

// Pairs a fresh temporary folder with a DataSet pointed at it, so every import writes its files
// there. draws() and quotas() give the paths the imports are expected to write.
struct DataDir {
  kwtest::TempDir dir;
  DataSet state;
  DataDir() { state.DataDir = dir.path(); }
  std::string draws() const { return dir.file(kDrawsFileName); }
  std::string quotas() const { return dir.file(kQuotasFileName); }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CsvImport, RealFilesIntoAnEmptyFolderAndAgain) {
  DataDir d;
  const std::string drawsCsv = SharedText("draws.csv"), quotasCsv = SharedText("quotas.csv");
  ASSERT_FALSE(drawsCsv.empty());

  // Into an empty history every data line of the shared file is added and none counts as present.
  // The reload below then proves that the written file is a valid history.
  const auto drawsAdded = ImportDrawsCsv(d.state, drawsCsv);
  ASSERT_TRUE(drawsAdded) << drawsAdded.error().message;
  EXPECT_EQ(drawsAdded->added, 1974);
  EXPECT_EQ(drawsAdded->alreadyPresent, 0);
  EXPECT_EQ(DrawImportSummaryText(*drawsAdded), "1974 Ausspielungen übernommen, 0 waren bereits vorhanden.");
  // The first CSV line becomes the first in-memory draw, with the layout MakeDraw builds, so the
  // numbers are in ascending order.
  EXPECT_EQ(d.state.Draws.front(), MakeDraw(2004, 2, 13, {16, 29, 32, 36, 41}, {7, 9}));
  EXPECT_EQ(DateText(d.state.Draws.back().datum), "21.08.2026");

  // What was written is a sound history file.
  DataSet reloaded;
  reloaded.DataDir = d.state.DataDir;
  ASSERT_TRUE(LoadDraws(reloaded));
  EXPECT_EQ(reloaded.Draws, d.state.Draws);

  // Quotas are merged only for dates found in Draws, which the import above just filled. merged
  // equals the draw count because every CSV date has its draw.
  const auto quotasMerged = ImportQuotasCsv(d.state, quotasCsv);
  ASSERT_TRUE(quotasMerged) << quotasMerged.error().message;
  EXPECT_EQ(quotasMerged->merged, 1974);
  EXPECT_EQ(quotasMerged->unknownDates, 0);
  // Decoding the written file and comparing it with d.state.Quotas checks that memory and disk
  // agree after the merge.
  const auto quotas = DecodeQuotaFile(kwtest::ReadBytes(d.quotas()))->records;
  ASSERT_EQ(quotas.size(), 1974u);
  EXPECT_EQ(quotas, d.state.Quotas);
  // The saved quota records line up one-to-one with the draws, date by date.
  for (std::size_t i = 0; i < quotas.size(); ++i) ASSERT_EQ(quotas[i].datum, d.state.Draws[i].datum) << i;
  // 13.02.2004;15000000,00;2236394,80;...;11,10;  (no class 13 before 2011)
  EXPECT_EQ(quotas[0].cents(1), 1500000000);
  EXPECT_EQ(quotas[0].cents(2), 223639480);  // to the cent: a float held 2.236.394,75
  EXPECT_EQ(quotas[0].cents(12), 1110);
  EXPECT_EQ(quotas[0].cents(13), kUnknownCents);
  // A class that had no winner holds 0 cents, while a class with no amount at all holds
  // kUnknownCents.
  EXPECT_EQ(quotas[1].cents(1), 0);  // nobody won: 0, not unknown
  // The data's own account: 1,970 draws with amounts (the four latest without), and every class
  // that existed: all thirteen from 10.05.2011 on.
  auto known = [](const TQuoten& q, bool all) {
    // A class counts as known when its cents are non-negative. With all set, a record counts only
    // if all thirteen classes are known; otherwise one known class is enough.
    int n = 0;
    for (int k = 1; k <= 13; ++k) n += q.cents(k) >= 0;
    return all ? n == 13 : n > 0;
  };
  int any = 0, all = 0;
  for (const auto& q : quotas) {
    any += known(q, false);
    all += known(q, true);
  }
  EXPECT_EQ(any, 1970);
  EXPECT_EQ(all, 1592);

  // Snapshot both files so the repeated imports below can be checked to leave them byte-identical.
  const auto drawBytes = kwtest::ReadBytes(d.draws()), quotaBytes = kwtest::ReadBytes(d.quotas());
  const auto again = ImportDrawsCsv(d.state, drawsCsv);
  ASSERT_TRUE(again);
  // A second import of the same text adds nothing, because every line matches a stored draw.
  EXPECT_EQ(again->added, 0);
  EXPECT_EQ(again->alreadyPresent, 1974);
  const auto quotasAgain = ImportQuotasCsv(d.state, quotasCsv);
  ASSERT_TRUE(quotasAgain);
  // The quota re-import still reports every line as merged, yet the file bytes must not change
  // because the amounts are the same.
  EXPECT_EQ(quotasAgain->merged, 1974);
  EXPECT_EQ(kwtest::ReadBytes(d.draws()), drawBytes);
  EXPECT_EQ(kwtest::ReadBytes(d.quotas()), quotaBytes);
  EXPECT_EQ(d.state.Draws.size(), 1974u);
}

TEST(CsvImport, AppendsOnlyTheTailAfterTheHistory) {
  DataDir d;
  const std::string all = SharedText("draws.csv");
  std::size_t cut = 0;
  // Each find returns a newline's position, and +1 steps past it. After 101 rounds, cut therefore
  // ends right after the header and the first 100 data lines.
  for (int lines = 0; lines < 101; ++lines) cut = all.find('\n', cut) + 1;  // header + 100 draws
  ASSERT_TRUE(ImportDrawsCsv(d.state, all.substr(0, cut)));
  ASSERT_EQ(d.state.Draws.size(), 100u);
  // Re-importing the full text treats its first 100 lines as already present and appends only the
  // remaining 1874.
  const auto rest = ImportDrawsCsv(d.state, all);
  ASSERT_TRUE(rest) << rest.error().message;
  EXPECT_EQ(rest->added, 1874);
  EXPECT_EQ(rest->alreadyPresent, 100);
  // The draws file holds 16 bytes per record, so 1974 draws give 31584 bytes.
  EXPECT_EQ(kwtest::ReadBytes(d.draws()).size(), 1974u * 16);
}

TEST(CsvImport, AcceptsSeparatorsDateFormsHeadersAndLineEnds) {
  // Every text below must parse to exactly these two draws. The variants differ only in header
  // spelling, BOM, separator, date form, line ends, quoting, blanks and number order.
  const std::vector<TGewZahlen> expected = {MakeDraw(2024, 3, 15, {1, 7, 22, 38, 50}, {3, 12}),
                                            MakeDraw(2024, 3, 19, {4, 5, 6, 7, 8}, {1, 2})};
  // The second text starts with a UTF-8 byte order mark and ends in extra blank CRLF lines. The
  // third has no header and no final newline, and the fourth writes the day without a leading
  // zero.
  const char* texts[] = {
      "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n15.03.2024;1;7;22;38;50;3;12\n19.03.2024;4;5;6;7;8;1;2\n",
      "\xEF\xBB\xBF" "DATUM;Z1;Z2;Z3;Z4;Z5;S1;S2\r\n15.03.2024;1;7;22;38;50;3;12\r\n19.03.2024;4;5;6;7;8;1;2\r\n\r\n\r\n",
      "2024-03-15,1,7,22,38,50,3,12\n2024-03-19,4,5,6,7,8,1,2",
      "datum\tz1\tz2\tz3\tz4\tz5\ts1\ts2\n15.3.2024\t1\t7\t22\t38\t50\t3\t12\n19.03.2024\t4\t5\t6\t7\t8\t1\t2\n",
      // numbers in drawing order are stored ascending; quotes and blanks around fields are fine
      "\"Datum\";\"Z1\";Z2;Z3;Z4;Z5;S1;S2\n\"15.03.2024\"; 50 ;38;22;7;1;12;3\n19.03.2024;8;7;6;5;4;2;1\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const auto parsed = ParseDrawsCsv(text);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(*parsed, expected);
  }
}

TEST(CsvImport, AcceptsAmountsInEachSeparatorsConvention) {
  // Each text holds one row with the same amounts in another convention: decimal comma with dot
  // grouping, decimal point, quoted fields, or tabs. An empty field must become kUnknownCents,
  // while 0 or 0,00 becomes 0.
  const char* texts[] = {
      "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n"
      "19.03.2024;15000000,00;1.234.567,5;0,00;;5;6;7;8;9;10;11;12;4,36\n",
      "19.03.2024,15000000.00,1234567.50,0,,5,6,7,8,9,10,11,12,4.36\n",
      "19.03.2024,\"15.000.000,00\",\"1234567,50\",\"0,00\",\"\",5,6,7,8,9,10,11,12,\"4,36\"\n",
      "19.03.2024\t15000000,00\t1234567,50\t0\t\t5\t6\t7\t8\t9\t10\t11\t12\t4,36\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const auto parsed = ParseQuotasCsv(text);
    ASSERT_TRUE(parsed) << parsed.error().message;
    ASSERT_EQ(parsed->size(), 1u);
    // q is zero-based here, so q[0] is class 1 and q[12] is class 13, unlike cents(k), which takes
    // the class number.
    const auto& q = parsed->front().q;
    EXPECT_EQ(parsed->front().date, EncodeDate(2024, 3, 19));
    EXPECT_EQ(q[0], 1500000000);
    // 1.234.567,5 and 1234567.50 both read as 1234567.50, which is 123456750 cents.
    EXPECT_EQ(q[1], 123456750);
    EXPECT_EQ(q[2], 0);
    EXPECT_EQ(q[3], kUnknownCents);
    EXPECT_EQ(q[4], 500);
    EXPECT_EQ(q[12], 436);
  }
}

// A history of two draws on disk, then a text whose good lines come before the bad one:
// the refusal must leave file and memory as they were.
TEST(CsvImport, BadDrawLineRefusesEverything) {
  const std::string header = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n";
  const std::string good = "19.03.2024;1;2;3;4;5;1;2\n22.03.2024;1;2;3;4;5;1;2\n";
  struct Case {
    std::string text;
    std::string message;  // without the closing sentence
  };
  const Case cases[] = {
      {header + good + "31.02.2024;1;2;3;4;5;1;2\n", "Zeile 4: Das Datum \"31.02.2024\" ist ungültig."},
      {header + good + "26.3.24;1;2;3;4;5;1;2\n", "Zeile 4: Das Datum \"26.3.24\" ist ungültig."},
      {header + good + "23.03.2024;1;2;3;4;5;1;2\n",
       "Zeile 4: Der 23.03.2024 ist ein Samstag; Ausspielungen gibt es nur dienstags und freitags."},
      {header + good + "19.03.2024;1;2;3;4;5;1;2\n",
       "Zeile 4: Das Datum 19.03.2024 liegt nicht nach dem Datum der Zeile davor (22.03.2024)."},
      {header + good + "22.03.2024;1;2;3;4;5;1;2\n",
       "Zeile 4: Das Datum 22.03.2024 liegt nicht nach dem Datum der Zeile davor (22.03.2024)."},
      {header + good + "26.03.2024;7;2;3;4;7;1;2\n", "Zeile 4: Die Gewinnzahl 7 kommt zweimal vor."},
      {header + good + "26.03.2024;1;2;3;4;5;9;9\n", "Zeile 4: Die Sternzahl 9 kommt zweimal vor."},
      {header + good + "26.03.2024;1;2;3;4;51;1;2\n", "Zeile 4: \"51\" ist keine Gewinnzahl von 1 bis 50."},
      {header + good + "26.03.2024;0;2;3;4;5;1;2\n", "Zeile 4: \"0\" ist keine Gewinnzahl von 1 bis 50."},
      {header + good + "26.03.2024;1;2;3;4;5;1;13\n", "Zeile 4: \"13\" ist keine Sternzahl von 1 bis 12."},
      {header + good + "26.03.2024;1;2;3;4;5;1,5;2\n", "Zeile 4: \"1,5\" ist keine Sternzahl von 1 bis 12."},
      // Stars and draw days as the game had them on the line's date.
      {header + "08.02.2008;1;2;3;4;5;1;10\n",
       "Zeile 2: Am 08.02.2008 gab es nur die Sternzahlen 1 bis 9, die Sternzahl 10 kam erst später dazu."},
      {header + "23.09.2016;1;2;3;4;5;12;1\n",
       "Zeile 2: Am 23.09.2016 gab es nur die Sternzahlen 1 bis 11, die Sternzahl 12 kam erst später dazu."},
      {header + "12.02.2008;1;2;3;4;5;1;2\n",
       "Zeile 2: Der 12.02.2008 ist ein Dienstag; bis zum 06.05.2011 gab es Ausspielungen nur freitags."},
      {header + good + "26.03.2024;1;2;3;4;5;1\n",
       "Zeile 4: Die Zeile hat 7 Felder, ich erwarte 8 (Datum, fünf Gewinnzahlen, zwei Sternzahlen)."},
      {header + good + "26.03.2024;1;2;3;4;5;1;2;3\n",
       "Zeile 4: Die Zeile hat 9 Felder, ich erwarte 8 (Datum, fünf Gewinnzahlen, zwei Sternzahlen)."},
      {header + "\n" + good, "Zeile 2: Die Zeile ist leer."},
      {header + good + "\"26.03.2024;1;2;3;4;5;1;2\n", "Zeile 4: Ein Anführungszeichen ist nicht richtig geschlossen."},
      {"Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n" + good,
       "Zeile 1: Die Kopfzeile hat 14 Felder, ich erwarte 8 (Datum, fünf Gewinnzahlen, zwei Sternzahlen)."},
      {header, "Die Datei enthält keine Zeile mit einer Ausspielung."},
      {"\r\n\r\n", "Die Datei enthält keine Zeile mit einer Ausspielung."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DataDir d;
    // The stored history ends on 15.03.2024, before every good line, so only the bad line can
    // cause the refusal.
    d.state.Draws = {MakeDraw(2024, 3, 12), MakeDraw(2024, 3, 15)};
    ASSERT_TRUE(SaveDraws(d.state));
    const auto before = kwtest::ReadBytes(d.draws());
    const auto result = ImportDrawsCsv(d.state, c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, ErrorKind::Refused);
    EXPECT_EQ(result.error().message, c.message + kAbort);
    EXPECT_EQ(kwtest::ReadBytes(d.draws()), before);
    EXPECT_EQ(d.state.Draws.size(), 2u);
    // An aborted import must not leave a temporary file behind in the data folder.
    EXPECT_TRUE(kwtest::LeftoverTemporaries(d.dir.path()).empty());
  }
}

TEST(CsvImport, FieldsInMessagesAreShortAndClean) {
  // A 200-digit date followed by a control byte. The message must cut the field to 30 characters
  // plus an ellipsis, and the control byte lies beyond the cut.
  const std::string text = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n" + std::string(200, '9') + "\x01;1;2;3;4;5;1;2\n";
  const auto result = ParseDrawsCsv(text);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Zeile 2: Das Datum \"" + std::string(30, '9') + "…\" ist ungültig." + kAbort);
  // Broken UTF-8 from the file must not reach a message box.
  const auto broken = ParseDrawsCsv("\xFF\xC3\xA4\xE2\x82;1;2;3;4;5;1;2\n");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().message, "Zeile 1: Das Datum \"?ä??\" ist ungültig." + kAbort);
}

TEST(CsvImport, BadQuotaLineRefusesEverything) {
  const std::string header = "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n";
  const std::string amounts = ";1;2;3;4;5;6;7;8;9;10;11;12;13\n";
  const std::string good = "15.03.2024" + amounts;
  // Puts the amount under test into class 1 of a line dated 19.03.2024, which is a draw of the
  // history set up below, so only the amount can be refused.
  auto withAmount = [](const std::string& a) { return "19.03.2024;" + a + ";2;3;4;5;6;7;8;9;10;11;12;13\n"; };
  const std::string noAmount = "kein Betrag (erwartet wird ein leeres Feld oder ein Betrag wie 1234,50).";
  struct Case {
    std::string text;
    std::string message;
  };
  // With ';' as separator, '1.50' is refused, although the comma-separated text above takes '4.36'
  // as a decimal point. Negative amounts, a second comma and amounts above 1000000000,00 are
  // refused too. A class-13 field must stay empty on a date before that class existed.
  const Case cases[] = {
      {header + good + "30.02.2024" + amounts, "Zeile 3: Das Datum \"30.02.2024\" ist ungültig."},
      {header + good + "12.03.2024" + amounts,
       "Zeile 3: Das Datum 12.03.2024 liegt nicht nach dem Datum der Zeile davor (15.03.2024)."},
      {header + good + "18.03.2024" + amounts,
       "Zeile 3: Der 18.03.2024 ist ein Montag; Ausspielungen gibt es nur dienstags und freitags."},
      {header + good + "19.03.2024;1;2\n",
       "Zeile 3: Die Zeile hat 3 Felder, ich erwarte 14 (Datum und die Quoten der Gewinnklassen 1 bis 13)."},
      {header + good + withAmount("abc"), "Zeile 3: \"abc\" ist für Gewinnklasse 1 " + noAmount},
      {header + good + withAmount("-5,00"), "Zeile 3: \"-5,00\" ist für Gewinnklasse 1 " + noAmount},
      {header + good + withAmount("1.50"), "Zeile 3: \"1.50\" ist für Gewinnklasse 1 " + noAmount},
      {header + good + withAmount("1,5,0"), "Zeile 3: \"1,5,0\" ist für Gewinnklasse 1 " + noAmount},
      {header + good + withAmount("1000000000,01"), "Zeile 3: \"1000000000,01\" ist für Gewinnklasse 1 " + noAmount},
      {header + "13.02.2004;1;2;3;4;5;6;7;8;9;10;11;12;4,36\n",
       "Zeile 2: Am 13.02.2004 gab es die Gewinnklasse 13 nicht; das Feld muss leer bleiben."},
      {header + good + withAmount(std::string(400, '9')),
       "Zeile 3: \"" + std::string(30, '9') + "…\" ist für Gewinnklasse 1 " + noAmount},
      {"Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n",
       "Zeile 1: Die Kopfzeile hat 8 Felder, ich erwarte 14 (Datum und die Quoten der Gewinnklassen 1 bis 13)."},
      {header, "Die Datei enthält keine Zeile mit Quoten."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DataDir d;
    d.state.Draws = {MakeDraw(2024, 3, 15), MakeDraw(2024, 3, 19)};
    // One stored quota record with every class at 700 cents is written to disk first. Each refusal
    // must leave both that file and the in-memory record as they are.
    TQuoten old;
    old.datum = EncodeDate(2024, 3, 15);
    old.q.fill(700);
    d.state.Quotas = {old};
    const auto before = EncodeQuotaFile(d.state.Quotas);
    kwtest::WriteBytes(d.quotas(), before);
    const auto result = ImportQuotasCsv(d.state, c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, c.message + kAbort);
    EXPECT_EQ(kwtest::ReadBytes(d.quotas()), before);
    EXPECT_EQ(d.state.Quotas.size(), 1u);
  }
}

TEST(CsvImport, QuotasAreMergedByDrawDate) {
  DataDir d;
  // Four draws; the stored quota file covers only the first two, plus a stray date on which there
  // is no draw.
  d.state.Draws = {MakeDraw(2024, 3, 12), MakeDraw(2024, 3, 15), MakeDraw(2024, 3, 19), MakeDraw(2024, 3, 22)};
  ASSERT_TRUE(SaveDraws(d.state));
  TQuoten first, second, stray;
  first.datum = EncodeDate(2024, 3, 12);
  first.q.fill(500);
  second.datum = EncodeDate(2024, 3, 15);
  second.q.fill(600);
  stray.datum = EncodeDate(2024, 3, 13);  // no draw on that day
  // The old float layout is read and written back as cents.
  kwtest::WriteBytes(d.quotas(), EncodeFloatQuotaFile(std::vector<TQuoten>{second, stray, first}));

  const std::string csv =
      "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n"
      "08.03.2024;1;1;1;1;1;1;1;1;1;1;1;1;1\n"           // before the history
      "12.03.2024;100;;;;;;;;;;;;4,5\n"                  // overrides the stored amounts
      "19.03.2024;200;2;3;4;5;6;7;8;9;10;11;12;13\n"     // a draw without a stored record
      "29.03.2024;1;1;1;1;1;1;1;1;1;1;1;1;1\n";          // after the history
  // CSV lines whose dates are not in Draws count as unknownDates and are dropped: here 08.03 and
  // 29.03.
  const auto result = ImportQuotasCsv(d.state, csv);
  ASSERT_TRUE(result) << result.error().message;
  // merged counts the CSV lines applied to draws: 12.03 and 19.03.
  EXPECT_EQ(result->merged, 2);
  EXPECT_EQ(result->unknownDates, 2);
  EXPECT_EQ(QuotaImportSummaryText(*result),
            "Quoten von 2 Ausspielungen übernommen, 2 Zeilen gehören zu keiner Ausspielung der Historie.");

  const auto file = DecodeQuotaFile(kwtest::ReadBytes(d.quotas()));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->layout, QuotaLayout::Cents);
  const auto& saved = file->records;
  // The saved records follow Draws, one per draw, so the stray 13.03 record is gone and 22.03 gets
  // a record of unknowns.
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved, d.state.Quotas);
  EXPECT_EQ(saved[0].datum, first.datum);
  // 100 becomes 10000 cents, and 4,5 in class 13 becomes 450.
  EXPECT_EQ(saved[0].cents(1), 10000);
  EXPECT_EQ(saved[0].cents(2), kUnknownCents);  // an empty field is unknown, not the old amount
  EXPECT_EQ(saved[0].cents(13), 450);
  EXPECT_EQ(saved[1], second);  // no line: the stored record stays as it was
  EXPECT_EQ(saved[2].datum, EncodeDate(2024, 3, 19));
  EXPECT_EQ(saved[2].cents(1), 20000);
  EXPECT_EQ(saved[2].cents(13), 1300);
  EXPECT_EQ(saved[3].datum, EncodeDate(2024, 3, 22));
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(saved[3].cents(k), kUnknownCents);
}

TEST(CsvImport, QuotasNeedAHistory) {
  DataDir d;
  // With no draws in memory the quota import is refused, and no quota file is created.
  const auto result = ImportQuotasCsv(d.state, "19.03.2024;1;2;3;4;5;6;7;8;9;10;11;12;13\n");
  ASSERT_FALSE(result);
  EXPECT_TRUE(Contains(result.error().message, "zuerst die Gewinnzahlen")) << result.error().message;
  EXPECT_FALSE(FileExists(d.quotas()));
}

TEST(CsvImport, UnreadableQuotaFileIsNeverOverwritten) {
  DataDir d;
  d.state.Draws = {MakeDraw(2024, 3, 19)};
  ASSERT_TRUE(SaveDraws(d.state));
  kwtest::WriteBytes(d.quotas(), {});
  // An empty file grown past kMaxQuotaFileBytes. The import must refuse to read it and leave its
  // size untouched rather than write a fresh file over it.
  std::filesystem::resize_file(d.quotas(), kMaxQuotaFileBytes + 1);
  const auto result = ImportQuotasCsv(d.state, "19.03.2024;1;2;3;4;5;6;7;8;9;10;11;12;13\n");
  ASSERT_FALSE(result);
  EXPECT_TRUE(Contains(result.error().message, "zu groß")) << result.error().message;
  EXPECT_TRUE(result.error().message.ends_with(kAbort));
  EXPECT_EQ(std::filesystem::file_size(d.quotas()), kMaxQuotaFileBytes + 1);
  EXPECT_TRUE(d.state.Quotas.empty());
}

TEST(CsvImport, RefusesAfterAnIncompleteLastDraw) {
  DataDir d;
  d.state.Draws = {MakeDraw(2024, 3, 15)};
  ASSERT_TRUE(SaveDraws(d.state));
  const auto before = kwtest::ReadBytes(d.draws());
  // A default TGewZahlen with only a date stands for a last draw whose numbers are still missing.
  // It exists in memory only; the file holds just the first draw.
  TGewZahlen empty;
  empty.datum = EncodeDate(2024, 3, 19);
  d.state.Draws.push_back(empty);
  // The import is refused while the last draw is incomplete, and neither the file nor Draws
  // changes.
  const auto result = ImportDrawsCsv(d.state, "22.03.2024;1;2;3;4;5;1;2\n");
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().message.ends_with(kAbort));
  EXPECT_EQ(kwtest::ReadBytes(d.draws()), before);
  EXPECT_EQ(d.state.Draws.size(), 2u);
}

TEST(CsvImport, FullDiskKeepsFilesAndMemory) {
  DataDir d;
  d.state.Draws = {MakeDraw(2024, 3, 15)};
  ASSERT_TRUE(SaveDraws(d.state));
  const auto drawsBefore = kwtest::ReadBytes(d.draws());

  // Both imports run while the simulated full disk is active. It is switched off with nullopt
  // before any ASSERT can return early and leave it on for later tests.
  testing::SimulateDiskFullAfter(20);
  const auto draws = ImportDrawsCsv(d.state, "19.03.2024;1;2;3;4;5;1;2\n22.03.2024;1;2;3;4;5;1;2\n");
  const auto quotas = ImportQuotasCsv(d.state, "15.03.2024;1;2;3;4;5;6;7;8;9;10;11;12;13\n");
  testing::SimulateDiskFullAfter(std::nullopt);

  ASSERT_FALSE(draws);
  EXPECT_EQ(draws.error().kind, ErrorKind::Io);
  EXPECT_TRUE(Contains(draws.error().message, "kein Platz")) << draws.error().message;
  EXPECT_EQ(kwtest::ReadBytes(d.draws()), drawsBefore);
  EXPECT_EQ(d.state.Draws.size(), 1u);
  ASSERT_FALSE(quotas);
  EXPECT_EQ(quotas.error().kind, ErrorKind::Io);
  // The quota import fails the same way, so no quota file exists afterwards and Quotas stays
  // empty.
  EXPECT_FALSE(FileExists(d.quotas()));
  EXPECT_TRUE(d.state.Quotas.empty());
}

TEST(CsvImport, SummaryTextsSayOneAndMany) {
  // Summary texts use the singular for a count of 1 and the plural otherwise, including 0.
  EXPECT_EQ(DrawImportSummaryText({1, 1}), "1 Ausspielung übernommen, 1 war bereits vorhanden.");
  EXPECT_EQ(DrawImportSummaryText({0, 3}), "0 Ausspielungen übernommen, 3 waren bereits vorhanden.");
  EXPECT_EQ(QuotaImportSummaryText({1, 1}),
            "Quoten von 1 Ausspielung übernommen, 1 Zeile gehört zu keiner Ausspielung der Historie.");
}

}  // namespace
}  // namespace kw
