/*
 * Checks history and quota files, downloaded or about to be published. Origin only chooses the
 * wording and ending of each refusal. UpdateDraws compares a downloaded history with the local
 * draws by position: dates must match, differing numbers are only reported, and the server's extra
 * draws become the appended tail. UpdateQuotas builds one quota record per local draw, laying the
 * server's amounts over the local ones by date, and keeps local records dated after the last draw.
 * The four public wrappers at the end bind the origin and the date bound.
 */
#include "update/downloads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/quota_file.h"

namespace kw::update {

namespace {

// Ends every refusal of a download, since a refused download changes nothing.
constexpr const char* kNothingTaken = "\r\rIch habe nichts übernommen.";

// A day must be finite, whole and within fixed bounds; a fractional day such as 45000.5 is
// refused.
bool IsPlausibleDay(double d) { return std::isfinite(d) && d >= 2.0 && d <= 2958465.0 && d == std::floor(d); }

// The same checks serve downloads and the files a server is published from.
struct Origin {
  const char* prefix;  // "Die heruntergeladene Datei"
  const char* ending;  // what was (not) done
};
constexpr Origin kDownloaded{"Die heruntergeladene Datei", kNothingTaken};
constexpr Origin kLocal{"Ihre Datei", "\r\rIch veröffentliche nichts."};

Error Damaged(const Origin& origin, const char* fileName, const std::string& problem) {
  return Refused(std::string(origin.prefix) + " \"" + fileName + "\" ist beschädigt: " + problem + origin.ending);
}

// Records are counted from 1, and the date is added only when it is plausible, so a garbage date
// is never formatted.
std::string RecordName(std::size_t index, double day) {
  std::string name = "Datensatz " + FormatGroupedInteger(static_cast<std::int64_t>(index) + 1);
  if (IsPlausibleDay(day)) name += " vom " + DateText(day);
  return name;
}

// For example, 100 bytes with 12-byte records leave 4 bytes over and give "100 Bytes sind kein
// Vielfaches von 12".
std::string PartialRecordProblem(std::size_t size, std::size_t recordSize) {
  return "Sie endet mit einem unvollständigen Datensatz (" + FormatGroupedInteger(static_cast<std::int64_t>(size)) +
         " Bytes sind kein Vielfaches von " + std::to_string(recordSize) + ").";
}

// Empty when the numbers are sound, else what is wrong with them.
template <std::size_t N>
std::string NumbersProblem(const std::array<std::uint8_t, N>& numbers, int max, const char* what) {
  // Each number is range-checked first, then compared with those before it, so the first fault in
  // order is reported: {3, 7, 3} fails at the third number as "3 zweimal".
  for (std::size_t i = 0; i < N; ++i) {
    const int v = numbers[i];
    if (v < 1 || v > max)
      return std::string("enthält die ") + what + " " + std::to_string(v) + ", erlaubt sind 1 bis " +
             std::to_string(max) + ".";
    for (std::size_t j = 0; j < i; ++j)
      if (numbers[j] == numbers[i]) return std::string("enthält die ") + what + " " + std::to_string(v) + " zweimal.";
  }
  return {};
}

// A record for a draw with no known amount: every prize class holds kUnknownCents.
TQuoten MissingRecord(double day) {
  TQuoten r;
  r.datum = day;
  r.q.fill(kUnknownCents);
  return r;
}

bool IsMissing(std::int64_t amount) { return amount == kUnknownCents; }

// The server's amounts over the local record; a missing server amount keeps the local one.
TQuoten Overlay(TQuoten local, const TQuoten& server) {
  for (std::size_t k = 0; k < local.q.size(); ++k)
    if (!IsMissing(server.q[k])) local.q[k] = server.q[k];
  return local;
}

}  // namespace

// latestDay: no draw may be dated later (a server could otherwise plant one that refuses every
// honest update after it).
static Result<std::vector<TGewZahlen>> ParseHistory(const std::vector<std::uint8_t>& bytes, const Origin& origin,
                                                    double latestDay = HUGE_VAL) {
  // The length is checked before decoding, so only whole records are decoded.
  if (bytes.size() % TGewZahlen::kSize != 0)
    return Damaged(origin, kDrawsFileName, PartialRecordProblem(bytes.size(), TGewZahlen::kSize));
  std::vector<TGewZahlen> draws = DecodeDrawRecords(bytes);
  // Checks run in a fixed order per record: date, future bound, draw day, order, main numbers,
  // stars, date fit. The first failure refuses the whole file.
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const TGewZahlen& d = draws[i];
    if (!IsPlausibleDay(d.datum)) return Damaged(origin, kDrawsFileName, RecordName(i, d.datum) + " hat kein gültiges Datum.");
    // The default HUGE_VAL sets no bound; downloads pass today + 1, allowing one day of leeway.
    if (d.datum > latestDay)
      return Damaged(origin, kDrawsFileName, RecordName(i, d.datum) + " ist auf einen Tag datiert, der noch kommt.");
    if (const std::string day = DrawDayProblem(d.datum); !day.empty())
      return Damaged(origin, kDrawsFileName, RecordName(i, d.datum) + " fällt auf keinen Ausspielungstag: " + day);
    // Dates must rise strictly, so two records of the same day are refused as well.
    if (i > 0 && d.datum <= draws[i - 1].datum)
      return Damaged(origin, kDrawsFileName, RecordName(i, d.datum) + " ist nicht später datiert als der Datensatz davor (vom " +
                                         DateText(draws[i - 1].datum) + ").");
    std::string problem = NumbersProblem(d.GZ, kMaxMain, "Zahl");
    if (problem.empty()) problem = NumbersProblem(d.SZ, kMaxStar, "Sternzahl");
    // Stars the game did not have on that day.
    if (const std::string dated = DrawProblem(d); problem.empty() && !dated.empty())
      problem = "passt nicht zu seinem Datum: " + dated;
    if (!problem.empty()) return Damaged(origin, kDrawsFileName, RecordName(i, d.datum) + " " + problem);
  }
  return draws;
}

