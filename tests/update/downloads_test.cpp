// The downloaded history and quota files: checked whole, appended after the local last draw,
// merged by date. No network here; the same paths run against real servers in servers_test.
#include "update/downloads.h"

#include <gtest/gtest.h>

#include <bit>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/dates.h"
#include "core/quota_file.h"
#include "real_history.h"

namespace kw::update {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fixed "today" used by the future-date checks, so the results do not depend on the clock.
const double kToday = EncodeDate(2026, 12, 14);

// The first n real draws in the 16-byte record layout the server serves.
Bytes HistoryBytes(std::size_t n) { return EncodeRecords(kwtest::FirstRecords(kwtest::RealDraws(), n)); }

// Writes the double's bit pattern into the first 8 bytes of a record, least significant byte
// first. For example, SetDate(b, 2, x) writes bytes 32 to 39.
void SetDate(Bytes& bytes, std::size_t record, double day) {
  const auto bits = std::bit_cast<std::uint64_t>(day);
  for (int i = 0; i < 8; ++i) bytes[record * 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// rfind starting at position 0 can only match at the very start, so this is a prefix test.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct DamageCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  const char* problem;  // between the fixed beginning and end of the message
};

// Each case damages a five-record download, and the whole file must be refused with the fault
// named.
class DamagedHistory : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedHistory, IsRefusedWholeNamingTheFault) {
  Bytes server = HistoryBytes(5);
  GetParam().damage(server);
  // The local copy holds two draws, so an undamaged file would append three. The refusal shows
  // that not even the undamaged records are taken.
  const auto update = UpdateDraws(kwtest::FirstRecords(kwtest::RealDraws(), 2), server, kToday);
  ASSERT_FALSE(update);
  EXPECT_EQ(update.error().message, std::string("Die heruntergeladene Datei \"GZahlen.emz\" ist beschädigt: ") +
                                        GetParam().problem + "\r\rIch habe nichts übernommen.");
}

// Records 1..5 are the draws of 13.02., 20.02., 27.02., 05.03. and 12.03.2004.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHistory,
    ::testing::Values(
        DamageCase{"NumberOutOfRange", [](Bytes& b) { b[2 * 16 + 12] = 51; },
                   "Datensatz 3 vom 27.02.2004 enthält die Zahl 51, erlaubt sind 1 bis 50."},
        DamageCase{"NumberZero", [](Bytes& b) { b[4 * 16 + 8] = 0; },
                   "Datensatz 5 vom 12.03.2004 enthält die Zahl 0, erlaubt sind 1 bis 50."},
        DamageCase{"NumberTwice", [](Bytes& b) { b[1 * 16 + 9] = b[1 * 16 + 8]; },
                   "Datensatz 2 vom 20.02.2004 enthält die Zahl 7 zweimal."},
        DamageCase{"StarOutOfRange", [](Bytes& b) { b[3 * 16 + 14] = 13; },
                   "Datensatz 4 vom 05.03.2004 enthält die Sternzahl 13, erlaubt sind 1 bis 12."},
        DamageCase{"StarOfALaterEra", [](Bytes& b) { b[3 * 16 + 14] = 10; },
                   "Datensatz 4 vom 05.03.2004 passt nicht zu seinem Datum: Am 05.03.2004 gab es nur die Sternzahlen "
                   "1 bis 9, die Sternzahl 10 kam erst später dazu."},
        DamageCase{"StarTwice", [](Bytes& b) { b[0 * 16 + 14] = b[0 * 16 + 13]; },
                   "Datensatz 1 vom 13.02.2004 enthält die Sternzahl 7 zweimal."},
        DamageCase{"TruncatedRecord", [](Bytes& b) { b.resize(b.size() - 5); },
                   "Sie endet mit einem unvollständigen Datensatz (75 Bytes sind kein Vielfaches von 16)."},
        DamageCase{"DateNotADate", [](Bytes& b) { SetDate(b, 2, std::nan("")); },
                   "Datensatz 3 hat kein gültiges Datum."},
        DamageCase{"DateWithTimeOfDay", [](Bytes& b) { SetDate(b, 2, EncodeDate(2004, 2, 27) + 0.5); },
                   "Datensatz 3 hat kein gültiges Datum."},
        DamageCase{"DateRepeated", [](Bytes& b) { SetDate(b, 3, EncodeDate(2004, 2, 27)); },
                   "Datensatz 4 vom 27.02.2004 ist nicht später datiert als der Datensatz davor (vom 27.02.2004)."},
        DamageCase{"DatesDescending", [](Bytes& b) { SetDate(b, 1, EncodeDate(2004, 2, 6)); },
                   "Datensatz 2 vom 06.02.2004 ist nicht später datiert als der Datensatz davor (vom 13.02.2004)."},
        // A draw planted far ahead would refuse every honest update after it.
        DamageCase{"DatedInTheFarFuture", [](Bytes& b) { SetDate(b, 4, EncodeDate(9999, 12, 31)); },
                   "Datensatz 5 vom 31.12.9999 ist auf einen Tag datiert, der noch kommt."},
        DamageCase{"DatedTheDayAfterTomorrow", [](Bytes& b) { SetDate(b, 4, kToday + 2); },
                   "Datensatz 5 vom 16.12.2026 ist auf einen Tag datiert, der noch kommt."},
        DamageCase{"Saturday", [](Bytes& b) { SetDate(b, 2, EncodeDate(2004, 2, 28)); },
                   "Datensatz 3 vom 28.02.2004 fällt auf keinen Ausspielungstag: Der 28.02.2004 ist ein Samstag; "
                   "Ausspielungen gibt es nur dienstags und freitags."},
        DamageCase{"TuesdayBefore2011", [](Bytes& b) { SetDate(b, 3, EncodeDate(2004, 3, 2)); },
                   "Datensatz 4 vom 02.03.2004 fällt auf keinen Ausspielungstag: Der 02.03.2004 ist ein Dienstag; "
                   "bis zum 06.05.2011 gab es Ausspielungen nur freitags."}),
    [](const auto& p) { return std::string(p.param.name); });

