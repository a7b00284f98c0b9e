/*
 * Tests for the quota store and its file. Reading aligns the records with the draws by date, turns
 * anything that is no amount into kUnknownCents and warns about it once, and never rewrites the
 * file. The file comes in an old float layout and a cent layout with a header. Default records
 * cover every draw day of the past, and ExtendQuotas appends empty records for the coming draw
 * days. ShowQuotas fills a text table, and SaveQuotas reads that table back, so a show-and-save
 * round trip must keep every byte. The fixture points DataDir at a temporary folder, so every file
 * function below works on kQuotasFileName there.
 */
#include "core/quota_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/bytes.h"
#include "core/file_io.h"
#include "core/german_format.h"
#include "core/game_rules.h"
#include "core/quota_file.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// Serves as a broken date in the alignment, default and extend tests.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Draw days as EuroMillions has them: Friday 13.02.2004, then Tuesday, Friday, ...
std::vector<TGewZahlen> MakeDraws(int n, double first = kFirstDrawDay) {
  std::vector<TGewZahlen> draws;
  double day = first;
  for (int i = 0; i < n; ++i) {
    TGewZahlen d;
    d.datum = day;
    d.GZ = {1, 2, 3, 4, 5};
    d.SZ = {1, 2};
    draws.push_back(d);
    // From a Friday the next draw is 4 days on (Tuesday), from a Tuesday 3 days on (Friday).
    day += DayOfWeek(day) == kFriday ? 4 : 3;
  }
  return draws;
}

// Class k gets baseCents * (14 - k): with base 100, class 1 holds 1300 and class 13 holds 100. A
// positive base never yields kUnknownCents, so a record without amounts stands out after
// alignment.
TQuoten Record(double day, std::int64_t baseCents) {
  TQuoten r;
  r.datum = day;
  for (int k = 1; k <= kClassCount; ++k) r.cents(k) = baseCents * (14 - k);
  return r;
}

class QuotaStore : public ::testing::Test {
 protected:
  void SetUp() override { s.DataDir = dir.path(); }
  std::string file() const { return dir.file(kQuotasFileName); }
  void writeFile(const std::vector<TQuoten>& records) { kwtest::WriteBytes(file(), EncodeQuotaFile(records)); }
  std::vector<std::uint8_t> fileBytes() const { return kwtest::ReadBytes(file()); }

  kwtest::TempDir dir;
  DataSet s;
};

