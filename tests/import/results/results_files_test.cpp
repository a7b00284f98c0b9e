/*
 * Checks ReadResultsFiles on every input it accepts and on many it must refuse. The accepted
 * inputs are the operator's six archive samples, the program's own draws and quotas files, those
 * lists as other tools save them, the UK draw list and zips holding several CSVs. The checks cover
 * draws, amounts in cents, row line numbers and file names. ReadOne and Refusal wrap the call, so
 * a wrongly accepted or wrongly refused file fails with a readable message instead of crashing.
 * The refusal tests compare the German messages word for word, because the reader adds file, line
 * and date around the reasons that core gives.
 */
#include "import/results_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/draw_history.h"
#include "support/draws.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace kw {
namespace {

using kwtest::MakeDraw;
using Bytes = std::vector<std::uint8_t>;
using Cents = std::vector<std::pair<int, std::int64_t>>;  // (class, cents)

Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

Bytes Sample(const std::string& name) { return kwtest::ReadBytes(std::string(KW_ARCHIVE_SAMPLES_DIR) + "/" + name); }

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The one file a CSV is; a refusal fails the test with its message.
ResultsFile ReadOne(const std::string& name, const Bytes& bytes) {
  auto files = ReadResultsFiles(name, bytes);
  if (!files) {
    ADD_FAILURE() << files.error().message;
    return {};
  }
  EXPECT_EQ(files->size(), 1u);
  return files->empty() ? ResultsFile{} : files->front();
}

std::string Refusal(const std::string& name, const Bytes& bytes) {
  auto files = ReadResultsFiles(name, bytes);
  // An accepted file turns into a text naming how many files were read, which can never equal an
  // expected refusal, so the comparison fails and shows that count.
  if (files) return "(gelesen: " + std::to_string(files->size()) + " Dateien)";
  EXPECT_EQ(files.error().kind, ErrorKind::Refused);
  return files.error().message;
}

// Cents are given as (class, amount) pairs with classes counted from 1, so {2, 223639480} checks
// cents[1]. Classes that are not listed go unchecked, and an empty list checks no amount at all.
void ExpectRow(const ResultsRow& row, std::size_t line, double date, std::array<std::uint8_t, 5> gz,
               std::array<std::uint8_t, 2> sz, const Cents& cents) {
  EXPECT_EQ(row.line, line);
  EXPECT_EQ(DateText(row.date), DateText(date));
  EXPECT_EQ(row.draw.datum, row.date);
  EXPECT_TRUE(row.hasDraw);
  EXPECT_EQ(row.draw.GZ, gz);
  EXPECT_EQ(row.draw.SZ, sz);
  for (const auto& [k, c] : cents) EXPECT_EQ(row.cents[static_cast<std::size_t>(k - 1)], c) << "Klasse " << k;
}

// The six archive excerpts as the operator publishes them: every era's header, encoding, date form
// and row order, the Etoile+ columns beside the right ones.
struct SampleCase {
  const char* file;
  // Whether each row's date is earlier than the one before it.
  bool newestFirst;
  std::size_t line;  // the row looked at
  double date;
  std::array<std::uint8_t, 5> gz;
  std::array<std::uint8_t, 2> sz;
  Cents cents;
};

TEST(ResultsFiles, ReadsEveryOperatorSample) {
  // Amounts are whole cents: 15000000 euros is 1500000000, and "2236394,8" is 2236394.80 euros,
  // which is 223639480.
  const std::vector<SampleCase> cases = {
      // 12 ranks: class 13 stays unknown; "2236394,8" and whole euros without decimals.
      {"euromillions.csv", true, 5, EncodeDate(2004, 2, 13), {16, 29, 32, 36, 41}, {7, 9},
       {{1, 1500000000}, {2, 223639480}, {12, 1110}, {13, kUnknownCents}}},
      {"euromillions.csv", true, 3, EncodeDate(2011, 4, 29), {15, 25, 38, 40, 41}, {1, 2},
       {{1, 0}, {2, 99913750}, {3, 28353900}}},
      {"euromillions_2.csv", true, 5, EncodeDate(2011, 5, 10), {3, 10, 15, 28, 45}, {5, 7},
       {{1, 0}, {2, 14831880}, {13, 410}}},
      // The newest row of this era is dated 23/09/16.
      {"euromillions_3.csv", true, 2, EncodeDate(2016, 9, 23), {14, 16, 39, 42, 49}, {3, 9},
       {{1, 2385038700}, {3, 4022900}, {13, 450}}},
      // Windows-1252, oldest first, rank 1 of Etoile+ is 3849,8 beside a EuroMillions rank 1 of 0.
      {"euromillions_4.csv", false, 2, EncodeDate(2016, 9, 27), {6, 9, 13, 39, 41}, {2, 12},
       {{1, 0}, {2, 29326030}, {10, 1080}, {13, 390}}},
      {"euromillions_4.csv", false, 3, EncodeDate(2016, 9, 30), {17, 35, 37, 43, 44}, {2, 10}, {{1, 0}, {2, 40489190}}},
      {"euromillions_201902.csv", true, 4, EncodeDate(2020, 1, 24), {3, 4, 6, 9, 24}, {5, 8},
       {{1, 2860172000}, {4, 124580}, {13, 390}}},
      {"euromillions_202002.csv", true, 2, EncodeDate(2026, 8, 7), {26, 29, 35, 38, 47}, {1, 2},
       {{1, 11105817400}, {2, 11247910}, {13, 430}}},
      {"euromillions_202002.csv", true, 5, EncodeDate(2020, 2, 4), {21, 23, 33, 35, 47}, {6, 7},
       {{1, 0}, {6, 5600}, {13, 430}}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " Zeile " + std::to_string(c.line));
    const ResultsFile file = ReadOne(c.file, Sample(c.file));
    EXPECT_EQ(file.name, c.file);
    EXPECT_EQ(file.layout, ResultsLayout::OperatorArchive);
    // Each sample is a header and four rows.
    ASSERT_EQ(file.rows.size(), 4u);
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
      EXPECT_TRUE(file.rows[i].hasAmounts);
      if (i > 0) {
        // In a newest-first file each date is earlier than the one before it; in an oldest-first
        // file none is.
        EXPECT_EQ(file.rows[i].date < file.rows[i - 1].date, c.newestFirst);
      }
    }
    ExpectRow(file.rows[c.line - 2], c.line, c.date, c.gz, c.sz, c.cents);
  }
}

