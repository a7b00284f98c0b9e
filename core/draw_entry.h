#pragma once
// The numbers of a draw as the player marks them on the main window's 50 + 12 buttons, and which
// draw the marked numbers are saved to. No windows: the main window shows and asks, this decides.
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace kw {

class DrawMarks {
 public:
  enum class Toggle { Marked, Unmarked, Full, OutOfRange };
  // Marks or unmarks; a sixth number or third star is refused (Full) and changes nothing.
  Toggle toggleMain(int n);
  Toggle toggleStar(int s);
  bool hasMain(int n) const;
  bool hasStar(int s) const;
  int mainCount() const { return static_cast<int>(main_.count()); }
  int starCount() const { return static_cast<int>(stars_.count()); }
  void clearMain() { main_.reset(); }
  void clearStars() { stars_.reset(); }
  // Five numbers and two stars.
  bool complete() const;
  // The marked numbers, ascending, as the draw of `date`.
  TGewZahlen draw(double date) const;

 private:
  std::bitset<51> main_;
  std::bitset<13> stars_;
};

inline constexpr const char* kFiveNumbersMarkedMessage =
    "Sie haben bereits fünf Zahlen gewählt!\r\rFür eine Änderung der Auswahl demarkieren Sie bitte zunächst eine der "
    "gewählten Zahlen.";
inline constexpr const char* kTwoStarsMarkedMessage =
    "Sie haben bereits zwei Zahlen gewählt!\r\rFür eine Änderung der Auswahl demarkieren Sie bitte zunächst eine der "
    "gewählten Zahlen.";

// The latest draw day on or before `day` (Tuesdays and Fridays; Fridays only before 10.05.2011):
// what the first draw of an empty history is dated by default.
double LatestDrawDayOnOrBefore(double day);

// The draw the marked numbers go to: `chosen` is the position in the date list, which holds the
// stored draws and, when `pendingDate` is set, the new draw after them. Refused with the message
// to show when the numbers are incomplete, nothing is chosen, or an older draw is chosen while the
// new one still waits for its numbers. Returns the draw to store, at its index.
struct DrawToStore {
  std::size_t index = 0;
  TGewZahlen draw;
};
Result<DrawToStore> ChooseDrawToStore(const DrawMarks& marks, const std::vector<TGewZahlen>& draws,
                                      std::optional<double> pendingDate, int chosen);

}  // namespace kw