// Records go with the draw of their date; a draw without one between others gets one without
// amounts, so that no later record is lost.
TEST(AlignQuotas, MatchesEveryDrawByDate) {
  const auto draws = MakeDraws(12);
  auto day = [&](int i) { return draws[static_cast<std::size_t>(i)].datum; };
  auto days = [&](std::initializer_list<int> idx) {
    std::vector<double> v;
    for (int i : idx) v.push_back(day(i));
    return v;
  };
  struct Case {
    const char* name;
    int draws;
    std::vector<double> fileDays;  // dates of the records, in file order
    std::vector<double> keptDays;  // one per draw up to the last with a record
    std::vector<int> unknown;      // positions that got a record without amounts
  };
  const std::vector<double> firstTen = days({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::vector<double> beforeFirst = firstTen;
  // Dated one day before the first draw, so no draw can claim it.
  beforeFirst.insert(beforeFirst.begin(), day(0) - 1);
  const Case cases[] = {
      {"all match", 10, firstTen, firstTen, {}},
      {"record one day before the first draw is left out", 10, beforeFirst, firstTen, {}},
      {"a missing 10th record loses no later one", 12, days({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}),
       days({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {9}},
      {"records beyond the last draw are left out", 5, firstTen, days({0, 1, 2, 3, 4}), {}},
      {"a non-draw day in between is skipped", 4, {day(0), day(1), day(1) + 1, day(2), day(3)}, days({0, 1, 2, 3}), {}},
      {"NaN date is left out", 3, {kNaN, day(0), day(1)}, days({0, 1}), {}},
      {"records out of order still find their draws", 3, {day(2), day(0), day(1)}, days({0, 1, 2}), {}},
      {"the store ends with the last draw that has a record", 6, days({0, 1, 2}), days({0, 1, 2}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TQuoten> records;
    // Record i gets base i + 1, so records from different file positions carry different amounts.
    for (std::size_t i = 0; i < c.fileDays.size(); ++i) records.push_back(Record(c.fileDays[i], static_cast<int>(i) + 1));
    const auto aligned = AlignQuotas(records, MakeDraws(c.draws));
    std::vector<double> kept;
    for (const auto& q : aligned) kept.push_back(q.datum);
    EXPECT_EQ(kept, c.keptDays);
    for (std::size_t i = 0; i < aligned.size(); ++i) {
      // A filled gap shows as class 1 being kUnknownCents, and only the listed positions may have
      // that.
      const bool unknown = std::find(c.unknown.begin(), c.unknown.end(), static_cast<int>(i)) != c.unknown.end();
      EXPECT_EQ(aligned[i].cents(1) == kUnknownCents, unknown) << i;
    }
  }
}

TEST_F(QuotaStore, ReadingChangesNoFileAndAMissingFileLeavesTheStore) {
  s.Draws = MakeDraws(3);
  s.Quotas = {Record(s.Draws[0].datum, 100)};
  // With no file present, the read succeeds, keeps the single record already in the store and
  // creates no file.
  ASSERT_TRUE(ReadQuotasAligned(s));
  EXPECT_EQ(s.Quotas.size(), 1u);
  EXPECT_FALSE(FileExists(file()));

  const std::vector<TQuoten> records = {Record(s.Draws[0].datum - 1, 1), Record(s.Draws[1].datum, 2)};
  kwtest::WriteBytes(file(), EncodeFloatQuotaFile(records));
  const auto before = fileBytes();
  // The record before the first draw is dropped. Draw 0 then gets a record without amounts and
  // draw 1 gets records[1], which makes two records. The float file stays as it was.
  ASSERT_TRUE(ReadQuotasAligned(s));
  ASSERT_EQ(s.Quotas.size(), 2u);
  EXPECT_EQ(s.Quotas[1], records[1]);
  EXPECT_EQ(fileBytes(), before);
}

// A damaged amount once showed as "1.000.000.000.000,00 €" and was paid: now it is unknown
// and the player is told once which file and day hold it.
TEST_F(QuotaStore, DamagedAmountsAreUnknownAndNamedOnce) {
  // 15.03.2024 is a Friday, so the three draws fall on 15.03., 19.03. and 22.03.2024, the dates
  // the warnings name.
  s.Draws = MakeDraws(3, EncodeDate(2024, 3, 15));
  // Writes the old layout by hand: per record an f64 date, 13 f32 amounts and a u32. Record i from
  // 1 on takes bad[i - 1] in damagedClass, so the first bad value lands on 19.03.2024; every other
  // amount is 4.36.
  const auto floatFile = [&](int damagedClass, std::vector<float> bad) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < s.Draws.size(); ++i) {
      ByteWriter w(bytes);
      w.f64(s.Draws[i].datum);
      for (int k = 1; k <= kClassCount; ++k)
        w.f32(i >= 1 && i - 1 < bad.size() && k == damagedClass ? bad[i - 1] : 4.36f);
      w.u32(0);
    }
    return bytes;
  };
  TQuoten huge = Record(s.Draws[2].datum, 100);
  // One cent above the limit in the third record, dated 22.03.2024.
  huge.cents(1) = kMaxAmountCents + 1;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::size_t, int>> unknown;  // record, class
    std::string warning;
  };
  const Case cases[] = {
      {"NaN and infinity in the old layout", floatFile(3, {std::numeric_limits<float>::quiet_NaN(),
                                                          std::numeric_limits<float>::infinity()}),
       {{1, 3}, {2, 3}},
       "In der Datei \"EMQuoten.emq\" sind 2 Beträge kein Geldbetrag zwischen 0 und 1.000.000.000 €, der erste ist "
       "der der Gewinnklasse 3 vom 19.03.2024. Ich behandle sie als unbekannt."},
      {"3.4e38 in the old layout", floatFile(12, {3.4e38f}), {{1, 12}},
       "In der Datei \"EMQuoten.emq\" ist der Betrag der Gewinnklasse 12 vom 19.03.2024 kein Geldbetrag zwischen 0 "
       "und 1.000.000.000 €. Ich behandle ihn als unbekannt."},
      {"beyond a billion in cents", EncodeQuotaFile({Record(s.Draws[0].datum, 100), Record(s.Draws[1].datum, 100), huge}),
       {{2, 1}},
       "In der Datei \"EMQuoten.emq\" ist der Betrag der Gewinnklasse 1 vom 22.03.2024 kein Geldbetrag zwischen 0 "
       "und 1.000.000.000 €. Ich behandle ihn als unbekannt."},
      {"sound file", EncodeQuotaFile({Record(s.Draws[0].datum, 100)}), {}, ""},
  };
  // The store is cleared before each read. One bad value gives the singular message, two give the
  // plural one naming the first, and a sound file gives an empty warning.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kwtest::WriteBytes(file(), c.bytes);
    s.Quotas.clear();
    const auto read = ReadQuotasAligned(s);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, c.warning);
    for (const auto& [record, prizeClass] : c.unknown) {
      ASSERT_LT(record, s.Quotas.size());
      EXPECT_EQ(s.Quotas[record].cents(prizeClass), kUnknownCents);
    }
    EXPECT_EQ(fileBytes(), c.bytes);  // reading changes nothing
  }
}

TEST_F(QuotaStore, HugeFileIsRefusedWithoutReading) {
  s.Draws = MakeDraws(3);
  kwtest::WriteBytes(file(), {});
  // The file is grown past the size limit. The refusal must name the file, leave the store empty
  // and leave the size untouched.
  std::filesystem::resize_file(file(), kMaxQuotaFileBytes + 64);
  const auto result = ReadQuotasAligned(s);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("EMQuoten.emq"), std::string::npos);
  EXPECT_NE(result.error().message.find("zu groß"), std::string::npos);
  EXPECT_TRUE(s.Quotas.empty());
  EXPECT_EQ(std::filesystem::file_size(file()), kMaxQuotaFileBytes + 64);
}

