/*
 * Checks draw records, splits the history file into shown draws and held-back records, and writes
 * both back in file order. DecodeHistory keeps the longest run of complete draws with strictly
 * rising dates and stores every other record's raw bytes together with the number of shown draws
 * in front of it. EncodeHistory uses that count to put each held record back in place. A file that
 * cannot be read marks the DataSet unreadable, which makes SaveDraws and StoreDraw refuse to
 * write. StoreDraw re-reads the file under the folder lock, merges one draw by date, and changes
 * the caller's DataSet only after the write succeeded.
 */
#include "core/draw_history.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/dates.h"
#include "core/file_io.h"
#include "core/folder_lock.h"
#include "core/quota_store.h"
#include "core/game_rules.h"

namespace kw {

namespace {
// Each number must lie in 1..max and differ from every earlier one.
template <std::size_t N>
bool DistinctInRange(const std::array<std::uint8_t, N>& numbers, int max) {
  for (std::size_t i = 0; i < N; ++i) {
    if (numbers[i] < 1 || numbers[i] > max) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (numbers[i] == numbers[j]) return false;
  }
  return true;
}

bool IsPlausibleDate(double d) {
  // 01.01.1900 .. 31.12.9999, whole days.
  return std::isfinite(d) && d >= 2.0 && d <= 2958465.0 && d == std::floor(d);
}
}  // namespace

// Stars are checked against kMaxStar, not against the range of the draw's date; DrawProblem checks
// the date's range.
bool IsCompleteDraw(const TGewZahlen& draw) {
  return DistinctInRange(draw.GZ, kMaxMain) && DistinctInRange(draw.SZ, kMaxStar);
}

// Returns the first problem found, main numbers before stars, or an empty string, so a draw that
// IsCompleteDraw accepts may still be refused here for a star that was not yet in play on its
// date.
std::string DrawProblem(const TGewZahlen& draw) {
  for (std::size_t i = 0; i < draw.GZ.size(); ++i) {
    const int n = draw.GZ[i];
    if (n < 1 || n > kMaxMain) return "\"" + std::to_string(n) + "\" ist keine Gewinnzahl von 1 bis 50.";
    for (std::size_t j = 0; j < i; ++j)
      if (draw.GZ[j] == draw.GZ[i]) return "Die Gewinnzahl " + std::to_string(n) + " kommt zweimal vor.";
  }
  const int maxStar = MaxStarOn(draw.datum);
  for (std::size_t i = 0; i < draw.SZ.size(); ++i) {
    const int s = draw.SZ[i];
    if (s < 1 || s > kMaxStar) return "\"" + std::to_string(s) + "\" ist keine Sternzahl von 1 bis 12.";
    if (s > maxStar)
      return "Am " + DateText(draw.datum) + " gab es nur die Sternzahlen 1 bis " + std::to_string(maxStar) +
             ", die Sternzahl " + std::to_string(s) + " kam erst später dazu.";
    for (std::size_t j = 0; j < i; ++j)
      if (draw.SZ[j] == draw.SZ[i]) return "Die Sternzahl " + std::to_string(s) + " kommt zweimal vor.";
  }
  return {};
}

bool SameDrawNumbers(const TGewZahlen& a, const TGewZahlen& b) {
  auto gzA = a.GZ, gzB = b.GZ;
  auto szA = a.SZ, szB = b.SZ;
  std::sort(gzA.begin(), gzA.end());
  std::sort(gzB.begin(), gzB.end());
  std::sort(szA.begin(), szA.end());
  std::sort(szB.begin(), szB.end());
  return gzA == gzB && szA == szB;
}

std::string DrawNumbersText(const TGewZahlen& draw) {
  std::string text;
  for (std::size_t i = 0; i < draw.GZ.size(); ++i) text += (i ? " " : "") + std::to_string(draw.GZ[i]);
  return text + " + " + std::to_string(draw.SZ[0]) + " " + std::to_string(draw.SZ[1]);
}

std::string DrawDayProblem(double date) {
  if (IsDrawWeekday(date)) return {};
  static constexpr const char* kNames[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"};
  // kNames is indexed by DayOfWeek minus one, so DayOfWeek counts Sunday as 1.
  const std::string day = "Der " + DateText(date) + " ist ein " + kNames[DayOfWeek(date) - 1];
  if (DayOfWeek(date) == kTuesday) return day + "; bis zum 06.05.2011 gab es Ausspielungen nur freitags.";
  return day + "; Ausspielungen gibt es nur dienstags und freitags.";
}

DecodedHistory DecodeHistory(const std::vector<std::uint8_t>& bytes) {
  DecodedHistory result;
  const std::vector<TGewZahlen> records = DecodeDrawRecords(bytes);
  result.recordCount = records.size();
  // These trailing bytes belong neither to draws nor to held, so EncodeHistory no longer writes
  // them.
  result.tornBytes = bytes.size() % TGewZahlen::kSize;
  std::size_t dated = records.size();
  // Every record from the first implausible date on is held, whatever its numbers.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!IsPlausibleDate(records[i].datum)) {
      dated = i;
      result.firstNonDate = static_cast<long long>(i);
      break;
    }

  // The longest run of complete draws with strictly rising dates: one misdated record then
  // hides itself only, not every draw after it. Built from the end, so that of two equally long
  // runs the one with the earlier records wins (a later record that breaks the order is held).
  // tails[k] starts the best run of length k + 1 found so far; tails' dates fall.
  std::vector<std::size_t> tails;
  std::vector<long long> next(dated, -1);
  // Example: dates 10, 20, 5, 30 in records 0..3. Backwards, tails grows to [3], then [3, 2]; 20
  // replaces 5 giving [3, 1] with next[1] = 3; 10 appends giving [3, 1, 0] with next[0] = 1. The
  // chain 0, 1, 3 shows 10, 20, 30 and holds record 2.
  for (std::size_t i = dated; i-- > 0;) {
    if (!IsCompleteDraw(records[i])) continue;
    const double date = records[i].datum;
    // pos is the first tail dated on or before this record; every tail in front of it is later, so
    // the record can lead the run at pos - 1. Replacing *pos prefers the earlier record on equal
    // dates.
    const auto pos = std::lower_bound(tails.begin(), tails.end(), date,
                                      [&](std::size_t t, double d) { return records[t].datum > d; });
    if (pos != tails.begin()) next[i] = static_cast<long long>(*(pos - 1));
    if (pos == tails.end())
      tails.push_back(i);
    else
      *pos = i;
  }
  std::vector<bool> shown(records.size(), false);
  for (long long i = tails.empty() ? -1 : static_cast<long long>(tails.back()); i >= 0;
       i = next[static_cast<std::size_t>(i)])
    shown[static_cast<std::size_t>(i)] = true;

  // Records are visited in file order, so held ends up ascending in before.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (shown[i]) {
      result.draws.push_back(records[i]);
      continue;
    }
    HeldDrawRecord held;
    // Counts shown draws in front, e.g. 2 for the record dated 5 in the example above.
    held.before = result.draws.size();
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * TGewZahlen::kSize), TGewZahlen::kSize,
                held.bytes.begin());
    result.held.push_back(held);
    // heldNumbers are 1-based and only cover records before the first implausible date; badRecord
    // is the 0-based index of the first held record.
    if (i < dated) result.heldNumbers.push_back(i + 1);
    if (result.badRecord < 0) result.badRecord = static_cast<long long>(i);
  }
  return result;
}

