/*
 * Keeps Quotas in step with Draws and with the quota file. Reading goes through DecodeQuotaFile
 * and AlignQuotas, so record i belongs to draw i. The table functions copy records into rows 1 and
 * on of a TextTable, and back again. SaveQuotas merges the table with the disk file under a folder
 * lock before writing the cent layout. QuotaFor and HasRealQuota are the readers for amounts; an
 * amount below one euro, or an unknown one, falls back to StandardAmountCents.
 */
#include "core/quota_store.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/dates.h"
#include "core/file_io.h"
#include "core/folder_lock.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/quota_file.h"

namespace kw {

namespace {
// 01.01.1900 .. 31.12.9999: the dates a table cell can show and read back.
constexpr double kLowestDay = 2.0;
constexpr double kHighestDay = 2958465.0;

bool IsPlausibleDay(double day) { return std::isfinite(day) && day >= kLowestDay && day <= kHighestDay; }

// A day outside 2..2958465 or not finite shows as an empty date cell instead of going to DateText.
std::string DateTextOrEmpty(double day) { return IsPlausibleDay(day) ? DateText(day) : std::string(); }

std::string QuotaPath(const DataSet& s) { return s.dataFile(kQuotasFileName); }

// Every class is kUnknownCents. This record fills draws without amounts and the days ExtendQuotas
// appends.
TQuoten MissingRecord(double day) {
  TQuoten r;
  r.datum = day;
  r.q.fill(kUnknownCents);
  return r;
}

TQuoten DefaultRecord(double day) {
  TQuoten r;
  r.datum = day;
  for (int k = 1; k <= kClassCount; ++k) r.cents(k) = DefaultQuotaCents(day, k);
  return r;
}

}  // namespace

Result<std::vector<TQuoten>> ReadQuotaRecords(const std::string& path) {
  // A missing file is an empty list, not an error; a larger file is capped by the
  // kMaxQuotaFileBytes limit passed to ReadWholeFile.
  if (!FileExists(path)) return std::vector<TQuoten>{};
  auto bytes = ReadWholeFile(path, kMaxQuotaFileBytes);
  if (!bytes) return bytes.error();
  auto contents = DecodeQuotaFile(*bytes);
  // The decoder's message gets the file name put in front of it.
  if (!contents) return Error{contents.error().kind, "\"" + FileNameOf(path) + "\": " + contents.error().message};
  return std::move(contents->records);
}

std::vector<TQuoten> AlignQuotas(const std::vector<TQuoten>& records, const std::vector<TGewZahlen>& draws) {
  std::map<double, const TQuoten*> byDate;
  for (const TQuoten& r : records)
    if (std::isfinite(r.datum)) byDate.emplace(r.datum, &r);  // a NaN key would break the map
  std::vector<TQuoten> aligned;
  std::size_t matched = 0;
  for (const TGewZahlen& d : draws) {
    const auto found = byDate.find(d.datum);
    aligned.push_back(found != byDate.end() ? *found->second : MissingRecord(d.datum));
    // matched is the length up to the last draw that found a record. Resizing to it drops the
    // trailing placeholders. Example: draws A, B, C with records for A and B only give two
    // records. No match at all gives none.
    if (found != byDate.end()) matched = aligned.size();
  }
  aligned.resize(matched);
  return aligned;
}

std::vector<TQuoten> RealignQuotas(const std::vector<TQuoten>& records, const std::vector<TGewZahlen>& draws) {
  std::vector<TQuoten> out = AlignQuotas(records, draws);
  // Records after the last draw are appended only when every draw has a place. Otherwise they
  // would land at the indexes of draws.
  if (out.size() < draws.size()) return out;
  // With no draws, every finite date counts as after the end.
  const double last = draws.empty() ? -HUGE_VAL : draws.back().datum;
  for (const TQuoten& r : records)
    if (std::isfinite(r.datum) && r.datum > last && (out.empty() || r.datum > out.back().datum)) out.push_back(r);
  return out;
}

Result<std::string> ReadQuotasAligned(DataSet& s) {
  const std::string path = QuotaPath(s);
  if (!FileExists(path)) return std::string();
  auto bytes = ReadWholeFile(path, kMaxQuotaFileBytes);
  if (!bytes) return bytes.error();
  auto contents = DecodeQuotaFile(*bytes);
  if (!contents) return Error{contents.error().kind, "\"" + FileNameOf(path) + "\": " + contents.error().message};
  // Only Quotas changes; the file is left as it is, and any damage warning is returned alongside.
  s.Quotas = AlignQuotas(contents->records, s.Draws);
  return DamagedAmountsWarning(*contents, FileNameOf(path));
}

void MakeDefaultQuotas(DataSet& s, double today) {
  if (!s.Quotas.empty()) return;
  // The cap bounds the loop for a far-off or infinite today. A NaN today makes std::min return
  // NaN, so no record is made.
  const double end = std::min(today, kHighestDay + 1.0);
  for (double d = kFirstDrawDay; d < end; d += 1.0)
    if (IsDrawWeekday(d)) s.Quotas.push_back(DefaultRecord(d));
}

std::vector<std::string> ExtendQuotas(DataSet& s, TextTable& table, double today) {
  std::vector<std::string> added;
  if (s.Quotas.empty() || !IsPlausibleDay(s.Quotas.back().datum) || !std::isfinite(today)) return added;
  // limit is one day past today. The cap keeps appended dates at or below kHighestDay - 7, because
  // the weekday search moves at most seven days.
  const double limit = std::min(today, kHighestDay - 8.0) + 1.0;
  double d = s.Quotas.back().datum;
  for (;;) {
    // The next draw day: Tuesday and Friday, before 10.05.2011 Friday only.
    double next = d + 1.0;
    while (!IsDrawWeekday(next)) next += 1.0;
    // The first new date may equal limit, which is tomorrow; later ones must be before it.
    // Example: today is a Monday and the last record is the previous Friday. Tuesday equals limit
    // and is added, then Friday exceeds limit and stops the loop.
    if (next > limit || (!added.empty() && next >= limit)) break;
    d = next;
    s.Quotas.push_back(MissingRecord(d));
    // One row per appended record keeps row = record index + 1, as ShowQuotas lays it out.
    const int row = table.rowCount();
    table.setRowCount(row + 1);
    std::string text = DateText(d);
    table.setCell(0, row, text);
    added.push_back(std::move(text));
  }
  return added;
}

void ShowQuotas(const DataSet& s, TextTable& table) {
  // One more row than records, because records start at row 1.
  table.setRowCount(static_cast<int>(s.Quotas.size()) + 1);
  for (std::size_t i = 0; i < s.Quotas.size(); ++i) {
    const TQuoten& r = s.Quotas[i];
    const int row = static_cast<int>(i) + 1;
    table.setCell(0, row, DateTextOrEmpty(r.datum));
    for (int k = 1; k <= kClassCount; ++k)
      if (r.cents(k) != kUnknownCents) table.setCell(k, row, FormatCents(r.cents(k)));
  }
}

Result<void> SaveQuotas(DataSet& s, const TextTable& table) {
  // A row counts as entered when the last class of its day has an amount.
  const auto lastClassFilled = [&table](int row) {
    const auto day = ParseDateText(table.cell(0, row));
    const int last = day ? ClassCountOn(*day) : kClassCount;
    return !table.cell(last, row).empty();
  };
  int last = table.rowCount() - 1;
  while (last >= 1 && !lastClassFilled(last)) --last;
  if (last < 1) return Refused("Es gibt nichts zu speichern.\r\rIch breche erst einmal ab.");

  std::vector<TQuoten> records;
  records.reserve(static_cast<std::size_t>(last));
  for (int row = 1; row <= last; ++row) {
    const std::string& dateText = table.cell(0, row);
    const auto day = ParseDateText(dateText);
    // A bad date refuses the whole save before the lock is taken, so nothing is written.
    if (!day)
      return Refused("In Zeile " + std::to_string(row) + " der Quotentabelle steht kein gültiges Datum (\"" +
                     dateText + "\").\r\rIch breche erst einmal ab.");
    TQuoten r = MissingRecord(*day);
    // A class the day did not have keeps no amount; no prize is negative.
    for (int k = 1; k <= ClassCountOn(*day); ++k) {
      const std::int64_t cents = ParseAmount(table.cell(k, row), kUnknownCents);
      // An empty or lettered cell gives kUnknownCents. Negatives become unknown and amounts above
      // kMaxAmountCents are cut to it, so the decoder never calls a saved amount damaged.
      r.cents(k) = cents < 0 ? kUnknownCents : std::min(cents, kMaxAmountCents);
    }
    records.push_back(r);
  }
  // The lock lives to the end of the function and covers both the disk read and the write.
  auto lock = FolderLock::Acquire(s.DataDir);
  if (!lock) return lock.error();
  // Amounts another program stored meanwhile for days the table does not show stay; a file that
  // cannot be read is not written over.
  auto onDisk = ReadQuotaRecords(QuotaPath(s));
  if (!onDisk) return onDisk.error();
  // saved holds every readable date in the table, including rows below last that are not written.
  // Disk records of those dates are therefore not brought back either.
  std::set<double> saved;
  for (int row = 1; row < table.rowCount(); ++row)
    if (const auto day = ParseDateText(table.cell(0, row))) saved.insert(*day);
  std::vector<TQuoten> file = records;
  for (const TQuoten& r : *onDisk)
    if (std::isfinite(r.datum) && saved.insert(r.datum).second &&
        std::any_of(r.q.begin(), r.q.end(), [](std::int64_t c) { return c != kUnknownCents; }))
      file.push_back(r);
  std::stable_sort(file.begin(), file.end(), [](const TQuoten& a, const TQuoten& b) { return a.datum < b.datum; });
  if (auto written = WriteFileAtomically(QuotaPath(s), EncodeQuotaFile(file)); !written) return written;
  // When nothing came from disk, the table rows become Quotas as they stand. Otherwise the merged
  // file is realigned with Draws. Quotas changes only after a successful write.
  s.Quotas = file.size() == records.size() ? std::move(records) : RealignQuotas(file, s.Draws);
  return {};
}

std::int64_t ParseAmount(std::string_view text, std::int64_t dflt) {
  if (text.empty()) return dflt;
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    // Dots are taken as grouping and removed; any other non-letter goes to ParseGermanCents as it
    // is. Example: "1.248,50" becomes "1248,50", which gives 124850.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return dflt;
    if (c != '.') digits += c;
  }
  // Beyond any amount of money the text is as unreadable as any other bad text.
  return ParseGermanCents(digits).value_or(0);
}

bool HasRealQuota(const std::vector<TQuoten>& quotas, int drawIndex, int prizeClass) {
  if (prizeClass < 1 || prizeClass > kClassCount) return false;
  if (drawIndex < 0 || static_cast<std::size_t>(drawIndex) >= quotas.size()) return false;
  // Below 100 cents means no usable amount, so 0 (nobody won) and kUnknownCents both make QuotaFor
  // use the standard amount.
  return quotas[static_cast<std::size_t>(drawIndex)].cents(prizeClass) >= 100;
}

std::int64_t QuotaFor(const std::vector<TQuoten>& quotas, int drawIndex, double drawDate, int prizeClass) {
  if (prizeClass < 1 || prizeClass > kClassCount) return 0;
  if (HasRealQuota(quotas, drawIndex, prizeClass)) return quotas[static_cast<std::size_t>(drawIndex)].cents(prizeClass);
  return StandardAmountCents(drawDate, prizeClass);
}

}  // namespace kw