TEST(ResultsFiles, ReadsTheProgramsOwnHistoryFiles) {
  const ResultsFile draws = ReadOne("draws.csv", kwtest::ReadBytes(kwtest::HistoryDataFile("draws.csv")));
  const ResultsFile quotas = ReadOne("quotas.csv", kwtest::ReadBytes(kwtest::HistoryDataFile("quotas.csv")));
  EXPECT_EQ(draws.layout, ResultsLayout::ProgramDraws);
  EXPECT_EQ(quotas.layout, ResultsLayout::ProgramQuotas);
  // 1974 draws are shipped, and the quotas file has one row for each of them, matched by date and
  // position.
  ASSERT_EQ(draws.rows.size(), 1974u);
  ASSERT_EQ(quotas.rows.size(), draws.rows.size());
  for (std::size_t i = 0; i < draws.rows.size(); ++i) {
    ASSERT_EQ(draws.rows[i].date, quotas.rows[i].date) << i;
    ASSERT_EQ(draws.rows[i].line, i + 2);
    // Each of the two files fills only its own half of a row.
    ASSERT_TRUE(draws.rows[i].hasDraw && !draws.rows[i].hasAmounts);
    ASSERT_TRUE(quotas.rows[i].hasAmounts && !quotas.rows[i].hasDraw);
  }
  // A row from the draws file carries no amounts, so its class 1 reads as unknown.
  ExpectRow(draws.rows.front(), 2, EncodeDate(2004, 2, 13), {16, 29, 32, 36, 41}, {7, 9}, {{1, kUnknownCents}});
  EXPECT_EQ(DateText(draws.rows.back().date), "21.08.2026");
  // 13.02.2004;15000000,00;2236394,80;...;11,10;   20.02.2004;0,00;...
  const auto& first = quotas.rows[0].cents;
  EXPECT_EQ(first[0], 1500000000);
  EXPECT_EQ(first[1], 223639480);
  EXPECT_EQ(first[11], 1110);
  EXPECT_EQ(first[12], kUnknownCents);
  EXPECT_EQ(quotas.rows[1].cents[0], 0);
  // The newest draw's amounts are all left empty in the shipped quotas file.
  for (const std::int64_t c : quotas.rows.back().cents) EXPECT_EQ(c, kUnknownCents);
}