std::vector<std::uint8_t> EncodeHistory(const std::vector<TGewZahlen>& draws, const std::vector<HeldDrawRecord>& held) {
  std::vector<std::uint8_t> out;
  out.reserve((draws.size() + held.size()) * TGewZahlen::kSize);
  std::size_t h = 0;
  // k runs one past the last draw so held records behind every draw are written too.
  for (std::size_t k = 0; k <= draws.size(); ++k) {
    // Held records stay in front of the draw that followed them; those behind the last draw
    // stay in front of draws appended later.
    while (h < held.size() && (held[h].before <= k || k == draws.size())) {
      out.insert(out.end(), held[h].bytes.begin(), held[h].bytes.end());
      ++h;
    }
    if (k < draws.size()) AppendRecord(out, draws[k]);
  }
  return out;
}

namespace {
// Lists at most ten numbers, e.g. "3, 7 und 9"; twelve numbers give the first ten joined by
// commas, then " und 2 weitere".
std::string NumberList(const std::vector<std::size_t>& numbers) {
  constexpr std::size_t kShown = 10;
  std::string text;
  const std::size_t shown = std::min(numbers.size(), kShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += i + 1 == shown && numbers.size() <= kShown ? " und " : ", ";
    text += std::to_string(numbers[i]);
  }
  if (numbers.size() > kShown) text += " und " + std::to_string(numbers.size() - kShown) + " weitere";
  return text;
}

std::string DamageMessage(const DecodedHistory& h, std::size_t shown) {
  std::string text = "Die Datei \"" + std::string(kDrawsFileName) + "\" ist beschädigt.\r\r";
  std::vector<std::string> findings;
  if (h.heldNumbers.size() == 1)
    findings.push_back("Datensatz " + NumberList(h.heldNumbers) +
                       " enthält ungültige Zahlen oder ein Datum außer der Reihe.");
  else if (!h.heldNumbers.empty())
    findings.push_back("Die Datensätze " + NumberList(h.heldNumbers) +
                       " enthalten ungültige Zahlen oder ein Datum außer der Reihe.");
  if (h.firstNonDate >= 0)
    findings.push_back("Ab Datensatz " + std::to_string(h.firstNonDate + 1) + " von " +
                       std::to_string(h.recordCount) + " steht kein gültiges Datum mehr.");
  if (h.tornBytes > 0)
    findings.push_back("Am Ende stehen " + std::to_string(h.tornBytes) +
                       " Bytes, die keinen ganzen Datensatz bilden; sie werden nicht mehr mitgespeichert.");
  for (std::size_t i = 0; i < findings.size(); ++i) text += (i ? " " : "") + findings[i];
  text += "\r\rIch habe " + std::to_string(shown) + " Ausspielungen eingelesen.";
  if (!h.held.empty())
    text += " Die übrigen " + std::to_string(h.held.size()) +
            " Datensätze zeige ich nicht an und werte sie nicht aus; beim Speichern bleiben sie erhalten.";
  return text;
}

Result<void> ReadHistoryFile(DataSet& state, bool keepCopy) {
  // Clearing first means a missing file yields an empty history and success.
  state.Draws.clear();
  state.HeldDraws.clear();
  state.HistoryUnreadable = false;
  const std::string path = state.dataFile(kDrawsFileName);
  if (NoFileAt(path)) return {};
  auto bytes = ReadWholeFile(path, kMaxDrawsFileBytes);
  if (!bytes) {
    // This flag makes SaveDraws and StoreDraw refuse, so an unreadable file is never overwritten
    // by an empty history.
    state.HistoryUnreadable = true;
    return bytes.error();
  }
  DecodedHistory history = DecodeHistory(*bytes);
  state.Draws = std::move(history.draws);
  state.HeldDraws = history.held;
  // A damaged file still fills Draws and HeldDraws; the returned error only carries the message to
  // show.
  if (!history.damaged()) return {};
  std::string message = DamageMessage(history, state.Draws.size());
  if (keepCopy) {
    // After a save the held records are still in the file, so the same damage comes back at
    // every start: a copy that holds those very records already serves.
    const auto sameDamage = [&](const std::vector<std::uint8_t>& kept) {
      const DecodedHistory earlier = DecodeHistory(kept);
      return earlier.held.size() == history.held.size() &&
             std::equal(earlier.held.begin(), earlier.held.end(), history.held.begin(),
                        [](const HeldDrawRecord& a, const HeldDrawRecord& b) { return a.bytes == b.bytes; });
    };
    std::function<bool(const std::vector<std::uint8_t>&)> alreadyKept;
    // sameDamage is passed only without torn bytes: the next save drops torn bytes, so that damage
    // does not come back in the same form.
    if (history.tornBytes == 0) alreadyKept = sameDamage;
    if (auto copy = KeepNumberedCopy(path, ".defekt", *bytes, alreadyKept); copy)
      message += " Die vollständige Datei ist als \"" + FileNameOf(*copy) + "\" gesichert.";
    else
      message += "\r\r" + copy.error().message;
  }
  return IoError(message);
}
}  // namespace