// The two layouts of the file: floats as they were, cents from now on.
TEST(QuotaFile, CentLayoutIsItsHeaderThenDateAndThirteenCentValues) {
  TQuoten r;
  r.datum = 38030.0;
  r.q.fill(kUnknownCents);
  // Class 3 onwards stays kUnknownCents, which the encoding stores as -1.
  r.cents(1) = 6795135520;  // 67.951.355,20: beyond what a float holds to the cent
  r.cents(2) = 0;           // nobody won
  const auto bytes = EncodeQuotaFile({r});
  ASSERT_EQ(bytes.size(), kQuotaHeaderBytes + kCentQuotaRecordBytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KWQUOTEN");
  // The version byte follows the 8-byte tag, and the record size sits at offset 12.
  EXPECT_EQ(bytes[8], kCentQuotaVersion);
  EXPECT_EQ(bytes[12], kCentQuotaRecordBytes);
  // 6795135520 = 0x1_9505_8A20, lowest byte first, after the header and the date.
  const std::vector<std::uint8_t> jackpot = {0x20, 0x8A, 0x05, 0x95, 0x01, 0, 0, 0};
  // The date takes 8 bytes after the header, so class k starts at offset 24 + 8 * (k - 1), which
  // puts class 2 at 32 and class 3 at 40.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 24, bytes.begin() + 32), jackpot);
  EXPECT_EQ(bytes[32], 0x00);  // class 2: 0
  EXPECT_EQ(bytes[40], 0xFF);  // class 3: -1
  const auto back = DecodeQuotaFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->layout, QuotaLayout::Cents);
  EXPECT_EQ(back->records, std::vector<TQuoten>{r});
  EXPECT_EQ(back->tornBytes, 0u);

  auto newer = bytes;
  // A version the decoder does not know is refused, and the message names the version.
  newer[8] = 3;
  const auto refused = DecodeQuotaFile(newer);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("Version 3"), std::string::npos) << refused.error().message;
}