// The operator's clock may run ahead of the player's: a draw of tomorrow is taken, not later.
TEST(UpdateDraws, ADrawOfTomorrowIsTakenOneOfTheDayAfterIsNot) {
  // The fifth draw's date; passing last - 1 as today makes that draw fall on tomorrow.
  const double last = kwtest::RealDraws()[4].datum;  // 12.03.2004
  EXPECT_TRUE(UpdateDraws({}, HistoryBytes(5), last - 1));
  // With today two days earlier, the draw falls on the day after tomorrow, and the whole download
  // is refused.
  EXPECT_FALSE(UpdateDraws({}, HistoryBytes(5), last - 2));
}

TEST(UpdateDraws, AppendsOnlyTheDrawsAfterTheLocalLastOne) {
  const auto& real = kwtest::RealDraws();
  struct Case {
    std::size_t local, server, appended;
  };
  // Each case gives local count, served count and appended count. With 3 local and 5 served, draws
  // 4 and 5 are appended. A server with fewer draws than the local copy appends nothing and does
  // not fail.
  for (const Case c : {Case{3, 5, 2}, Case{0, 5, 5}, Case{5, 5, 0}, Case{5, 3, 0}}) {
    const auto update = UpdateDraws(kwtest::FirstRecords(real, c.local), HistoryBytes(c.server), kToday);
    ASSERT_TRUE(update) << update.error().message;
    EXPECT_EQ(update->appended.size(), c.appended) << c.local << " local, " << c.server << " on the server";
    // The appended draws must be exactly the real draws that follow the local ones, in order.
    for (std::size_t i = 0; i < update->appended.size(); ++i) EXPECT_EQ(update->appended[i], real[c.local + i]);
    EXPECT_EQ(update->differing, 0);
    EXPECT_EQ(update->notice, "");
  }
}

// By index alone a shifted copy would append the local last draw again, or a draw out of order.
TEST(UpdateDraws, ServerCopyThatDoesNotLineUpIsRefused) {
  const auto& real = kwtest::RealDraws();
  const auto local = kwtest::FirstRecords(real, 4);

  // The served copy starts at the second real draw, so its record 1 is from 20.02.2004, while the
  // local one is from 13.02.2004.
  std::vector<TGewZahlen> shifted(real.begin() + 1, real.begin() + 7);
  auto refused = UpdateDraws(local, EncodeRecords(shifted), kToday);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Die heruntergeladene Datei \"GZahlen.emz\" passt nicht zu Ihren Gewinnzahlen: die 1. Ausspielung ist dort "
            "vom 20.02.2004, bei Ihnen vom 13.02.2004.\r\rIch habe nichts übernommen.");

  std::vector<TGewZahlen> gap = kwtest::FirstRecords(real, 7);
  // Dropping the third draw keeps the first two aligned, so the mismatch shows at position 3
  // (05.03 against 27.02).
  gap.erase(gap.begin() + 2);
  refused = UpdateDraws(local, EncodeRecords(gap), kToday);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("die 3. Ausspielung ist dort vom 05.03.2004, bei Ihnen vom 27.02.2004."),
            std::string::npos);
}