// The program's lists as other tools save them: separators, date forms, BOM, CRLF, numbers in
// any order, trailing blank lines.
TEST(ResultsFiles, ReadsProgramDrawListsInEveryForm) {
  // The variants are: semicolons; a byte order mark with CRLF and blank trailing lines; commas
  // with an ISO date and no final newline; tabs with an unpadded day and numbers in reverse order;
  // quoted fields with spaces round a number and a trailing separator. All must yield the same
  // row.
  const std::vector<std::string> texts = {
      "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n13.02.2004;16;29;32;36;41;7;9\n",
      "\xEF\xBB\xBF" "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\r\n13.02.2004;16;29;32;36;41;7;9\r\n\r\n\r\n",
      "Datum,Z1,Z2,Z3,Z4,Z5,S1,S2\n2004-02-13,16,29,32,36,41,7,9",
      "Datum\tZ1\tZ2\tZ3\tZ4\tZ5\tS1\tS2\n13.2.2004\t41\t36\t32\t29\t16\t9\t7\n",
      "\"Datum\";\"Z1\";\"Z2\";\"Z3\";\"Z4\";\"Z5\";\"S1\";\"S2\";\n\"13.02.2004\"; 16 ;29;32;36;41;7;9;\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const ResultsFile file = ReadOne("ziehungen.csv", ToBytes(text));
    EXPECT_EQ(file.layout, ResultsLayout::ProgramDraws);
    ASSERT_EQ(file.rows.size(), 1u);
    ExpectRow(file.rows[0], 2, EncodeDate(2004, 2, 13), {16, 29, 32, 36, 41}, {7, 9}, {});
  }
}

TEST(ResultsFiles, ReadsAmountsExactlyToTheCent) {
  // Comma decimals, dot thousand groups, one decimal digit ("7,5" is 750 cents) and whole euros
  // are accepted. An empty field means unknown, and the largest case has twelve integer digits;
  // thirteen are refused further down.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"", kUnknownCents},           {"0,00", 0},           {"0", 0},
      {"7,5", 750},                  {"11,10", 1110},       {"1.234,50", 123450},
      {"2236394,80", 223639480},     {"15000000", 1500000000}, {"123.456.789,01", 12345678901},
      {"999999999999,99", 99999999999999},
  };
  for (const auto& [field, cents] : cases) {
    SCOPED_TRACE(field);
    // The date is after 06.05.2011, so class 13 is allowed to hold an amount.
    std::string text = "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n12.03.2013;";
    // Class 5 gets the field under test and every other class from 1 to 12 gets "1", so the case's
    // result lands in cents[4].
    for (int k = 1; k <= 12; ++k) text += k == 5 ? field + ";" : "1;";
    // Class 13 gets "2,5", which must read as 250 cents in every case.
    text += "2,5\n";
    const ResultsFile file = ReadOne("quoten.csv", ToBytes(text));
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0].cents[4], cents);
    EXPECT_EQ(file.rows[0].cents[12], 250);
  }
}

TEST(ResultsFiles, ReadsTheUkDrawList) {
  // Day numbers with and without a leading zero, month abbreviations, quoted code fields and extra
  // trailing columns all appear. The rows run newest first.
  const std::string text =
      "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,"
      "European Millionaire Maker,DrawNumber\n"
      "7-Apr-2023,3,14,27,41,48,2,11,\"XRSM12346\",\"ABCD12346\",1622\n"
      "04-Apr-2023,10,16,31,33,50,3,8,\"XRSM12345\",\"ABCD12345\",1621\n";
  const ResultsFile file = ReadOne("euromillions-draw-history.csv", ToBytes(text));
  EXPECT_EQ(file.layout, ResultsLayout::UkDrawHistory);
  ASSERT_EQ(file.rows.size(), 2u);
  // The UK list has no prize amounts, so class 1 stays unknown.
  ExpectRow(file.rows[0], 2, EncodeDate(2023, 4, 7), {3, 14, 27, 41, 48}, {2, 11}, {{1, kUnknownCents}});
  ExpectRow(file.rows[1], 3, EncodeDate(2023, 4, 4), {10, 16, 31, 33, 50}, {3, 8}, {});
  EXPECT_FALSE(file.rows[0].hasAmounts);
}