TEST(QuotaFile, FloatsAreReadToTheCentAndWhatIsNoAmountIsUnknown) {
  struct Case {
    float stored;
    std::int64_t cents;
  };
  // Negative values, NaN, infinity and anything beyond 1.0e9 euros are unknown. 1.0e9 itself is
  // taken and becomes 100'000'000'000 cents, so the upper limit is inclusive.
  const Case cases[] = {
      {2236394.8f, 223639475},  // the float's own value, as the old program paid it
      {4.36f, 436},
      {0.0f, 0},
      {-1.0f, kUnknownCents},
      {-7.25f, kUnknownCents},
      {std::numeric_limits<float>::quiet_NaN(), kUnknownCents},
      {std::numeric_limits<float>::infinity(), kUnknownCents},
      {3.4e38f, kUnknownCents},
      {1.0e9f, 100'000'000'000},
  };
  for (const Case& c : cases) EXPECT_EQ(CentsFromFloat(c.stored), c.cents) << c.stored;

  // Builds a float file with one record per case, every class holding that case's float.
  std::vector<std::uint8_t> bytes;
  for (const Case& c : cases) {
    ByteWriter w(bytes);
    w.f64(38030.0);
    for (int k = 1; k <= kClassCount; ++k) w.f32(c.stored);
    w.u32(0xEFBEADDE);
  }
  // The 40 trailing bytes are less than one record: they are counted as torn instead of forming a
  // tenth record.
  bytes.resize(bytes.size() + 40);  // a torn record at the end
  const auto back = DecodeQuotaFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->layout, QuotaLayout::Floats);
  ASSERT_EQ(back->records.size(), std::size(cases));
  EXPECT_EQ(back->tornBytes, 40u);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(back->records[i].cents(13), cases[i].cents) << i;

  // In the cent layout, too, a value outside 0 .. 1.000.000.000 euros is no amount.
  TQuoten odd;
  // -5 and one cent above the limit become unknown, while exactly 100'000'000'000 is kept.
  odd.q = {-5, 100'000'000'001, 100'000'000'000, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const auto sane = DecodeQuotaFile(EncodeQuotaFile({odd}));
  ASSERT_TRUE(sane);
  EXPECT_EQ(sane->records[0].cents(1), kUnknownCents);
  EXPECT_EQ(sane->records[0].cents(2), kUnknownCents);
  EXPECT_EQ(sane->records[0].cents(3), 100'000'000'000);
}

TEST(MakeDefaultQuotas, EveryDrawDayUpToYesterdayWithTheAmountsOfItsEra) {
  DataSet s;
  const double today = EncodeDate(2016, 9, 30);  // a Friday: not itself included
  MakeDefaultQuotas(s, today);
  ASSERT_FALSE(s.Quotas.empty());
  EXPECT_EQ(s.Quotas.front().datum, kFirstDrawDay);
  EXPECT_EQ(s.Quotas.back().datum, EncodeDate(2016, 9, 27));
  int expected = 0;
  // The expected count is every draw weekday from the first draw up to the day before today.
  for (double d = kFirstDrawDay; d < today; ++d) expected += IsDrawWeekday(d);
  EXPECT_EQ(static_cast<int>(s.Quotas.size()), expected);
  for (std::size_t i = 1; i < s.Quotas.size(); ++i) {
    const double gap = s.Quotas[i].datum - s.Quotas[i - 1].datum;
    // Fridays only until 06.05.2011, then Tuesdays and Fridays.
    const bool early = s.Quotas[i].datum <= kLastEarlyDay;
    ASSERT_TRUE(early ? gap == 7 : (gap == 3 || gap == 4 || s.Quotas[i].datum == EncodeDate(2011, 5, 10)))
        << DateText(s.Quotas[i].datum);
  }
  // The last two records straddle kRuleChangeDay: Friday 23.09. takes the old table and Tuesday
  // 27.09. the new one.
  const TQuoten& friday = s.Quotas[s.Quotas.size() - 2];
  const TQuoten& tuesday = s.Quotas.back();
  ASSERT_EQ(friday.datum, EncodeDate(2016, 9, 23));
  for (int k = 1; k <= kClassCount; ++k) {
    EXPECT_EQ(friday.cents(k), DefaultQuotasOld[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(tuesday.cents(k), DefaultQuotasNew[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(s.Quotas.front().cents(k), DefaultQuotaCents(kFirstDrawDay, k)) << k;
  }
  EXPECT_EQ(s.Quotas.front().cents(13), kUnknownCents);  // 2+0 won nothing in 2004
}

// A store that already holds a record is left alone, and so is a today that is the first draw day
// itself (nothing lies before it) or NaN.
TEST(MakeDefaultQuotas, LeavesAFilledStoreAndAbsurdDaysAlone) {
  DataSet s;
  s.Quotas = {Record(kFirstDrawDay, 100)};
  MakeDefaultQuotas(s, EncodeDate(2024, 3, 18));
  EXPECT_EQ(s.Quotas.size(), 1u);
  DataSet early;
  MakeDefaultQuotas(early, kFirstDrawDay);
  EXPECT_TRUE(early.Quotas.empty());
  MakeDefaultQuotas(early, kNaN);
  EXPECT_TRUE(early.Quotas.empty());
}

struct ExtendCase {
  const char* name;
  double last;
  double today;
  // The draw days that must be appended after the record dated last, in order.
  std::vector<double> appended;
};

TEST(ExtendQuotas, AppendsTheDrawDaysUpToToday) {
  const double fri = EncodeDate(2024, 3, 15);
  const double tue = fri + 4;
  // The cases show the rule: every draw day after the last record up to the day after today is
  // appended. Friday to Monday appends Tuesday, while Friday to Sunday appends nothing because
  // Monday is no draw day.
  const ExtendCase cases[] = {
      {"Friday -> Monday: tomorrow's Tuesday", fri, fri + 3, {tue}},
      {"Friday -> Wednesday: the Tuesday", fri, fri + 5, {tue}},
      {"Friday -> next Friday: Tuesday and Friday", fri, fri + 7, {tue, fri + 7}},
      {"Friday -> Sunday: nothing yet", fri, fri + 2, {}},
      {"Friday -> same day: nothing", fri, fri, {}},
      {"Tuesday -> Thursday: tomorrow's Friday", tue, tue + 2, {tue + 3}},
      {"Friday -> two weeks on, Friday", fri, fri + 14, {tue, fri + 7, tue + 7, fri + 14}},
      {"last record in the future", fri, fri - 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet s;
    // Only the later of the two records decides where extending starts.
    s.Quotas = {Record(c.last - 3, 100), Record(c.last, 100)};
    // Each appended day adds one table row below the 3 existing ones, with its date in column 0
    // and column 13 empty.
    TextTable table(kQuotaTableColumns, 3);
    const auto texts = ExtendQuotas(s, table, c.today);
    ASSERT_EQ(s.Quotas.size(), 2 + c.appended.size());
    ASSERT_EQ(texts.size(), c.appended.size());
    ASSERT_EQ(table.rowCount(), static_cast<int>(3 + c.appended.size()));
    for (std::size_t i = 0; i < c.appended.size(); ++i) {
      const TQuoten& r = s.Quotas[2 + i];
      EXPECT_EQ(r.datum, c.appended[i]);
      for (int k = 1; k <= kClassCount; ++k) EXPECT_EQ(r.cents(k), kUnknownCents);
      EXPECT_EQ(texts[i], DateText(c.appended[i]));
      EXPECT_EQ(table.cell(0, static_cast<int>(3 + i)), texts[i]);
      EXPECT_EQ(table.cell(13, static_cast<int>(3 + i)), "");
    }
  }
}

TEST(ExtendQuotas, NothingToExtendFromAnEmptyStoreOrABrokenDate) {
  DataSet s;
  TextTable table(kQuotaTableColumns, 1);
  EXPECT_TRUE(ExtendQuotas(s, table, EncodeDate(2024, 3, 18)).empty());
  // A non-finite or absurdly distant last date appends nothing, and the table keeps its single
  // row.
  for (double bad : {kNaN, -1e300, std::numeric_limits<double>::infinity(), 1e300}) {
    s.Quotas = {Record(bad, 100)};
    EXPECT_TRUE(ExtendQuotas(s, table, EncodeDate(2024, 3, 18)).empty());
    EXPECT_EQ(s.Quotas.size(), 1u);
  }
  EXPECT_EQ(table.rowCount(), 1);
}

TEST(ShowQuotas, FormatsAmountsAndLeavesMissingCellsAlone) {
  DataSet s;
  TQuoten r = Record(EncodeDate(2024, 3, 15), 100);
  r.cents(1) = 6795135520;
  r.cents(2) = 0;
  r.cents(3) = kUnknownCents;
  r.cents(13) = 436;
  s.Quotas = {r};
  // The table starts with 5 rows and ends with 2, a first row and one per record, so row 4 and its
  // "stale" text go away.
  TextTable table(kQuotaTableColumns, 5);
  table.setCell(3, 1, "195,20");  // typed but not yet saved
  table.setCell(0, 4, "stale");
  ShowQuotas(s, table);
  EXPECT_EQ(table.rowCount(), 2);
  EXPECT_EQ(table.cell(0, 1), "15.03.2024");
  EXPECT_EQ(table.cell(1, 1), "67.951.355,20");  // to the cent
  EXPECT_EQ(table.cell(2, 1), "0,00");
  // The class 3 amount is unknown, so its cell is not written and the typed text stays.
  EXPECT_EQ(table.cell(3, 1), "195,20");
  EXPECT_EQ(table.cell(13, 1), "4,36");
}

// Record base 125 plus an unknown amount, a zero and a jackpot beyond float precision. Show then
// save must rebuild the same bytes and the same records.
TEST_F(QuotaStore, SaveWritesRowsUpToTheLastClass13AmountAndRoundTrips) {
  s.Draws = MakeDraws(6, EncodeDate(2024, 3, 15));
  std::vector<TQuoten> records;
  for (const auto& d : s.Draws) records.push_back(Record(d.datum, 125));
  records[2].cents(5) = kUnknownCents;
  records[2].cents(6) = 0;
  records[3].cents(1) = 6795135520;
  writeFile(records);
  ASSERT_TRUE(ReadQuotasAligned(s));
  const auto original = fileBytes();

  TextTable table(kQuotaTableColumns, 1);
  ShowQuotas(s, table);
  ASSERT_TRUE(SaveQuotas(s, table));
  EXPECT_EQ(fileBytes(), original);  // show + save changes no byte, no cent
  EXPECT_EQ(s.Quotas, records);

  // Rows without a class-13 amount at the end are not saved.
  for (int row = 4; row <= 6; ++row) table.setCell(13, row, "");
  ASSERT_TRUE(SaveQuotas(s, table));
  ASSERT_EQ(s.Quotas.size(), 3u);
  EXPECT_EQ(fileBytes(), EncodeQuotaFile(std::vector<TQuoten>(records.begin(), records.begin() + 3)));
}

// Before 10.05.2011 class 12 was the last one: a row with it counts, and a class 13 never exists.
TEST_F(QuotaStore, SaveTakesRowsOfTwelveClassesBefore2011) {
  TextTable table(kQuotaTableColumns, 3);
  table.setCell(0, 1, "13.02.2004");
  table.setCell(0, 2, "20.02.2004");
  // Row 1 is fully filled and row 2 has only class 12. Both are saved because class 12 ends a row
  // in 2004.
  for (int k = 1; k <= 12; ++k) table.setCell(k, 1, "1,00");
  table.setCell(12, 2, "11,10");
  table.setCell(13, 2, "4,36");  // no such class then: not stored
  ASSERT_TRUE(SaveQuotas(s, table));
  ASSERT_EQ(s.Quotas.size(), 2u);
  EXPECT_EQ(s.Quotas[0].cents(12), 100);
  EXPECT_EQ(s.Quotas[1].cents(12), 1110);
  EXPECT_EQ(s.Quotas[1].cents(13), kUnknownCents);
}

// Each cell goes through ParseAmount. Letters make an amount unknown, "12,3,4" gives 0, and
// negative values are stored as unknown. Row 1 ends at class 12, which suffices for a 2004 draw.
TEST_F(QuotaStore, SaveStoresUnreadableAmountsAsMissingOrZero) {
  s.Draws = MakeDraws(1);
  TextTable table(kQuotaTableColumns, 2);
  table.setCell(0, 1, DateText(s.Draws[0].datum));
  table.setCell(1, 1, "1.248,50");
  table.setCell(2, 1, "195,20 EUR");
  table.setCell(3, 1, "12,3,4");
  table.setCell(5, 1, "-3,00");
  table.setCell(12, 1, "4,36");
  ASSERT_TRUE(SaveQuotas(s, table));
  ASSERT_EQ(s.Quotas.size(), 1u);
  EXPECT_EQ(s.Quotas[0].datum, s.Draws[0].datum);
  EXPECT_EQ(s.Quotas[0].cents(1), 124850);
  EXPECT_EQ(s.Quotas[0].cents(2), kUnknownCents);
  EXPECT_EQ(s.Quotas[0].cents(3), 0);
  EXPECT_EQ(s.Quotas[0].cents(4), kUnknownCents);  // empty cell
  EXPECT_EQ(s.Quotas[0].cents(5), kUnknownCents);  // no prize is negative
  EXPECT_EQ(fileBytes(), EncodeQuotaFile(s.Quotas));
}

TEST_F(QuotaStore, SaveRefusalsLeaveFileAndStoreUntouched) {
  s.Draws = MakeDraws(2);
  writeFile({Record(s.Draws[0].datum, 100)});
  ASSERT_TRUE(ReadQuotasAligned(s));
  const auto before = fileBytes();

  TextTable empty(kQuotaTableColumns, 3);
  empty.setCell(0, 1, DateText(s.Draws[0].datum));
  // A row with a date but no amount leaves nothing to save and is refused by kind Refused.
  auto result = SaveQuotas(s, empty);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, ErrorKind::Refused);
  EXPECT_EQ(result.error().message, "Es gibt nichts zu speichern.\r\rIch breche erst einmal ab.");

  TextTable badDate(kQuotaTableColumns, 3);
  badDate.setCell(0, 1, DateText(s.Draws[0].datum));
  // An impossible date makes the save fail, and the message quotes it.
  badDate.setCell(0, 2, "31.02.2024");
  badDate.setCell(13, 2, "4,36");
  result = SaveQuotas(s, badDate);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("31.02.2024"), std::string::npos);

  TextTable good(kQuotaTableColumns, 1);
  ShowQuotas(s, good);
  good.setCell(12, 1, "5,00");
  // A save that fails on the disk returns kind Io.
  testing::SimulateDiskFullAfter(0);
  result = SaveQuotas(s, good);
  testing::SimulateDiskFullAfter(std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, ErrorKind::Io);

  EXPECT_EQ(fileBytes(), before);
  ASSERT_EQ(s.Quotas.size(), 1u);
  // After all three failures the file bytes are unchanged and class 12 still holds Record's 100 *
  // (14 - 12) = 200 cents.
  EXPECT_EQ(s.Quotas[0].cents(12), 200);
}

TEST(QuotaAmounts, ParseAmount) {
  const struct {
    const char* text;
    std::int64_t expected;
  } cases[] = {
      {"1.248,50", 124850},
      {"195,20 EUR", kUnknownCents},
      {"", kUnknownCents},
      {"12,3,4", 0},
      {"67.951.355,20", 6795135520},  // exact to the cent
      {"195,20", 19520},
      {"4", 400},
      {"  4,36 ", 436},
      {"0,125", 13},  // halves away from zero
      {"-1", -100},
      {"1e5", kUnknownCents},  // letters
      {"4,36 €", 0},           // no ASCII letter, but not a number
      {"...", 0},
      {"999999999999999999999999999999999999999999,0", 0},  // beyond any amount of money
  };
  // The fallback (here kUnknownCents) comes back for empty text and for text with ASCII letters.
  // Other text that is no number, or too large, gives 0.
  for (const auto& c : cases) EXPECT_EQ(ParseAmount(c.text, kUnknownCents), c.expected) << '"' << c.text << '"';
}

// Dots group thousands, a comma leads two decimals, and a minus sign is kept.
TEST(QuotaAmounts, FormatCents) {
  const struct {
    std::int64_t cents;
    const char* expected;
  } cases[] = {
      {0, "0,00"}, {436, "4,36"}, {6795135520, "67.951.355,20"}, {124850, "1.248,50"}, {-350, "-3,50"},
      {5, "0,05"}, {25'000'000'000, "250.000.000,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCents(c.cents), c.expected) << c.cents;
}

TEST(QuotaAmounts, QuotaForFallsBackToTheStandardAmountOfTheHits) {
  TQuoten r;
  r.datum = EncodeDate(2015, 1, 2);
  r.q.fill(kUnknownCents);
  r.cents(1) = 100;
  r.cents(2) = 99;
  r.cents(3) = 50;
  r.cents(4) = 0;
  r.cents(13) = 375;
  const std::vector<TQuoten> quotas = {r};
  // In this record 100 and 375 cents are used as they stand, while the 99, 50 and 0 cents in
  // classes 2 to 4 fall back to the standard amount and count as no real quota.
  EXPECT_EQ(QuotaFor(quotas, 0, r.datum, 1), 100);
  EXPECT_TRUE(HasRealQuota(quotas, 0, 1));
  for (int k = 2; k <= 8; ++k) {
    EXPECT_EQ(QuotaFor(quotas, 0, r.datum, k), DefaultQuotasNew[static_cast<std::size_t>(k)]) << k;
    EXPECT_FALSE(HasRealQuota(quotas, 0, k)) << k;
  }
  EXPECT_EQ(QuotaFor(quotas, 0, r.datum, 13), 375);
  // An index past the end or below 0 gives the standard amount, and class 0 or 14 gives 0.
  EXPECT_EQ(QuotaFor(quotas, 1, r.datum, 13), 436);
  EXPECT_FALSE(HasRealQuota(quotas, 1, 13));
  EXPECT_EQ(QuotaFor(quotas, -1, r.datum, 13), 436);
  EXPECT_EQ(QuotaFor(quotas, 0, r.datum, 0), 0);
  EXPECT_EQ(QuotaFor(quotas, 0, r.datum, 14), 0);
  // Before 10.05.2011 class 8 was 3+1: its standard amount is that of 3+1 today.
  const double early = EncodeDate(2008, 2, 8);
  // With no records at all an early date still maps class 8 to 3+1's current class 9, and class 9
  // to class 8.
  EXPECT_EQ(QuotaFor({}, 0, early, 8), DefaultQuotasNew[9]);
  EXPECT_EQ(QuotaFor({}, 0, early, 9), DefaultQuotasNew[8]);
}

}  // namespace
}  // namespace kw