TEST(UpdateDraws, DifferingOldDrawStaysLocalAndItsDateIsNamed) {
  const auto& real = kwtest::RealDraws();
  const auto local = kwtest::FirstRecords(real, 4);
  auto server = kwtest::FirstRecords(real, 6);
  // Changes a draw that both copies hold. The local numbers stay, the draw counts as differing,
  // and the notice names its date.
  server[1].GZ[0] = 8;  // 20.02.2004: 7 13 39 47 50 on the real history
  // The same numbers in another order are the same draw.
  std::swap(server[2].GZ[0], server[2].GZ[4]);
  std::swap(server[2].SZ[0], server[2].SZ[1]);

  auto update = UpdateDraws(local, EncodeRecords(server), kToday);
  ASSERT_TRUE(update) << update.error().message;
  EXPECT_EQ(update->appended, std::vector<TGewZahlen>(real.begin() + 4, real.begin() + 6));
  EXPECT_EQ(update->differing, 1);
  EXPECT_EQ(update->notice,
            "Die Ausspielung vom 20.02.2004 steht auf dem Server mit anderen Zahlen als bei Ihnen (auf dem Server 8 13 "
            "39 47 50 + 2 5, bei Ihnen 7 13 39 47 50 + 2 5). Ihre Zahlen bleiben unverändert.");

  // A second differing old draw switches the notice to the counted form, which names only the
  // first date.
  server[3].SZ[1] = 8;  // 05.03.2004 has the stars 1 and 5; 8 is a star of that day too
  update = UpdateDraws(local, EncodeRecords(server), kToday);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->differing, 2);
  EXPECT_TRUE(StartsWith(update->notice, "2 Ausspielungen stehen auf dem Server mit anderen Zahlen als bei Ihnen, die "
                                         "erste ist die vom 20.02.2004 (auf dem Server 8 13"))
      << update->notice;
}

TEST(UpdateDraws, UnsavedNewDrawBlocksTheUpdate) {
  auto local = kwtest::FirstRecords(kwtest::RealDraws(), 3);
  // A record with only its date set, placed after the saved draws, blocks the update instead of
  // being replaced by the served draw.
  TGewZahlen pending;
  pending.datum = EncodeDate(2004, 3, 5);
  local.push_back(pending);
  const auto refused = UpdateDraws(local, HistoryBytes(6), kToday);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(StartsWith(refused.error().message, "Die neue Ausspielung ist noch nicht vollständig gespeichert."));
}

// Every class is set to restCents, then class 1 (q[0]) is set to firstCents.
TQuoten Quota(double day, std::int64_t firstCents, std::int64_t restCents = 1000) {
  TQuoten q;
  q.datum = day;
  q.q.fill(restCents);
  q.q[0] = firstCents;
  return q;
}

TEST(UpdateQuotas, MergedByDateServerAmountsWinMissingOnesKeepTheLocal) {
  const auto& real = kwtest::RealDraws();
  const auto draws = kwtest::FirstRecords(real, 4);
  const double d0 = draws[0].datum, d1 = draws[1].datum, d2 = draws[2].datum, d3 = draws[3].datum;
  const double ahead = d3 + 4;  // a draw day typed in ahead of the history
  std::vector<TQuoten> local = {Quota(d0, 10000), Quota(d1, 20000), Quota(d2, 30000), Quota(ahead, 90000)};
  // The server lacks the first draw (a copy shifted by one), knows class 1 of d1 better, lacks
  // class 1 of d2, has the newest draw d3, the day kept ahead and a draw the history lacks.
  std::vector<TQuoten> server = {Quota(d1, 25000, 2000), Quota(d2, kUnknownCents, 3000), Quota(d3, 40000, 4000),
                                 Quota(ahead, 800, 800), Quota(ahead + 3, 700, 700)};

  // A mirror may still serve the old float layout: the same amounts come in.
  for (const Bytes& served : {EncodeQuotaFile(server), EncodeFloatQuotaFile(server)}) {
    // Both encodings of the same server amounts must produce the same merge.
    const auto update = UpdateQuotas(draws, local, served);
    ASSERT_TRUE(update) << update.error().message;
    // There are five records: d0 to d3 from the history plus the local day ahead. The served ahead
    // + 3 is not kept.
    ASSERT_EQ(update->merged.size(), 5u);
    EXPECT_EQ(update->merged[0], local[0]);
    EXPECT_EQ(update->merged[1].datum, d1);
    // Server amounts replace local ones class by class, so 25000 and 2000 come from the server.
    EXPECT_EQ(update->merged[1].q[0], 25000);
    EXPECT_EQ(update->merged[1].q[5], 2000);
    // kUnknownCents on the server keeps the local 30000 for class 1, while class 2 takes the
    // server's 3000.
    EXPECT_EQ(update->merged[2].q[0], 30000) << "a missing server amount keeps the local one";
    EXPECT_EQ(update->merged[2].q[1], 3000);
    // d3 exists only on the server, so its record is taken whole.
    EXPECT_EQ(update->merged[3], server[2]);
    // The local record for the day ahead is replaced by the server's amounts for the same date.
    EXPECT_EQ(update->merged[4], server[3]);
    EXPECT_TRUE(update->changed);
    // Four of the five served records are taken here: d1, d2, d3 and the day ahead. ahead + 3 is
    // left out.
    EXPECT_EQ(update->taken, 4);

    // The same download again changes nothing.
    const auto again = UpdateQuotas(draws, update->merged, served);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->changed);
    EXPECT_EQ(again->merged, update->merged);
  }
}