// Zipped as the operator serves them, stored or deflated, in a folder or not.
TEST(ResultsFiles, ReadsZippedArchives) {
  const Bytes csv = Sample("euromillions_202002.csv");
  const ResultsFile plain = ReadOne("euromillions_202002.csv", csv);
  for (const bool deflate : {true, false}) {
    SCOPED_TRACE(deflate);
    // Besides the two archive CSVs, the zip holds a text file and a "__MACOSX" entry ending in
    // .csv, and neither may produce a result. The upper-case ".CSV" must still count, and the
    // folder "daten/" must not appear in the reported names.
    const Bytes zip = kwtest::MakeZip({{"liesmich.txt", ToBytes("Hallo")},
                                       {"__MACOSX/._euromillions_202002.csv", ToBytes("\x00\x05\x16\x07")},
                                       {"daten/euromillions_202002.csv", csv},
                                       {"daten/euromillions.CSV", Sample("euromillions.csv")}},
                                      deflate);
    auto files = ReadResultsFiles("archiv.zip", zip);
    ASSERT_TRUE(files) << files.error().message;
    ASSERT_EQ(files->size(), 2u);
    // Results keep the order of the entries and are named "zip name: base name".
    EXPECT_EQ((*files)[0].name, "archiv.zip: euromillions_202002.csv");
    EXPECT_EQ((*files)[1].name, "archiv.zip: euromillions.CSV");
    ASSERT_EQ((*files)[0].rows.size(), plain.rows.size());
    for (std::size_t i = 0; i < plain.rows.size(); ++i) {
      EXPECT_EQ((*files)[0].rows[i].draw, plain.rows[i].draw);
      EXPECT_EQ((*files)[0].rows[i].cents, plain.rows[i].cents);
    }
    EXPECT_EQ((*files)[1].rows.size(), 4u);
  }
}

// Windows-1252 text is turned into UTF-8 before anything else; a message quoting it shows it right.
TEST(ResultsFiles, ReadsWindows1252Text) {
  std::string text = Text(Sample("euromillions_4.csv"));
  // The third line of this sample, which the sample test dates 30.09.2016.
  const std::size_t at = text.find("30/09/2016");
  ASSERT_NE(at, std::string::npos);
  // A non-ASCII byte is written into the date field, so the row is refused with a message that
  // quotes that field.
  text.replace(at, 10, "30 sept. \xE0 minuit");
  EXPECT_EQ(Refusal("euromillions_4.csv", ToBytes(text)),
            "\"euromillions_4.csv\", Zeile 3: Das Datum \"30 sept. à minuit\" ist ungültig.");
}

// Two ranks with suffix "_x", for example, end the header in
// ";rapport_du_rang1_x;rapport_du_rang2_x". With 13 ranks the header has 9 + 13 = 22 columns.
std::string OperatorHeader(int ranks, const std::string& suffix = "") {
  std::string h = "annee_numero_de_tirage;date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2";
  for (int k = 1; k <= ranks; ++k) h += ";rapport_du_rang" + std::to_string(k) + suffix;
  return h + "\n";
}

// A row of the small operator layout: date, numbers, then `ranks` amounts.
std::string OperatorRow(const std::string& date, const std::string& numbers, const std::string& amounts) {
  // The leading "1" fills the draw-number column, so the date becomes the second field, as the
  // header puts it.
  return "1;" + date + ";" + numbers + ";" + amounts + "\n";
}

// Twelve amounts for the early era. kThirteen adds a thirteenth, and kNumbers is five numbers
// followed by two stars.
const std::string kTwelve = "0;1;2;3;4;5;6;7;8;9;10;11";
const std::string kThirteen = kTwelve + ";12";
const std::string kNumbers = "5;4;3;2;1;1;2";

struct RefusalCase {
  const char* what;
  std::string name;
  Bytes bytes;
  std::string message;
};