// The returned notice and appended list leave local draws untouched; the caller stores the
// appended draws.
Result<DrawsUpdate> UpdateDraws(const std::vector<TGewZahlen>& localDraws, const std::vector<std::uint8_t>& bytes,
                                double today) {
  // A draw entered but not yet saved has no numbers; the server's numbers of that date would
  // count as a difference and the draw could never be completed.
  if (!localDraws.empty() && !IsCompleteDraw(localDraws.back()))
    return Refused(kUnsavedDrawMessage);
  auto server = ParseDownloadedHistory(bytes, today);
  if (!server) return server.error();

  DrawsUpdate update;
  // Only the common prefix is compared. A server shorter than the local history appends nothing
  // and keeps the local extra draws.
  const std::size_t common = std::min(localDraws.size(), server->size());
  std::size_t firstDiffering = common;
  for (std::size_t i = 0; i < common; ++i) {
    const TGewZahlen& mine = localDraws[i];
    const TGewZahlen& theirs = (*server)[i];
    // One mismatched date means the histories do not line up, and the whole download is refused.
    if (mine.datum != theirs.datum)
      return Refused("Die heruntergeladene Datei \"" + std::string(kDrawsFileName) +
                     "\" passt nicht zu Ihren Gewinnzahlen: die " + FormatGroupedInteger(static_cast<std::int64_t>(i) + 1) +
                     ". Ausspielung ist dort vom " + DateText(theirs.datum) + ", bei Ihnen vom " +
                     DateText(mine.datum) + "." + kNothingTaken);
    if (!SameDrawNumbers(mine, theirs)) {
      if (update.differing == 0) firstDiffering = i;
      ++update.differing;
    }
  }
  if (update.differing > 0) {
    const TGewZahlen& mine = localDraws[firstDiffering];
    const TGewZahlen& theirs = (*server)[firstDiffering];
    const std::string detail = " (auf dem Server " + DrawNumbersText(theirs) + ", bei Ihnen " + DrawNumbersText(mine) + ")";
    // One differing draw gives a sentence naming it; three give "3 Ausspielungen ..." naming the
    // first. Either way the first one's numbers from both sides are shown.
    update.notice = update.differing == 1
                        ? "Die Ausspielung vom " + DateText(mine.datum) +
                              " steht auf dem Server mit anderen Zahlen als bei Ihnen" + detail + "."
                        : std::to_string(update.differing) +
                              " Ausspielungen stehen auf dem Server mit anderen Zahlen als bei Ihnen, die erste ist die "
                              "vom " +
                              DateText(mine.datum) + detail + ".";
    update.notice += " Ihre Zahlen bleiben unverändert.";
  }
  // With 10 local and 12 server draws, common is 10 and the server's records 10 and 11 are
  // appended.
  update.appended.assign(server->begin() + static_cast<std::ptrdiff_t>(common), server->end());
  return update;
}

