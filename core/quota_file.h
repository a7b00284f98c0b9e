#pragma once
// "EMQuoten.emq" in its two layouts. The old one is a headerless sequence of 64-byte records: the
// date as a day-number double, thirteen single-precision euro amounts (-1.0 = unknown) and four
// spare bytes. Floats cannot hold cents above 131.072 euros, so the program writes amounts as
// whole cents: a 16-byte header ("KWQUOTEN", version 2, record size 112), then per draw the date
// and thirteen signed 64-bit cent values (-1 = unknown, 0 = nobody won). Both are read, from
// disk and from a download; only the second is written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace kw {

inline constexpr std::size_t kQuotaHeaderBytes = 16;
inline constexpr std::size_t kFloatQuotaRecordBytes = 64;
inline constexpr std::size_t kCentQuotaRecordBytes = 112;
inline constexpr std::uint32_t kCentQuotaVersion = 2;
// 1.000.000.000 euros: no prize comes near it; anything above is a damaged amount.
inline constexpr std::int64_t kMaxAmountCents = 100'000'000'000;

enum class QuotaLayout { Floats, Cents };

// An amount that is no amount of money: below zero (other than the mark of an unknown one), not
// finite, or beyond kMaxAmountCents.
struct DamagedAmount {
  std::size_t record = 0;  // 0-based
  int prizeClass = 0;
};

struct QuotaFileContents {
  QuotaLayout layout = QuotaLayout::Cents;
  std::vector<TQuoten> records;  // damaged amounts read as unknown
  std::size_t tornBytes = 0;     // bytes after the last whole record
  std::optional<DamagedAmount> firstDamaged;
  std::size_t damagedCount = 0;
};

// Either layout, told apart by the header. Float amounts are rounded to the cent, halves away
// from zero. Damaged amounts read as unknown and are counted. Refused only for a header of
// another version.
Result<QuotaFileContents> DecodeQuotaFile(const std::vector<std::uint8_t>& bytes);
// The cent layout, header included.
std::vector<std::uint8_t> EncodeQuotaFile(const std::vector<TQuoten>& records);
// The old layout, for tests and for mirrors that still serve it.
std::vector<std::uint8_t> EncodeFloatQuotaFile(const std::vector<TQuoten>& records);

// The warning for damaged amounts read as unknown, naming the file and the first one's date and
// class; empty when there are none.
std::string DamagedAmountsWarning(const QuotaFileContents& contents, const std::string& fileName);

// A float amount in cents as the old layout meant it: kUnknownCents for negative, non-finite or
// absurd amounts.
std::int64_t CentsFromFloat(float amount);


}  // namespace kw
