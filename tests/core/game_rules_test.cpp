/*
 * Tests for the rule functions: which prize class a hit pattern wins in each of the three eras, on
 * which dates the eras and draw weekdays change, which standard amount a class falls back to, how
 * a ticket row becomes bit sets, and a few fixed table values. The first test also checks that the
 * class number and the hit-text table give each other back. The date tests go through EncodeDate,
 * so every day below is a plain date converted by that function.
 */
#include "core/game_rules.h"

#include <gtest/gtest.h>

#include "core/dates.h"

namespace kw {
namespace {

// The class of every hit pattern in the three eras, and the texts that name them.
TEST(PrizeClass, ThreeErasForEveryHitCount) {
  // m main hits, s star hits, then the expected class in the early, middle and current era; 0
  // means the pattern wins nothing.
  struct Case {
    int m, s, early, middle, current;
  };
  const Case cases[] = {
      {5, 2, 1, 1, 1},    {5, 1, 2, 2, 2},    {5, 0, 3, 3, 3},    {4, 2, 4, 4, 4},   {4, 1, 5, 5, 5},
      {4, 0, 6, 6, 7},    {3, 2, 7, 7, 6},    {3, 1, 8, 9, 9},    {2, 2, 9, 8, 8},   {3, 0, 10, 10, 10},
      {1, 2, 11, 11, 11}, {2, 1, 12, 12, 12}, {2, 0, 0, 13, 13},  {1, 1, 0, 0, 0},   {1, 0, 0, 0, 0},
      {0, 2, 0, 0, 0},    {0, 1, 0, 0, 0},    {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string hits = std::to_string(c.m) + "+" + std::to_string(c.s);
    const std::pair<Era, int> eras[] = {{Era::Early, c.early}, {Era::Middle, c.middle}, {Era::Current, c.current}};
    // For every era the class must match, and a winning class must lead back to its own hits. For
    // example, {4, 0, 6, 6, 7} requires ClassHits(Era::Current)[7] to be "4+0".
    for (const auto& [era, klass] : eras) {
      EXPECT_EQ(PrizeClass(c.m, c.s, era), klass) << hits << " era " << static_cast<int>(era);
      if (klass > 0) {
        EXPECT_EQ(std::string(ClassHits(era)[static_cast<std::size_t>(klass)]), hits);
      }
    }
  }
  // Only twelve classes exist in the early era, so its thirteenth slot holds an empty text.
  EXPECT_EQ(std::string(ClassHits(Era::Early)[13]), "");
}

TEST(Eras, ChangeAfter6May2011And25September2016) {
  struct Case {
    int y, m, d;
    Era era;
    int maxStar, classes;
    bool drawDay;
  };
  // Each case sits next to one of the two rule changes, so the dates on either side of 06.05.2011
  // and 25.09.2016 must each fall in their own era.
  const Case cases[] = {
      {2004, 2, 13, Era::Early, 9, 12, true},      // the first draw, a Friday
      {2008, 2, 12, Era::Early, 9, 12, false},     // a Tuesday before 2011
      {2011, 5, 6, Era::Early, 9, 12, true},       // the last draw of the early era
      {2011, 5, 10, Era::Middle, 11, 13, true},    // the first Tuesday draw
      {2016, 9, 23, Era::Middle, 11, 13, true},
      {2016, 9, 25, Era::Middle, 11, 13, false},   // the day the rule changed, a Sunday
      {2016, 9, 27, Era::Current, 12, 13, true},
      {2026, 8, 8, Era::Current, 12, 13, false},   // a Saturday
  };
  for (const Case& c : cases) {
    const double day = EncodeDate(c.y, c.m, c.d);
    SCOPED_TRACE(DateText(day));
    EXPECT_EQ(EraOf(day), c.era);
    EXPECT_EQ(MaxStarOn(day), c.maxStar);
    EXPECT_EQ(ClassCountOn(day), c.classes);
    EXPECT_EQ(IsDrawWeekday(day), c.drawDay);
  }
  EXPECT_EQ(EncodeDate(2011, 5, 6), kLastEarlyDay);
  EXPECT_EQ(EncodeDate(2016, 9, 25), kRuleChangeDay);
}

// A class without a known amount pays the standard amount of its hits; 2+0 paid nothing before
// 10.05.2011.
TEST(StandardAmounts, FollowTheHitsOfTheClass) {
  const double early = EncodeDate(2008, 2, 8), middle = EncodeDate(2015, 3, 6), current = EncodeDate(2024, 3, 15);
  // In the early era a class is looked up by its hits in the current table, so early class 8 (3+1)
  // takes index 9 there.
  EXPECT_EQ(StandardAmountCents(early, 8), DefaultQuotasNew[9]);   // 3+1
  EXPECT_EQ(StandardAmountCents(early, 9), DefaultQuotasNew[8]);   // 2+2
  EXPECT_EQ(StandardAmountCents(early, 6), DefaultQuotasNew[7]);   // 4+0
  // Class 13 did not exist in the early era: its standard amount is 0, while DefaultQuotaCents
  // gives kUnknownCents for it below.
  EXPECT_EQ(StandardAmountCents(early, 13), 0);
  for (int k = 1; k <= 13; ++k) {
    EXPECT_EQ(StandardAmountCents(middle, k), DefaultQuotasNew[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(StandardAmountCents(current, k), DefaultQuotasNew[static_cast<std::size_t>(k)]) << k;
    // In the middle era a record's default amount comes from the old table, while the fallback
    // standard amount already comes from the new one.
    EXPECT_EQ(DefaultQuotaCents(middle, k), DefaultQuotasOld[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(DefaultQuotaCents(current, k), DefaultQuotasNew[static_cast<std::size_t>(k)]) << k;
  }
  EXPECT_EQ(DefaultQuotaCents(early, 8), DefaultQuotasNew[9]);
  EXPECT_EQ(DefaultQuotaCents(early, 13), kUnknownCents);
}

TEST(HitSets, RowToSetsSetsTheDocumentedBits) {
  TSchein row;
  row.GZ = {1, 2, 3, 4, 50};
  row.SZ = {1, 12};
  // Number n sets bit n % 8 of byte n / 8. Numbers 1 to 4 give 0b00011110 in byte 0, and 50 gives
  // bit 2 of byte 6.
  const TSM sets = RowToSets(row);
  EXPECT_EQ(sets.GZ[0], 0b00011110);
  EXPECT_EQ(sets.GZ[6], 0b00000100);
  EXPECT_EQ(CountBits(sets.GZ.data(), 32), 5);
  EXPECT_EQ(CountBits(sets.SZ.data(), 32), 2);
  const TSM zero{};
  EXPECT_EQ(CountBits(zero.GZ.data(), 32), 0);
  std::uint8_t all[3] = {0xFF, 0x0F, 0x81};
  // 0xFF has 8 set bits, 0x0F has 4 and 0x81 has 2, which makes 14.
  EXPECT_EQ(CountBits(all, 3), 14);
}

// The amount tables hold cents and are indexed by class from 1. The colour tables are indexed by
// class as well.
TEST(ClassTables, DefaultsAreTheTablesCents) {
  EXPECT_EQ(DefaultQuotasOld[2], 31075147);
  EXPECT_EQ(DefaultQuotasNew[1], 4922303200);
  EXPECT_EQ(DefaultQuotasNew[13], 436);
  EXPECT_EQ(ClassColors[1].r, 0xFE);
  EXPECT_EQ(ClassTextColors[5].r, 0xFF);  // class 5: white text on royal blue
  EXPECT_EQ(ClassTextColors[7].r, 0x00);
}

}  // namespace
}  // namespace kw
