/*
 * Maps a draw date to one of three eras and answers every era-dependent rule from fixed tables:
 * the largest star, the number of classes, the draw weekdays, the prize class of a pair of hits
 * with its hit text, and the standard amounts in cents. PrizeClass searches the era's class table
 * for the pair of hits. StandardAmountCents and DefaultQuotaCents translate an early class through
 * its hits into the current class before they index an amount table. Rows and draws become two
 * 32-byte bit sets, one for main numbers and one for stars, and CountBits counts the set bits of
 * such bytes.
 */
#include "core/game_rules.h"

#include "core/dates.h"

namespace kw {

namespace {
// Number n goes to byte n / 8, bit n % 8. For example, 13 sets bit 5 of byte 1. With 32 bytes
// every uint8_t value has a bit, so no n can index past the array.
void SetBit(std::array<std::uint8_t, 32>& set, std::uint8_t n) {
  set[n / 8] = static_cast<std::uint8_t>(set[n / 8] | (1u << (n % 8)));
}

// Serves both TSchein and TGewZahlen, which only need GZ and SZ. Main numbers and stars go into
// separate sets, so main number 7 and star 7 never share a bit.
template <class Row>
TSM ToSets(const Row& row) {
  TSM sets;
  for (std::uint8_t n : row.GZ) SetBit(sets.GZ, n);
  for (std::uint8_t s : row.SZ) SetBit(sets.SZ, s);
  return sets;
}

// CountBits adds the entries for a byte's low and high nibble. For 0x35 that is entry 5 plus entry
// 3, 2 + 2 = 4.
constexpr std::array<std::uint8_t, 16> kNibbleBits = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The -1 defaults mark a class an era lacked. No real hit count is negative, so PrizeClass can
// never match such an entry.
struct Hits {
  int main = -1;
  int stars = -1;
};
using ClassTable = std::array<Hits, 14>;
// The hits of every class, per era; {-1, -1} for a class the era did not have.
constexpr ClassTable kEarlyClasses = {{{},
                                       {5, 2}, {5, 1}, {5, 0}, {4, 2}, {4, 1}, {4, 0},
                                       {3, 2}, {3, 1}, {2, 2}, {3, 0}, {1, 2}, {2, 1}, {}}};
// Compared with the early table, classes 8 and 9 trade places (2+2 and 3+1), and class 13 (2+0) is
// added.
constexpr ClassTable kMiddleClasses = {{{},
                                        {5, 2}, {5, 1}, {5, 0}, {4, 2}, {4, 1}, {4, 0},
                                        {3, 2}, {2, 2}, {3, 1}, {3, 0}, {1, 2}, {2, 1}, {2, 0}}};
// Compared with the middle table, only classes 6 and 7 trade places (3+2 and 4+0).
constexpr ClassTable kCurrentClasses = {{{},
                                         {5, 2}, {5, 1}, {5, 0}, {4, 2}, {4, 1}, {3, 2},
                                         {4, 0}, {2, 2}, {3, 1}, {3, 0}, {1, 2}, {2, 1}, {2, 0}}};

// The Current case breaks out of the switch to the final return, so every path returns a table,
// including an out-of-range enum value.
const ClassTable& ClassesOf(Era era) {
  switch (era) {
    case Era::Early: return kEarlyClasses;
    case Era::Middle: return kMiddleClasses;
    case Era::Current: break;
  }
  return kCurrentClasses;
}

// These texts must stay index for index in step with the class tables above, since callers show
// them by class number.
const std::array<const char*, 14> kHitsEarly = {"",    "5+2", "5+1", "5+0", "4+2", "4+1", "4+0",
                                                "3+2", "3+1", "2+2", "3+0", "1+2", "2+1", ""};
const std::array<const char*, 14> kHitsMiddle = {"",    "5+2", "5+1", "5+0", "4+2", "4+1", "4+0",
                                                 "3+2", "2+2", "3+1", "3+0", "1+2", "2+1", "2+0"};
const std::array<const char*, 14> kHitsCurrent = {"",    "5+2", "5+1", "5+0", "4+2", "4+1", "3+2",
                                                  "4+0", "2+2", "3+1", "3+0", "1+2", "2+1", "2+0"};

// Guards every index into the 14-entry arrays: 0 and anything above 13 are refused.
bool ValidClass(int k) { return k >= 1 && k <= kClassCount; }

// The current class of an early class's hits; 0 where there is none.
int CurrentClassOfEarly(int k) {
  // Expects k in 0..13, which callers ensure through ValidClass. Early class 8 is 3+1, the current
  // class 9. Early class 13 is empty and gives 0.
  const Hits h = kEarlyClasses[static_cast<std::size_t>(k)];
  return h.main < 0 ? 0 : PrizeClass(h.main, h.stars, Era::Current);
}
}  // namespace

// Both bounds are inclusive: a date equal to kRuleChangeDay is still Middle.
Era EraOf(double date) {
  if (date <= kLastEarlyDay) return Era::Early;
  if (date <= kRuleChangeDay) return Era::Middle;
  return Era::Current;
}

int MaxStarOn(double date) {
  switch (EraOf(date)) {
    case Era::Early: return 9;
    case Era::Middle: return 11;
    case Era::Current: break;
  }
  return kMaxStar;
}

int ClassCountOn(double date) { return EraOf(date) == Era::Early ? 12 : kClassCount; }

bool IsDrawWeekday(double date) {
  const int weekday = DayOfWeek(date);
  return weekday == kFriday || (weekday == kTuesday && EraOf(date) != Era::Early);
}

TSM RowToSets(const TSchein& row) { return ToSets(row); }
TSM RowToSets(const TGewZahlen& draw) { return ToSets(draw); }

// Gives n + 1 sets, because both ends are included. at() throws std::out_of_range once a + j
// leaves the vector.
std::vector<TSM> BuildPeriodSets(const std::vector<TGewZahlen>& draws, int a, int n) {
  std::vector<TSM> sets;
  sets.reserve(static_cast<std::size_t>(n + 1));
  for (int j = 0; j <= n; ++j) sets.push_back(RowToSets(draws.at(static_cast<std::size_t>(a + j))));
  return sets;
}

int CountBits(const std::uint8_t* bytes, std::size_t length) {
  int count = 0;
  // Two table lookups per byte instead of eight bit tests.
  for (std::size_t i = 0; i < length; ++i) count += kNibbleBits[bytes[i] & 0x0F] + kNibbleBits[bytes[i] >> 4];
  return count;
}

// A linear search over classes 1..13. The pair (3, 2) gives 6 in the current era but 7 in the
// other two, and (2, 0) gives 0 in the early era.
int PrizeClass(int mainHits, int starHits, Era era) {
  const ClassTable& classes = ClassesOf(era);
  for (int k = 1; k <= kClassCount; ++k)
    if (classes[static_cast<std::size_t>(k)].main == mainHits && classes[static_cast<std::size_t>(k)].stars == starHits)
      return k;
  return 0;
}

const std::array<const char*, 14>& ClassHits(Era era) {
  switch (era) {
    case Era::Early: return kHitsEarly;
    case Era::Middle: return kHitsMiddle;
    case Era::Current: break;
  }
  return kHitsCurrent;
}

// Index 0 is unused. DefaultQuotaCents reads the old table only for middle-era days.
const std::array<std::int64_t, 14> DefaultQuotasOld = {0,      3729017600, 31075147, 5179190, 414335,
                                                       20141,  10071,      5885,     1889,    1439,
                                                       1210,   1017,       803,      411};
const std::array<std::int64_t, 14> DefaultQuotasNew = {0,      4922303200, 36917275, 5469226, 546923,
                                                       23928,  10876,      7596,     2492,    1709,
                                                       1278,   1344,       949,      436};

// Middle and current days both use the new table. An early class 8 (3+1) maps to current class 9
// and pays DefaultQuotasNew[9] = 1709 cents. An early class 13 pays 0.
std::int64_t StandardAmountCents(double date, int prizeClass) {
  if (!ValidClass(prizeClass)) return 0;
  if (EraOf(date) == Era::Early) {
    const int current = CurrentClassOfEarly(prizeClass);
    return current ? DefaultQuotasNew[static_cast<std::size_t>(current)] : 0;
  }
  return DefaultQuotasNew[static_cast<std::size_t>(prizeClass)];
}

// Unlike StandardAmountCents, a middle-era day reads the old table by its own class number (class
// 6 gives 10071), and a missing class gives -1, not 0.
std::int64_t DefaultQuotaCents(double date, int prizeClass) {
  if (!ValidClass(prizeClass)) return -1;
  switch (EraOf(date)) {
    case Era::Early: {
      const int current = CurrentClassOfEarly(prizeClass);
      return current ? DefaultQuotasNew[static_cast<std::size_t>(current)] : -1;
    }
    case Era::Middle: return DefaultQuotasOld[static_cast<std::size_t>(prizeClass)];
    case Era::Current: break;
  }
  return DefaultQuotasNew[static_cast<std::size_t>(prizeClass)];
}

// Index 0 is white and unused, as in the other class arrays.
const std::array<Rgb, 14> ClassColors = {{{0xFF, 0xFF, 0xFF},
                                          {0xFE, 0xBB, 0x36},
                                          {0xFF, 0xD7, 0x00},
                                          {0xFF, 0xFF, 0x00},
                                          {0xEE, 0xE8, 0xAA},
                                          {0x41, 0x69, 0xE1},
                                          {0x64, 0x95, 0xED},
                                          {0xB0, 0xC4, 0xDE},
                                          {0xAD, 0xD8, 0xE6},
                                          {0x22, 0x8B, 0x22},
                                          {0x32, 0xCD, 0x32},
                                          {0x7F, 0xFF, 0x00},
                                          {0xC7, 0xFD, 0x8A},
                                          {0xFF, 0xAE, 0xAE}}};
namespace {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
}  // namespace
// Paired by index with ClassColors: text is white on classes 5, 6 and 9 and black everywhere else.
const std::array<Rgb, 14> ClassTextColors = {kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kWhite,
                                             kBlack, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack};

}  // namespace kw