// Only loading keeps a numbered ".defekt" copy; ReadDraws, used by StoreDraw, reads without one.
Result<void> LoadDraws(DataSet& state) { return ReadHistoryFile(state, true); }

Result<void> ReadDraws(DataSet& state) { return ReadHistoryFile(state, false); }

Result<void> SaveDraws(const DataSet& data) {
  if (data.HistoryUnreadable) return IoError(kHistoryUnreadableAtStartMessage);
  auto lock = FolderLock::Acquire(data.DataDir);
  if (!lock) return lock.error();
  return WriteFileAtomically(data.dataFile(kDrawsFileName), EncodeHistory(data.Draws, data.HeldDraws));
}

Result<void> StoreDraw(DataSet& data, std::size_t index, const TGewZahlen& draw) {
  if (!IsCompleteDraw(draw))
    return Refused("Bitte komplettieren Sie zunächst Ihre Angaben. Sie müssen 5 Gewinnzahlen und 2 Sternzahlen "
                   "wählen.\r\rIch breche erst einmal ab.");
  if (index > data.Draws.size()) return Refused("Diese Ausspielung gibt es nicht.\r\rIch breche erst einmal ab.");
  const bool appending = index == data.Draws.size();
  TGewZahlen dated = draw;
  // A replaced draw keeps its stored date; only an appended draw brings its own, which must lie
  // after the last draw.
  if (!appending) dated.datum = data.Draws[index].datum;
  if (const std::string problem = DrawProblem(dated); !problem.empty())
    return Refused(problem + "\r\rIch breche erst einmal ab.");
  if (appending && !data.Draws.empty() && !(draw.datum > data.Draws.back().datum))
    return Refused("Die neue Ausspielung muss nach der letzten gespeicherten Ausspielung vom " +
                   DateText(data.Draws.back().datum) + " liegen.\r\rIch breche erst einmal ab.");
  if (data.HistoryUnreadable) return IoError(kHistoryUnreadableAtStartMessage);
  auto lock = FolderLock::Acquire(data.DataDir);
  if (!lock) return lock.error();
  // The change goes into the history as the file holds it now (another program may have written
  // since this one read it), and into a copy, so that a failed write leaves everything as it was.
  DataSet changed{data.DataDir, {}, {}, {}, false};
  // Damage in the re-read file is tolerated, as ReadDraws still fills draws and held records; only
  // an unreadable file stops the store.
  if (auto read = ReadDraws(changed); !read && changed.HistoryUnreadable) return read.error();
  auto& draws = changed.Draws;
  // The draw of an existing date gets the new numbers; otherwise the draw is inserted in date
  // order into the history as the file holds it now.
  const auto place = std::lower_bound(draws.begin(), draws.end(), dated.datum,
                                      [](const TGewZahlen& d, double date) { return d.datum < date; });
  if (place != draws.end() && place->datum == dated.datum) {
    place->GZ = draw.GZ;
    place->SZ = draw.SZ;
  } else {
    const auto at = static_cast<std::size_t>(place - draws.begin());
    draws.insert(place, dated);
    // Held records behind the new draw keep their neighbours.
    for (HeldDrawRecord& held : changed.HeldDraws)
      if (held.before > at || (held.before == at && at < draws.size() - 1)) ++held.before;
  }
  if (auto written = SaveDraws(changed); !written) return written;
  // Counts differ when the file held other draws than memory, e.g. ones another program added;
  // then Quotas is realigned to the new list.
  const bool sameAsBefore = changed.Draws.size() == data.Draws.size() + (appending ? 1 : 0);
  data.Draws = std::move(changed.Draws);
  data.HeldDraws = std::move(changed.HeldDraws);
  // Draws another program added meanwhile move the amounts' places.
  if (!sameAsBefore) data.Quotas = RealignQuotas(data.Quotas, data.Draws);
  return {};
}

