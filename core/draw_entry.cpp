/*
 * Keeps the marked main numbers and stars as bitsets indexed by the number itself, builds a draw
 * record from them, and picks the list position the marks are saved to. ChooseDrawToStore refuses
 * marks that DrawMarks::complete rejects before building the record with DrawMarks::draw.
 */
#include "core/draw_entry.h"

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/game_rules.h"

namespace kw {

namespace {
// Bit n stands for number n and bit 0 stays unused. Once limit bits are set, marking is refused as
// Full without change, while unmarking always succeeds.
DrawMarks::Toggle Flip(auto& set, int n, int max, std::size_t limit) {
  if (n < 1 || n > max) return DrawMarks::Toggle::OutOfRange;
  const auto bit = static_cast<std::size_t>(n);
  if (set.test(bit)) {
    set.reset(bit);
    return DrawMarks::Toggle::Unmarked;
  }
  if (set.count() >= limit) return DrawMarks::Toggle::Full;
  set.set(bit);
  return DrawMarks::Toggle::Marked;
}

// Scanning bits upward yields the numbers ascending; entries of out beyond the number of set bits
// keep their previous values.
template <std::size_t N, std::size_t M>
void Fill(const std::bitset<M>& set, std::array<std::uint8_t, N>& out) {
  std::size_t i = 0;
  for (std::size_t n = 1; n < M && i < N; ++n)
    if (set.test(n)) out[i++] = static_cast<std::uint8_t>(n);
}
}  // namespace

DrawMarks::Toggle DrawMarks::toggleMain(int n) { return Flip(main_, n, kMaxMain, kMainCount); }
DrawMarks::Toggle DrawMarks::toggleStar(int s) { return Flip(stars_, s, kMaxStar, kStarCount); }
bool DrawMarks::hasMain(int n) const { return n >= 1 && n <= kMaxMain && main_.test(static_cast<std::size_t>(n)); }
bool DrawMarks::hasStar(int s) const { return s >= 1 && s <= kMaxStar && stars_.test(static_cast<std::size_t>(s)); }
bool DrawMarks::complete() const { return mainCount() == kMainCount && starCount() == kStarCount; }

TGewZahlen DrawMarks::draw(double date) const {
  TGewZahlen d;
  d.datum = date;
  Fill(main_, d.GZ);
  Fill(stars_, d.SZ);
  return d;
}

double LatestDrawDayOnOrBefore(double day) {
  while (!IsDrawWeekday(day)) day -= 1;
  return day;
}

Result<DrawToStore> ChooseDrawToStore(const DrawMarks& marks, const std::vector<TGewZahlen>& draws,
                                      std::optional<double> pendingDate, int chosen) {
  if (!marks.complete())
    return Refused("Bitte komplettieren Sie zunächst Ihre Angaben. Sie müssen 5 Gewinnzahlen und 2 Sternzahlen "
                   "wählen.\r\rIch breche erst einmal ab.");
  const int count = static_cast<int>(draws.size());
  // Positions run 0..count with a pending date, else 0..count-1; e.g. three stored draws and a
  // pending date allow 0 to 3, where 3 is the new draw.
  const int last = pendingDate ? count : count - 1;
  if (last < 0) return Refused(kNoDrawsMessage);
  if (chosen < 0 || chosen > last)
    return Refused("Bitte wählen Sie zuerst unter \"Datum\" die Ausspielung, deren Zahlen Sie speichern möchten, oder "
                   "legen Sie mit \"Neue Zahlen\" eine neue an.\r\rIch breche erst einmal ab.");
  const bool appending = pendingDate && chosen == count;
  // Saving an older draw first would leave the new draw without its numbers.
  if (pendingDate && !appending)
    return Refused("Bitte speichern Sie zuerst die Zahlen der neuen Ausspielung vom " + DateText(*pendingDate) +
                   ".\r\rIch breche erst einmal ab.");
  const std::size_t index = static_cast<std::size_t>(chosen);
  return DrawToStore{index, marks.draw(appending ? *pendingDate : draws[index].datum)};
}

}  // namespace kw