// Checks run in order: decodable, no torn tail, no damaged amount, then plausible and strictly
// rising dates. Unlike the history, no draw-day check and no future bound apply.
static Result<std::vector<TQuoten>> ParseQuotas(const std::vector<std::uint8_t>& bytes, const Origin& origin) {
  auto contents = DecodeQuotaFile(bytes);
  if (!contents) return Damaged(origin, kQuotasFileName, contents.error().message);
  if (contents->tornBytes != 0)
    return Damaged(origin, kQuotasFileName,
                   PartialRecordProblem(bytes.size(), contents->layout == QuotaLayout::Cents ? kCentQuotaRecordBytes
                                                                                            : kFloatQuotaRecordBytes));
  std::vector<TQuoten>& records = contents->records;
  if (const auto& bad = contents->firstDamaged)
    return Damaged(origin, kQuotasFileName,
                   RecordName(bad->record, records[bad->record].datum) + " enthält für Gewinnklasse " +
                       std::to_string(bad->prizeClass) + " keinen gültigen Betrag.");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TQuoten& r = records[i];
    if (!IsPlausibleDay(r.datum)) return Damaged(origin, kQuotasFileName, RecordName(i, r.datum) + " hat kein gültiges Datum.");
    if (i > 0 && r.datum <= records[i - 1].datum)
      return Damaged(origin, kQuotasFileName, RecordName(i, r.datum) + " ist nicht später datiert als der Datensatz davor (vom " +
                                          DateText(records[i - 1].datum) + ").");
  }
  return std::move(records);
}

Result<QuotasUpdate> UpdateQuotas(const std::vector<TGewZahlen>& draws, const std::vector<TQuoten>& localQuotas,
                                  const std::vector<std::uint8_t>& bytes) {
  auto server = ParseDownloadedQuotas(bytes);
  if (!server) return server.error();
  std::map<double, const TQuoten*> serverByDate;
  // Server dates are unique because parsing requires rising dates.
  for (const TQuoten& r : *server) serverByDate.emplace(r.datum, &r);
  std::map<double, const TQuoten*> localByDate;
  for (const TQuoten& r : localQuotas)
    if (IsPlausibleDay(r.datum)) localByDate.emplace(r.datum, &r);  // the first of a date wins

  QuotasUpdate update;
  update.merged.reserve(draws.size());
  // The merged list follows the draws: one record per draw, the local one if its date exists, else
  // one with all amounts unknown, then overlaid by the server's. Local records dated on a day with
  // no draw, up to the last draw, are left out.
  for (const TGewZahlen& d : draws) {
    const auto local = localByDate.find(d.datum);
    TQuoten record = local != localByDate.end() ? *local->second : MissingRecord(d.datum);
    if (const auto s = serverByDate.find(d.datum); s != serverByDate.end()) {
      record = Overlay(record, *s->second);
      ++update.taken;
    }
    update.merged.push_back(record);
  }
  // Days after the last draw: the quota window keeps records for coming draws.
  const double last = draws.empty() ? -std::numeric_limits<double>::infinity() : draws.back().datum;
  std::map<double, TQuoten> tail;
  for (const auto& [day, r] : localByDate)
    if (day > last) tail.emplace(day, *r);
  // Server records of draws the history does not have yet would be dropped at the next start;
  // only days the user keeps ahead take the server's amounts.
  for (auto& [day, r] : tail) {
    if (const auto s = serverByDate.find(day); s != serverByDate.end()) {
      r = Overlay(r, *s->second);
      ++update.taken;
    }
  }
  for (const auto& [day, r] : tail) update.merged.push_back(r);
  // Comparing with the local list as given tells the caller whether the quota file needs writing;
  // an unchanged merge gives false.
  update.changed = update.merged != localQuotas;
  return update;
}

Result<std::vector<TGewZahlen>> ParseDownloadedHistory(const std::vector<std::uint8_t>& bytes, double today) {
  // Today + 1 is the latest date a downloaded draw may carry.
  return ParseHistory(bytes, kDownloaded, today + 1);
}
Result<std::vector<TQuoten>> ParseDownloadedQuotas(const std::vector<std::uint8_t>& bytes) {
  return ParseQuotas(bytes, kDownloaded);
}
// Publishing checks use no date bound.
Result<std::vector<TGewZahlen>> CheckHistoryForPublishing(const std::vector<std::uint8_t>& bytes) {
  return ParseHistory(bytes, kLocal);
}
Result<std::vector<TQuoten>> CheckQuotasForPublishing(const std::vector<std::uint8_t>& bytes) {
  return ParseQuotas(bytes, kLocal);
}

}  // namespace kw::update