NextDraw NextDrawDate(double lastDate, double now) {
  NextDraw next;
  // A Tuesday is followed by the day three days later, any other day by the day four days later,
  // e.g. a Friday by the next Tuesday.
  next.step = DayOfWeek(lastDate) == kTuesday ? 3.0 : 4.0;
  next.date = lastDate + next.step;
  next.inFuture = next.date > now;
  return next;
}

Result<NextDraw> PlanNewDraw(const std::vector<TGewZahlen>& draws, double now) {
  if (draws.empty()) return Refused(kNoDrawsMessage);
  if (!IsCompleteDraw(draws.back())) return Refused(kCompletePreviousMessage);
  return NextDrawDate(draws.back().datum, now);
}

std::vector<std::string> DrawDateTexts(const std::vector<TGewZahlen>& draws) {
  std::vector<std::string> texts;
  texts.reserve(draws.size());
  for (const auto& d : draws) texts.push_back(DateText(d.datum));
  return texts;
}

// a and b are inclusive positions, e.g. 0 and 9 give "10 Gewinnreihen vom ..."; at throws
// std::out_of_range for positions outside draws.
std::string DrawRangeText(const std::vector<TGewZahlen>& draws, int a, int b) {
  return std::to_string(b - a + 1) + " Gewinnreihen vom " + DateText(draws.at(static_cast<std::size_t>(a)).datum) +
         " bis " + DateText(draws.at(static_cast<std::size_t>(b)).datum);
}

std::string HistoryHeadingText(const std::vector<TGewZahlen>& draws) {
  if (draws.empty()) return "Noch keine Gewinnreihen vorhanden";
  return DrawRangeText(draws, 0, static_cast<int>(draws.size()) - 1);
}

}  // namespace kw
