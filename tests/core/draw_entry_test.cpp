/*
 * Tests the draw-entry helpers. DrawMarks collects up to five main numbers and two stars and turns
 * them into a draw in ascending order. LatestDrawDayOnOrBefore dates the first draw of an empty
 * history. ChooseDrawToStore takes the marks, the history, an optional pending date for a new draw
 * and the chosen index. It returns either the slot and the draw to store or a refusal message.
 */
#include "core/draw_entry.h"

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/draw_history.h"
#include "support/draws.h"

namespace kw {
namespace {

using Toggle = DrawMarks::Toggle;

TEST(DrawMarks, FiveNumbersAndTwoStarsAtMostAndTheDrawAscending) {
  DrawMarks m;
  // The numbers are marked out of order; draw() sorts them later.
  for (int n : {41, 7, 29, 16, 32}) EXPECT_EQ(m.toggleMain(n), Toggle::Marked) << n;
  EXPECT_EQ(m.toggleMain(50), Toggle::Full);  // a sixth number changes nothing
  EXPECT_FALSE(m.hasMain(50));
  EXPECT_EQ(m.toggleMain(51), Toggle::OutOfRange);
  EXPECT_EQ(m.toggleMain(0), Toggle::OutOfRange);
  EXPECT_EQ(m.toggleStar(9), Toggle::Marked);
  EXPECT_FALSE(m.complete());
  EXPECT_EQ(m.toggleStar(2), Toggle::Marked);
  EXPECT_EQ(m.toggleStar(12), Toggle::Full);
  EXPECT_EQ(m.toggleStar(13), Toggle::OutOfRange);
  ASSERT_TRUE(m.complete());
  // draw() sorts the marks and adds the given date, so 41, 7, 29, 16, 32 become 7, 16, 29, 32, 41.
  EXPECT_EQ(m.draw(EncodeDate(2004, 2, 13)), kwtest::MakeDraw(2004, 2, 13, {7, 16, 29, 32, 41}, {2, 9}));

  EXPECT_EQ(m.toggleMain(7), Toggle::Unmarked);
  EXPECT_EQ(m.mainCount(), 4);
  // Unmarking 7 made room, so 50 is now accepted.
  EXPECT_EQ(m.toggleMain(50), Toggle::Marked);
  // clearStars empties the stars only; the five main numbers stay marked.
  m.clearStars();
  EXPECT_EQ(m.starCount(), 0);
  EXPECT_EQ(m.mainCount(), 5);
}

// The first draw of an empty history is dated on a real draw day: before 10.05.2011 that was a
// Friday only.
TEST(DrawEntry, TheFirstDrawIsDatedOnTheLatestDrawDay) {
  struct Case {
    double today, expected;
  };
  // In 2008 the search from Thursday 06.03 must skip Tuesday 04.03 and land on Friday 29.02,
  // because only Fridays were draw days then.
  const Case cases[] = {
      {EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 11)},  // Monday → Friday
      {EncodeDate(2026, 12, 16), EncodeDate(2026, 12, 15)},  // Wednesday → Tuesday
      {EncodeDate(2026, 12, 11), EncodeDate(2026, 12, 11)},  // a Friday is its own
      {EncodeDate(2008, 3, 6), EncodeDate(2008, 2, 29)},     // Thursday 2008 → Friday, not Tuesday
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(LatestDrawDayOnOrBefore(c.today)), DateText(c.expected));
}

TEST(DrawEntry, TheMarkedNumbersGoToTheChosenDrawOrTheNewOne) {
  const std::vector<TGewZahlen> draws = {kwtest::MakeDraw(2026, 12, 8), kwtest::MakeDraw(2026, 12, 11)};
  DrawMarks complete;
  for (int n : {1, 2, 3, 4, 5}) complete.toggleMain(n);
  for (int s : {1, 2}) complete.toggleStar(s);
  DrawMarks partial;
  partial.toggleMain(1);
  const double pending = EncodeDate(2026, 12, 15);
  struct Case {
    const char* name;
    const DrawMarks& marks;
    std::vector<TGewZahlen> draws;
    std::optional<double> pending;
    int chosen;
    int index;            // -1: refused
    const char* message;  // start of the refusal
  };
  // An index equal to draws.size() is the new draw and is allowed only with a pending date. While
  // a date is pending, choosing an old draw is refused so that the new numbers are saved first.
  const Case cases[] = {
      {"correct an old draw", complete, draws, std::nullopt, 0, 0, ""},
      {"the new draw", complete, draws, pending, 2, 2, ""},
      {"incomplete", partial, draws, std::nullopt, 0, -1, "Bitte komplettieren Sie zunächst Ihre Angaben."},
      {"no history", complete, {}, std::nullopt, 0, -1, kNoDrawsMessage},
      {"nothing chosen", complete, draws, std::nullopt, -1, -1, "Bitte wählen Sie zuerst unter \"Datum\""},
      {"beyond the list", complete, draws, std::nullopt, 2, -1, "Bitte wählen Sie zuerst unter \"Datum\""},
      {"old one while the new waits", complete, draws, pending, 1, -1,
       "Bitte speichern Sie zuerst die Zahlen der neuen Ausspielung vom 15.12.2026."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chosen = ChooseDrawToStore(c.marks, c.draws, c.pending, c.chosen);
    if (c.index < 0) {
      ASSERT_FALSE(chosen);
      // rfind(message, 0) == 0 checks only that the error starts with the expected text.
      EXPECT_EQ(chosen.error().message.rfind(c.message, 0), 0u) << chosen.error().message;
      continue;
    }
    ASSERT_TRUE(chosen) << chosen.error().message;
    EXPECT_EQ(chosen->index, static_cast<std::size_t>(c.index));
    // The expected date is taken from the chosen stored draw, or from the pending date for the new
    // slot.
    const double date = c.index < static_cast<int>(c.draws.size()) ? c.draws[static_cast<std::size_t>(c.index)].datum : *c.pending;
    EXPECT_EQ(chosen->draw, complete.draw(date));
  }
}

}  // namespace
}  // namespace kw
