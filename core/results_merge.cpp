/*
 * Merges the draws and prize amounts of result files into the stored history by date, and produces
 * the new draw list, the quota records, the held records, per-file counts and messages. Merger
 * gathers everything in one date-keyed map of Day entries: first the stores, then every file's
 * draws, then every file's amounts. build then turns the map into ascending vectors. Each Day
 * remembers which file and line gave its draw and each class amount, so a refusal can name the
 * conflicting source. MergeIntoDataFolder wraps the merge with the folder lock, a fresh read of
 * the stores and a joint write of whatever changed.
 */
#include "core/results_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/folder_lock.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/program.h"
#include "core/quota_file.h"
#include "core/quota_store.h"

namespace kw {

namespace {

// File index that marks an Origin as coming from the stores, so a default-constructed Origin means
// stored.
constexpr std::size_t kStored = std::numeric_limits<std::size_t>::max();

// Where a draw or an amount came from: the stores, or a line of a file.
struct Origin {
  std::size_t file = kStored;
  std::size_t line = 0;
};

// Everything known about one date during the merge; days_ keys these by day number, so iterating
// it runs in ascending date order.
struct Day {
  bool hasDraw = false;
  TGewZahlen draw;
  Origin drawFrom;
  bool hasRecord = false;  // a stored quota record of this day
  bool recordOfADraw = false;
  // Class k sits at [k - 1] in cents and is kUnknownCents until some source sets it; from[k - 1]
  // records which source that was.
  std::array<std::int64_t, 13> cents{};
  std::array<Origin, 13> from{};
  Day() { cents.fill(kUnknownCents); }
};

bool HoldsAmounts(const TQuoten& r) {
  return std::any_of(r.q.begin(), r.q.end(), [](std::int64_t c) { return c != kUnknownCents; });
}

std::string Euro(std::int64_t cents) { return FormatCents(cents) + " €"; }

class Merger {
 public:
  Merger(const Stores& stored, const std::vector<ResultsFile>& files, const MergeOptions& options)
      : stored_(stored), files_(files), options_(options) {}

  // Draws are taken in a full pass over all files before any amount, so an amount can find a draw
  // that a later file brought. The first refusal returns at once and no outcome is built.
  Result<MergeOutcome> run() {
    out_.files.reserve(files_.size());
    for (const ResultsFile& f : files_) out_.files.push_back({f.name, 0, 0});
    takeStored();
    // One flag per row of each file, set by takeDraw when the row's draw conflicts or is not
    // taken; the amounts pass skips flagged rows.
    rejected_.resize(files_.size());
    for (std::size_t f = 0; f < files_.size(); ++f) {
      rejected_[f].assign(files_[f].rows.size(), false);
      for (std::size_t r = 0; r < files_[f].rows.size(); ++r)
        if (auto refused = takeDraw(f, r)) return *refused;
    }
    for (std::size_t f = 0; f < files_.size(); ++f)
      for (std::size_t r = 0; r < files_[f].rows.size(); ++r)
        if (!rejected_[f][r])
          if (auto refused = takeAmounts(f, r)) return *refused;
    build();
    return std::move(out_);
  }

 private:
  // Stored draws keep the default Origin, which is kStored. Only the first quota record of a date
  // sets that day's cents.
  void takeStored() {
    for (const TGewZahlen& d : stored_.draws) {
      Day& day = days_[d.datum];
      day.hasDraw = true;
      day.draw = d;
    }
    for (const TQuoten& r : stored_.quotas) {
      // A record without a date has no draw to go with; a NaN key would break the map.
      if (!std::isfinite(r.datum)) {
        if (HoldsAmounts(r)) ++out_.droppedQuotaRecords;
        continue;
      }
      Day& day = days_[r.datum];
      if (day.hasRecord) {
        // A second record of a day leaves the file.
        if (HoldsAmounts(r) && r.q != day.cents) ++out_.droppedQuotaRecords;
        continue;
      }
      day.hasRecord = true;
      day.cents = r.q;
    }
  }

  std::string where(std::size_t f, const ResultsRow& row) const {
    return "\"" + files_[f].name + "\", Zeile " + std::to_string(row.line) + " (" + DateText(row.date) + "): ";
  }

  std::string other(const Origin& o) const {
    return "\"" + files_[o.file].name + "\", Zeile " + std::to_string(o.line);
  }

  // Every differing value is counted, but only the first text is kept; the post-increment makes
  // the count and the test one step.
  void noteDiffering(std::string text) {
    if (out_.differing++ == 0) firstDiffering_ = std::move(text);
  }

