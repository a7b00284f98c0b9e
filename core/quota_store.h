#pragma once
// The quota store: Quotas (one TQuoten per draw, same index as Draws), its file "EMQuoten.emq"
// and the 14-column quota table (date + classes 1..13) through which the quota window edits it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/result.h"
#include "core/text_table.h"
#include "core/data_set.h"

namespace kw {

inline constexpr int kQuotaTableColumns = 14;
// Friday 13.02.2004, the first EuroMillions draw.
inline constexpr double kFirstDrawDay = 38030.0;
// About a million records; anything bigger is not a quota file.
inline constexpr std::size_t kMaxQuotaFileBytes = std::size_t{128} << 20;
// The copy of a quota file whose rewrite dropped records: "EMQuoten.emq.sicherung".
inline constexpr const char* kQuotaCopySuffix = ".sicherung";

// The records of "EMQuoten.emq" (either layout); no file is no record.
Result<std::vector<TQuoten>> ReadQuotaRecords(const std::string& path);
// One record per draw, matched by date (the first record of a date counts), up to the last draw
// that has one; draws between without a record get one with every amount unknown. Records of
// other days are left out.
std::vector<TQuoten> AlignQuotas(const std::vector<TQuoten>& records, const std::vector<TGewZahlen>& draws);
// AlignQuotas, and the records of days after the last draw after it (kept ahead for coming
// draws): for a store whose draws changed shape.
std::vector<TQuoten> RealignQuotas(const std::vector<TQuoten>& records, const std::vector<TGewZahlen>& draws);
// Reads "EMQuoten.emq" into Quotas through AlignQuotas; the file is not changed. No file:
// Quotas stays as it is. Returns the warning about damaged amounts (DamagedAmountsWarning),
// empty when there are none.
Result<std::string> ReadQuotasAligned(DataSet& s);

// Standard amounts for every draw day from 13.02.2004 up to the day before `today`.
// Does nothing when Quotas is not empty, so the store never loses its alignment with Draws.
void MakeDefaultQuotas(DataSet& s, double today);

// Appends records without amounts for the draw days after the last record up to `today` (the
// first may be tomorrow), one table row each; returns the date texts of the appended records.
std::vector<std::string> ExtendQuotas(DataSet& s, TextTable& table, double today);

// Row i + 1 of the table shows record i; cells of unknown amounts are left as they are.
void ShowQuotas(const DataSet& s, TextTable& table);

// Writes rows 1 .. the last row with an amount in the last class of its date (13, before
// 10.05.2011 class 12) to the file; Quotas becomes what was written. Refused when no row has
// one or a date cell is not a date; on any failure the file and Quotas stay as they were.
Result<void> SaveQuotas(DataSet& s, const TextTable& table);

// "1.248,50" -> 124850 cents; empty or letters -> dflt; anything else unreadable -> 0.
std::int64_t ParseAmount(std::string_view text, std::int64_t dflt);

// The amount of class k (1..13) in draw i (dated `drawDate`) in cents; the standard amount of the
// class whenever the store has no usable amount (no record, unknown, below 1 euro).
std::int64_t QuotaFor(const std::vector<TQuoten>& quotas, int drawIndex, double drawDate, int prizeClass);
// Whether the store holds a usable amount of class k in draw i (QuotaFor falls back otherwise).
bool HasRealQuota(const std::vector<TQuoten>& quotas, int drawIndex, int prizeClass);

}  // namespace kw