TEST(UpdateQuotas, DrawsWithoutAnyAmountGetMissingRecords) {
  const auto draws = kwtest::FirstRecords(kwtest::RealDraws(), 3);
  // Only the second draw has served amounts, so the first and third get records with every class
  // unknown.
  const auto update = UpdateQuotas(draws, {}, EncodeQuotaFile(std::vector<TQuoten>{Quota(draws[1].datum, 500)}));
  ASSERT_TRUE(update);
  ASSERT_EQ(update->merged.size(), 3u);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(update->merged[i].datum, draws[i].datum);
    for (std::int64_t a : update->merged[i].q) EXPECT_EQ(a, kUnknownCents);
  }
}

// The float at class k of record i of an old-layout file.
void PutFloat(Bytes& bytes, std::size_t record, int k, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (std::size_t b = 0; b < 4; ++b)
    bytes[record * 64 + 8 + 4 * static_cast<std::size_t>(k - 1) + b] = static_cast<std::uint8_t>(bits >> (8 * b));
}

TEST(UpdateQuotas, DamagedQuotaFilesAreRefusedWhole) {
  const auto draws = kwtest::FirstRecords(kwtest::RealDraws(), 3);
  const std::vector<TQuoten> good = kwtest::FirstRecords(kwtest::RealQuotas(), 3);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* problem;
  };
  const Case cases[] = {
      {"partial record", [](Bytes& b) { b.pop_back(); },
       "Sie endet mit einem unvollständigen Datensatz (191 Bytes sind kein Vielfaches von 64)."},
      {"negative amount", [](Bytes& b) { PutFloat(b, 1, 5, -5.0f); },
       "Datensatz 2 vom 20.02.2004 enthält für Gewinnklasse 5 keinen gültigen Betrag."},
      {"amount not a number", [](Bytes& b) { PutFloat(b, 2, 12, std::nanf("")); },
       "Datensatz 3 vom 27.02.2004 enthält für Gewinnklasse 12 keinen gültigen Betrag."},
      {"amount beyond any jackpot", [](Bytes& b) { PutFloat(b, 0, 1, 5.0e9f); },
       "Datensatz 1 vom 13.02.2004 enthält für Gewinnklasse 1 keinen gültigen Betrag."},
      {"dates descending",
       [](Bytes& b) {
         // Swapping the 8 date bytes of records 2 and 3 makes record 3 dated before record 2.
         for (std::size_t i = 0; i < 8; ++i) std::swap(b[64 + i], b[128 + i]);
       },
       "Datensatz 3 vom 20.02.2004 ist nicht später datiert als der Datensatz davor (vom 27.02.2004)."},
  };
  for (const Case& c : cases) {
    // The damage is applied to the old float layout. The cent layout is checked separately below.
    Bytes bytes = EncodeFloatQuotaFile(good);
    c.damage(bytes);
    const auto refused = UpdateQuotas(draws, good, bytes);
    ASSERT_FALSE(refused) << c.name;
    EXPECT_EQ(refused.error().message, std::string("Die heruntergeladene Datei \"EMQuoten.emq\" ist beschädigt: ") +
                                           c.problem + "\r\rIch habe nichts übernommen.")
        << c.name;
  }
  // In the cent layout, too.
  auto cents = good;
  // q[4] is class 5 of record 2, which is what the expected message names.
  cents[1].q[4] = -500;
  const auto refused = UpdateQuotas(draws, good, EncodeQuotaFile(cents));
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("Datensatz 2 vom 20.02.2004 enthält für Gewinnklasse 5"), std::string::npos);
}

}  // namespace
}  // namespace kw::update