  // If the numbers equal the day's draw, nothing changes and the row's amounts stay eligible. If
  // they differ, the row is rejected: Refuse stops the merge and names both sources, while
  // KeepStored notes the difference. A day without a draw takes the row's draw, unless takeDraws
  // is off; then the row is rejected.
  std::optional<Error> takeDraw(std::size_t f, std::size_t r) {
    const ResultsRow& row = files_[f].rows[r];
    if (!row.hasDraw) return std::nullopt;
    Day& day = days_[row.date];
    if (day.hasDraw) {
      if (SameDrawNumbers(day.draw, row.draw)) return std::nullopt;
      rejected_[f][r] = true;
      const std::string theirs = DrawNumbersText(row.draw), mine = DrawNumbersText(day.draw);
      if (options_.rule == MergeRule::Refuse) {
        const std::string against = day.drawFrom.file == kStored ? "von der gespeicherten Ziehung dieses Tages"
                                                                 : "von der Ziehung in " + other(day.drawFrom);
        return Refused(where(f, row) + "Die Ziehung " + theirs + " weicht " + against + " ab (" + mine + ").");
      }
      noteDiffering("Die Ausspielung vom " + DateText(row.date) + " steht in \"" + files_[f].name +
                    "\" mit anderen Zahlen als bei Ihnen (dort " + theirs + ", bei Ihnen " + mine + ").");
      return std::nullopt;
    }
    if (!options_.takeDraws) {
      rejected_[f][r] = true;
      return std::nullopt;
    }
    day.hasDraw = true;
    day.draw = row.draw;
    day.draw.datum = row.date;
    day.drawFrom = {f, row.line};
    ++out_.files[f].newDraws;
    ++out_.newDraws;
    return std::nullopt;
  }

  // The missing-draw check runs before the takeAmounts test, so Refuse still reports amounts
  // without a draw even when amounts are not being taken. Under KeepStored such amounts are
  // skipped.
  std::optional<Error> takeAmounts(std::size_t f, std::size_t r) {
    const ResultsRow& row = files_[f].rows[r];
    if (!row.hasAmounts) return std::nullopt;
    const bool any = std::any_of(row.cents.begin(), row.cents.end(), [](std::int64_t c) { return c != kUnknownCents; });
    if (!any) return std::nullopt;
    const auto found = days_.find(row.date);
    if (found == days_.end() || !found->second.hasDraw) {
      if (options_.rule == MergeRule::Refuse)
        return Refused(where(f, row) + "Zu diesen Quoten gibt es keine Ziehung. Bitte importieren Sie die "
                                       "Gewinnzahlen dieses Tages mit.");
      return std::nullopt;
    }
    if (!options_.takeAmounts) return std::nullopt;
    Day& day = found->second;
    for (int k = 1; k <= kClassCount; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const std::int64_t amount = row.cents[i];
      if (amount == kUnknownCents || amount == day.cents[i]) continue;
      // Only a class that is still unknown gets filled. A known amount is never overwritten under
      // either rule; it refuses or is noted.
      if (day.cents[i] == kUnknownCents) {
        day.cents[i] = amount;
        day.from[i] = {f, row.line};
        ++out_.files[f].filledAmounts;
        ++out_.filledAmounts;
        continue;
      }
      if (options_.rule == MergeRule::Refuse) {
        const std::string against = day.from[i].file == kStored
                                        ? "vom gespeicherten Betrag " + Euro(day.cents[i])
                                        : "vom Betrag in " + other(day.from[i]) + " (" + Euro(day.cents[i]) + ")";
        return Refused(where(f, row) + "Die Quote der Gewinnklasse " + std::to_string(k) + " mit " + Euro(amount) +
                       " weicht " + against + " ab.");
      }
      noteDiffering("Die Quote der Gewinnklasse " + std::to_string(k) + " vom " + DateText(row.date) +
                    " steht in \"" + files_[f].name + "\" mit " + Euro(amount) + ", bei Ihnen mit " +
                    Euro(day.cents[i]) + ".");
    }
    return std::nullopt;
  }

