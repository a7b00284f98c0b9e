#pragma once
// The game's rules by date: the three eras with their stars and prize classes, hit sets and the
// class tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/records.h"

namespace kw {

inline constexpr int kMainCount = 5;    // main numbers per row
inline constexpr int kStarCount = 2;    // stars per row
inline constexpr int kMaxMain = 50;
inline constexpr int kMaxStar = 12;     // the most stars any era had
inline constexpr int kClassCount = 13;  // the most prize classes any era had

// The game changed twice. Up to Friday 06.05.2011: 9 stars, 12 classes, draws on Fridays.
// From Tuesday 10.05.2011: 11 stars, 13 classes, draws on Tuesdays and Fridays. After Sunday
// 25.09.2016: 12 stars, classes 6 and 7 swapped.
enum class Era { Early, Middle, Current };
inline constexpr double kLastEarlyDay = 40669.0;
inline constexpr double kRuleChangeDay = 42638.0;

Era EraOf(double date);
// 9, 11 or 12.
int MaxStarOn(double date);
// 12 before 10.05.2011, else 13.
int ClassCountOn(double date);
// Fridays, and Tuesdays from 10.05.2011 on.
bool IsDrawWeekday(double date);

TSM RowToSets(const TSchein& row);
TSM RowToSets(const TGewZahlen& draw);
// The hit sets of the draws a .. a + n, in draw order.
std::vector<TSM> BuildPeriodSets(const std::vector<TGewZahlen>& draws, int a, int n);
int CountBits(const std::uint8_t* bytes, std::size_t length);
// 1..13, or 0 for no win in that era.
int PrizeClass(int mainHits, int starHits, Era era);
inline int PrizeClassOn(double date, int mainHits, int starHits) { return PrizeClass(mainHits, starHits, EraOf(date)); }

struct Rgb {
  std::uint8_t r, g, b;
};

// Indexed by prize class 1..13; index 0 is unused so that callers write ClassColors[k].
// The hit texts of an era's classes ("5+2", ...); "" for a class the era did not have.
const std::array<const char*, 14>& ClassHits(Era era);
inline const char* ClassHitsOn(double date, int prizeClass) {
  return ClassHits(EraOf(date))[static_cast<std::size_t>(prizeClass)];
}
// The standard amounts of the two class orders of 2011 and 2016, in cents.
extern const std::array<std::int64_t, 14> DefaultQuotasOld;
extern const std::array<std::int64_t, 14> DefaultQuotasNew;
// What a win of class k on `date` pays where no amount is known: the current standard amount of
// the class, before 10.05.2011 that of the class with the same hits (2+0 won nothing then).
std::int64_t StandardAmountCents(double date, int prizeClass);
// The amount a record of standard amounts holds for class k on `date`: the table of the class
// order of that day, before 10.05.2011 by hits as above; -1 for a class the day did not have.
std::int64_t DefaultQuotaCents(double date, int prizeClass);
extern const std::array<Rgb, 14> ClassColors;
extern const std::array<Rgb, 14> ClassTextColors;

}  // namespace kw