TEST(ResultsFiles, RefusesWhatIsNoResultsFile) {
  // This generic refusal is reused by every case whose header matches none of the known forms.
  const std::string expected =
      " ist keine Datei mit Ergebnissen von EuroMillions (erwartet: die Kopfzeile \"Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\" oder "
      "\"Datum;GK1;…;GK13\", ein Ergebnisarchiv der Française des Jeux mit der Spalte \"date_de_tirage\" oder die "
      "Ziehungsliste der National Lottery mit der Spalte \"DrawDate\").";
  const std::string draws = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n";
  const std::string quotas = "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n";
  const std::vector<RefusalCase> cases = {
      {"web page", "x.csv", ToBytes("\xEF\xBB\xBF  \r\n<!DOCTYPE html><html><body>Wartung</body></html>"),
       "\"x.csv\" ist eine Web-Seite, keine Datei mit Ergebnissen."},
      {"error page", "x", ToBytes("Fehler 404\n<HTML><body>nicht gefunden</body></HTML>"),
       "\"x\" ist eine Web-Seite, keine Datei mit Ergebnissen."},
      {"empty", "x.csv", {}, "\"x.csv\" ist leer und damit keine Datei mit Ergebnissen von EuroMillions."},
      {"blanks", "x.csv", ToBytes("\xEF\xBB\xBF \r\n\r\n"),
       "\"x.csv\" ist leer und damit keine Datei mit Ergebnissen von EuroMillions."},
      {"binary", "bild.csv", ToBytes(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
       "\"bild.csv\" ist keine Textdatei und damit keine Datei mit Ergebnissen von EuroMillions."},
      {"other header", "x.csv", ToBytes("Name;Vorname\nMeier;Anna\n"), "\"x.csv\"" + expected},
      {"quotas with 12 classes", "x.csv", ToBytes("Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12\n"),
       "\"x.csv\"" + expected},
      {"missing star column", "x.csv", ToBytes("date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1\n"),
       "\"x.csv\" ist ein Ergebnisarchiv der Française des Jeux, doch die Spalte \"etoile_2\" fehlt."},
      {"missing rank column", "x.csv",
       [] {
         std::string h = OperatorHeader(13, "_Euro_Millions");
         // Removes exactly the 31 characters of ";rapport_du_rang7_Euro_Millions", leaving ranks 1
         // to 6 and 8 to 13.
         h.erase(h.find(";rapport_du_rang7_Euro_Millions"), 31);
         return ToBytes(h);
       }(),
       "\"x.csv\" ist ein Ergebnisarchiv der Française des Jeux, doch die Spalte \"rapport_du_rang7_Euro_Millions\" "
       "fehlt."},
      {"Etoile+ is no rank", "x.csv",
       [] {
         std::string h = OperatorHeader(13, "_Euro_Millions");
         // Renames rank 1 in place (19 characters); an Etoile+ column must not stand in for the
         // EuroMillions rank.
         h.replace(h.find("rang1_Euro_Millions"), 19, "rang1_Etoile+");
         return ToBytes(h);
       }(),
       "\"x.csv\" ist ein Ergebnisarchiv der Française des Jeux, doch die Spalte \"rapport_du_rang1_Euro_Millions\" "
       "fehlt."},
      {"UK list without a star", "x.csv", ToBytes("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1\n"),
       "\"x.csv\" ist eine Ziehungsliste der National Lottery, doch die Spalte \"Lucky Star 2\" fehlt."},
      {"too big", "riesig.csv", Bytes(kMaxResultsFileBytes + 1, 'x'),
       "\"riesig.csv\" ist größer als 64 MB und damit keine Datei mit Ergebnissen."},
  };
  for (const RefusalCase& c : cases) EXPECT_EQ(Refusal(c.name, c.bytes), c.message) << c.what;
}

// The reasons for numbers and weekdays are core's; the reader adds file, line and date.
TEST(ResultsFiles, RefusesABadRowNamingFileLineAndDate) {
  const std::string draws = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n13.02.2004;16;29;32;36;41;7;9\n";
  const std::string quotas = "Datum;GK1;GK2;GK3;GK4;GK5;GK6;GK7;GK8;GK9;GK10;GK11;GK12;GK13\n";
  const std::string early = OperatorHeader(13) + OperatorRow("20080222", kNumbers, kTwelve + ";");
  const std::string uk = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2\n";
  const std::string where = "\"x.csv\", Zeile 3";
  const std::vector<RefusalCase> cases = {
      {"short line", "x.csv", ToBytes(early + OperatorRow("15/02/2008", kNumbers, "0;1;2")),
       where + " (15.02.2008): Die Zeile ist zu kurz: sie hat 12 Felder, ich brauche 22."},
      {"short line without its date", "x.csv", ToBytes(early + "1\n"),
       where + ": Die Zeile ist zu kurz: sie hat 1 Feld, ich brauche 22."},
      {"bad date", "x.csv", ToBytes(early + OperatorRow("31/02/2008", kNumbers, kTwelve + ";")),
       where + ": Das Datum \"31/02/2008\" ist ungültig."},
      {"bad UK month", "x.csv", ToBytes(uk + "07-Apr-2023,1,2,3,4,5,1,2\n05-Foo-2023,1,2,3,4,5,1,2\n"),
       where + ": Das Datum \"05-Foo-2023\" ist ungültig."},
      {"Tuesday in 2008", "x.csv", ToBytes(early + OperatorRow("19/02/08", kNumbers, kTwelve + ";")),
       where + " (19.02.2008): " + DrawDayProblem(EncodeDate(2008, 2, 19))},
      {"Sunday", "x.csv", ToBytes(draws + "15.02.2004;1;2;3;4;5;1;2\n"),
       where + " (15.02.2004): " + DrawDayProblem(EncodeDate(2004, 2, 15))},
      {"before the first draw", "x.csv", ToBytes(draws + "06.02.2004;1;2;3;4;5;1;2\n"),
       where + " (06.02.2004): Damals gab es EuroMillions noch nicht; die erste Ausspielung war am 13.02.2004."},
      {"star 10 in 2008", "x.csv", ToBytes(early + OperatorRow("20080215", "1;2;3;4;5;10;2", kTwelve + ";")),
       where + " (15.02.2008): " + DrawProblem(MakeDraw(2008, 2, 15, {1, 2, 3, 4, 5}, {2, 10}))},
      {"star 12 in 2015", "x.csv", ToBytes(draws + "06.03.2015;1;2;3;4;5;12;2\n"),
       where + " (06.03.2015): " + DrawProblem(MakeDraw(2015, 3, 6, {1, 2, 3, 4, 5}, {2, 12}))},
      {"repeated number", "x.csv", ToBytes(draws + "20.02.2004;7;13;7;47;50;2;5\n"),
       where + " (20.02.2004): " + DrawProblem(MakeDraw(2004, 2, 20, {7, 7, 13, 47, 50}, {2, 5}))},
      {"number 51", "x.csv", ToBytes(draws + "20.02.2004;7;13;51;47;50;2;5\n"),
       where + " (20.02.2004): " + DrawProblem(MakeDraw(2004, 2, 20, {7, 13, 47, 50, 51}, {2, 5}))},
      {"number 300", "x.csv", ToBytes(draws + "20.02.2004;7;13;300;47;50;2;5\n"),
       where + " (20.02.2004): Die Gewinnzahl 300 liegt nicht zwischen 1 und 50."},
      {"no number", "x.csv", ToBytes(draws + "20.02.2004;7;13;x;47;50;2;5\n"),
       where + " (20.02.2004): Die Gewinnzahl \"x\" ist keine Zahl."},
      {"no star", "x.csv", ToBytes(draws + "20.02.2004;7;13;14;47;50;;5\n"),
       where + " (20.02.2004): Eine Sternzahl fehlt."},
      {"extra field", "x.csv", ToBytes(draws + "20.02.2004;7;13;14;47;50;2;5;9\n"),
       where + " (20.02.2004): Die Zeile hat 9 Felder, die Kopfzeile nur 8."},
      {"blank line between", "x.csv", ToBytes(draws + "\n20.02.2004;7;13;14;47;50;2;5\n"),
       where + ": Die Zeile ist leer."},
      {"open quote", "x.csv", ToBytes(draws + "\"20.02.2004;7;13;14;47;50;2;5\n"),
       where + ": Ein Anführungszeichen ist nicht richtig geschlossen."},
      {"letters as amount", "x.csv", ToBytes(early + OperatorRow("20080215", kNumbers, "0;1;12a;3;4;5;6;7;8;9;10;11;")),
       where + " (15.02.2008): In Gewinnklasse 3 steht \"12a\", das ist kein Betrag."},
      {"negative amount", "x.csv", ToBytes(early + OperatorRow("20080215", kNumbers, "0;1;2;-3;4;5;6;7;8;9;10;11;")),
       where + " (15.02.2008): In Gewinnklasse 4 steht \"-3\", das ist kein Betrag."},
      {"13 digits", "x.csv", ToBytes(quotas + "13.02.2004;;;;;;;;;;;;;\n20.02.2004;1234567890123;;;;;;;;;;;;\n"),
       where + " (20.02.2004): In Gewinnklasse 1 steht \"1234567890123\", das ist kein Betrag."},
      {"bad grouping", "x.csv", ToBytes(quotas + "13.02.2004;;;;;;;;;;;;;\n20.02.2004;1.23,50;;;;;;;;;;;;\n"),
       where + " (20.02.2004): In Gewinnklasse 1 steht \"1.23,50\", das ist kein Betrag."},
      {"decimal point", "x.csv", ToBytes(quotas + "13.02.2004;;;;;;;;;;;;;\n20.02.2004;12.5;;;;;;;;;;;;\n"),
       where + " (20.02.2004): In Gewinnklasse 1 steht \"12.5\", das ist kein Betrag."},
      {"class 13 in 2008", "x.csv", ToBytes(early + OperatorRow("20080215", kNumbers, kThirteen)),
       where + " (15.02.2008): Bis zum 06.05.2011 gab es nur 12 Gewinnklassen, die Zeile nennt aber einen Betrag für "
               "Gewinnklasse 13."},
      {"class 13 of 0 in 2008", "x.csv", ToBytes(quotas + "13.02.2004;;;;;;;;;;;;;\n15.02.2008;;;;;;;;;;;;;0,00\n"),
       where + " (15.02.2008): Bis zum 06.05.2011 gab es nur 12 Gewinnklassen, die Zeile nennt aber einen Betrag für "
               "Gewinnklasse 13."},
  };
  for (const RefusalCase& c : cases) EXPECT_EQ(Refusal(c.name, c.bytes), c.message) << c.what;
}

TEST(ResultsFiles, RefusesABadZip) {
  const Bytes csv = Sample("euromillions.csv");
  const Bytes zip = kwtest::MakeZip({{"euromillions.csv", csv}});
  Bytes broken = zip;
  // The 30-byte fixed local header plus the 16-character name "euromillions.csv" means this byte
  // lies 10 bytes into the entry's data.
  broken[30 + 16 + 10] ^= 0xFF;  // inside the deflated data, behind header and name
  std::string badRow = Text(csv);
  badRow.replace(badRow.find("20110506"), 8, "20110532");
  const std::vector<RefusalCase> cases = {
      {"cut short", "archiv.zip", Bytes(zip.begin(), zip.end() - 30),
       "\"archiv.zip\" ist beschädigt oder unvollständig: das Inhaltsverzeichnis des Zip-Archivs fehlt."},
      {"damaged data", "archiv.zip", broken, ""},
      {"no CSV in it", "archiv.zip", kwtest::MakeZip({{"liesmich.txt", ToBytes("Hallo")}, {"daten/", {}}}),
       "\"archiv.zip\" enthält keine CSV-Datei und damit keine Ergebnisse."},
      {"empty zip", "archiv.zip", kwtest::MakeZip({}),
       "\"archiv.zip\" enthält keine CSV-Datei und damit keine Ergebnisse."},
      {"bad row inside", "archiv.zip", kwtest::MakeZip({{"2011/euromillions.csv", ToBytes(badRow)}}),
       "\"archiv.zip: euromillions.csv\", Zeile 2: Das Datum \"20110532\" ist ungültig."},
  };
  for (const RefusalCase& c : cases) {
    const std::string message = Refusal(c.name, c.bytes);
    // The damaged-data case is the only one checked by its start alone; all other cases must match
    // word for word.
    if (c.message.empty()) {
      EXPECT_TRUE(message.starts_with("\"archiv.zip: euromillions.csv\" ist beschädigt")) << message;
    } else {
      EXPECT_EQ(message, c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace kw