  // Draws come out in ascending date order. index maps each draw's date to its new position, so
  // held records can be re-pointed.
  void build() {
    std::map<double, std::size_t> index;  // date -> position in the new history
    for (const auto& [date, day] : days_)
      if (day.hasDraw) {
        index.emplace(date, out_.draws.size());
        out_.draws.push_back(day.draw);
      }
    // With no draw at all this is minus infinity, so every day that has only a stored record
    // counts as after the last draw.
    const double last = out_.draws.empty() ? -std::numeric_limits<double>::infinity() : out_.draws.back().datum;
    // Quota records are produced only when something was stored or an amount was filled; otherwise
    // quotas stays empty.
    if (!stored_.quotas.empty() || out_.filledAmounts > 0) {
      for (const auto& [date, day] : days_) {
        // A draw day always gets a record, and a stored record of a day after the last draw is
        // kept; any other day is dropped and counted when it holds amounts. Example: draws on days
        // 100 and 107 and stored records on 103 and 110 keep 110 and drop 103.
        if (!day.hasDraw && !(day.hasRecord && date > last)) {
          if (day.hasRecord && std::any_of(day.cents.begin(), day.cents.end(),
                                           [](std::int64_t c) { return c != kUnknownCents; }))
            ++out_.droppedQuotaRecords;
          continue;
        }
        TQuoten record;
        record.datum = date;
        record.q = day.cents;
        out_.quotas.push_back(record);
      }
    }
    // Held records keep their neighbours: in front of the draw that followed them, or behind
    // the last stored draw.
    for (HeldDrawRecord held : stored_.held) {
      // held.before indexes the stored draws and is mapped to that draw's new position. Example:
      // stored draws on days 100 and 107, a new draw on day 93, before == 1: day 107 now sits at
      // 2. A position past the end goes right behind the last stored draw.
      if (held.before < stored_.draws.size())
        held.before = index.at(stored_.draws[held.before].datum);
      else
        held.before = stored_.draws.empty() ? 0 : index.at(stored_.draws.back().datum) + 1;
      out_.held.push_back(held);
    }
    out_.drawsChanged = out_.newDraws > 0;
    // Compared element by element, so a merge that reproduces the stored records leaves the quota
    // file unwritten.
    out_.quotasChanged = out_.quotas != stored_.quotas;
    // No difference leaves differingText empty. One gives its sentence, and several give the count
    // with the first as example.
    if (out_.differing == 1)
      out_.differingText = firstDiffering_ + " Ihre Daten bleiben unverändert.";
    else if (out_.differing > 1)
      out_.differingText = std::to_string(out_.differing) + " Angaben weichen von Ihren ab, die erste: " +
                           firstDiffering_ + " Ihre Daten bleiben unverändert.";
  }

  const Stores& stored_;
  const std::vector<ResultsFile>& files_;
  MergeOptions options_;
  std::map<double, Day> days_;
  std::vector<std::vector<bool>> rejected_;  // rows whose draw was not taken: their amounts neither
  std::string firstDiffering_;
  MergeOutcome out_;
};

}  // namespace

Result<MergeOutcome> MergeResults(const Stores& stored, const std::vector<ResultsFile>& files,
                                  const MergeOptions& options) {
  return Merger(stored, files, options).run();
}

Result<MergeOutcome> MergeIntoDataFolder(DataSet& data, const std::vector<ResultsFile>& files,
                                         const MergeOptions& options) {
  // Refused before the lock is taken when the history was unreadable at start.
  if (data.HistoryUnreadable) return IoError(kHistoryUnreadableAtStartMessage);
  auto lock = FolderLock::Acquire(data.DataDir);
  if (!lock) return lock.error();
  // What is on disk now, not what this process read earlier: another writer may have been here.
  auto read = ReadStores(data.DataDir);
  if (!read) return read.error();
  const Stores& stored = *read;
  const std::string quotaPath = data.dataFile(kQuotasFileName);

  auto merged = MergeResults(stored, files, options);
  if (!merged) return merged.error();
  // The copy is made from the bytes read under the lock, before anything is written.
  if (merged->droppedQuotaRecords > 0)
    if (auto copy = KeepNumberedCopy(quotaPath, kQuotaCopySuffix, stored.quotaFile); !copy) return copy.error();
  // Both files or neither; the history is renamed first, so no amount is ever without its draw.
  std::vector<FileToWrite> changed;
  if (merged->drawsChanged) changed.push_back({data.dataFile(kDrawsFileName), EncodeHistory(merged->draws, merged->held)});
  if (merged->quotasChanged) changed.push_back({quotaPath, EncodeQuotaFile(merged->quotas)});
  if (auto written = WriteFilesTogether(changed); !written) return written.error();
  // data changes only after the write succeeded. When the merge produced no records, the in-memory
  // quotas are aligned to the new draws by AlignQuotas instead of being emptied.
  data.Quotas = merged->quotas.empty() ? AlignQuotas(data.Quotas, merged->draws) : merged->quotas;
  data.Draws = merged->draws;
  data.HeldDraws = merged->held;
  return merged;
}

// Singular only for exactly one, e.g. 1 and 3 give "1 Ziehung neu, 3 Quoten ergänzt".
std::string MergeCountText(const FileMergeCount& count) {
  return FormatGroupedInteger(count.newDraws) + (count.newDraws == 1 ? " Ziehung neu, " : " Ziehungen neu, ") +
         FormatGroupedInteger(count.filledAmounts) + (count.filledAmounts == 1 ? " Quote ergänzt" : " Quoten ergänzt");
}

}  // namespace kw
