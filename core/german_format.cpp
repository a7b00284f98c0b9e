/*
 * Formats and parses numbers with dot grouping and a decimal comma, independent of the locale,
 * through to_chars/from_chars and hand-written digit loops. FormatGrouped rounds on the exact
 * decimal expansion of a double. FormatCents and ParseGermanCents work in integer cents, so money
 * never passes through a binary fraction. ParseStrictInt reads 64-bit integers with an exact
 * overflow check. GroupDigits is the grouping step shared by the three formatters.
 */
#include "core/german_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kw {

namespace {
// Puts a dot before each digit whose count of remaining digits is a multiple of three. For
// "1234567" (n = 7), dots go before i = 1 and i = 4, giving "1.234.567". It expects bare digits;
// callers strip the sign first.
std::string GroupDigits(std::string_view digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}
}  // namespace

std::string FormatGrouped(double x, int decimals, int significant) {
  if (!std::isfinite(x)) return {};
  // The clamps keep the digit string bounded, and at least one significant digit is always kept.
  decimals = std::clamp(decimals, 0, 400);
  significant = std::max(significant, 1);
  // The exact decimal digits of |x|: a double's lowest bit is 2^(e - 53), so 53 - e places
  // after the point hold it exactly. The charconv routines ignore the C locale, which a GUI
  // toolkit may have switched to the user's.
  int e = 0;
  // frexp gives |x| = m * 2^e with 0.5 <= m < 1. For 17.125, e = 5, so 48 places. Large values get
  // 0 places and at most 309 integer digits, which fits in buf.
  std::frexp(x, &e);
  const int places = std::clamp(53 - e, 0, 1100);
  char buf[1500];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, places).ptr;
  std::string digits;
  std::size_t intLength = 0;
  for (const char* p = buf; p != end; ++p) {
    if (*p == '.')
      intLength = digits.size();
    else
      digits += *p;
  }
  // With 0 places to_chars writes no point, so every digit belongs to the integer part.
  if (places == 0) intLength = digits.size();

  // One rounding, half away from zero, at whichever comes first: the last significant digit
  // or the last decimal. A 5 as the first digit dropped is half or more.
  const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
  const std::size_t keep = std::min(intLength + static_cast<std::size_t>(decimals),
                                    firstSignificant + static_cast<std::size_t>(significant));
  const bool up = keep < digits.size() && digits[keep] >= '5';
  digits.resize(std::min(keep, digits.size()));
  digits.resize(intLength + static_cast<std::size_t>(decimals), '0');
  // Carries leftward through nines. 99.5 with 0 decimals: "99" becomes "00", i reaches 0, and a
  // leading 1 gives "100".
  if (up) {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++intLength;
    } else {
      ++digits[i - 1];
    }
  }

  std::string_view intPart(digits.data(), intLength);
  while (intPart.size() > 1 && intPart.front() == '0') intPart.remove_prefix(1);
  if (intPart.empty()) intPart = "0";
  // No "-0,00": a value that rounds to zero has no sign.
  const bool negative = x < 0 && digits.find_first_not_of('0') != std::string::npos;
  std::string out = negative ? "-" : "";
  out += GroupDigits(intPart);
  if (decimals > 0) {
    out += ',';
    out += std::string_view(digits).substr(intLength);
  }
  return out;
}

// to_string already writes the minus sign, so substr(1) drops it. INT64_MIN needs no negation
// here.
std::string FormatGroupedInteger(std::int64_t v) {
  const std::string digits = std::to_string(v);
  if (v >= 0) return GroupDigits(digits);
  // Appending instead of "-" + ...: GCC 12 -O3 reports a false -Wrestrict on the latter.
  std::string out = "-";
  out += GroupDigits(std::string_view(digits).substr(1));
  return out;
}

// Only plain spaces are trimmed. The comma becomes a point for from_chars. "1," and ",5" are both
// accepted; a lone sign is refused by the digit check.
std::optional<double> ParseGermanDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  text = text.substr(i, end - i);
  if (text.empty()) return std::nullopt;
  std::string ascii;
  std::size_t p = 0;
  if (text[0] == '+' || text[0] == '-') ascii += text[p++];
  bool digitsBefore = false, digitsAfter = false, comma = false;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c >= '0' && c <= '9') {
      (comma ? digitsAfter : digitsBefore) = true;
      ascii += c;
    } else if (c == ',' && !comma) {
      comma = true;
      ascii += '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digitsBefore && !digitsAfter) return std::nullopt;
  double v = 0;
  // from_chars rejects a leading '+', so it is skipped. Too many digits give result_out_of_range
  // and nullopt.
  const auto parsed = std::from_chars(ascii.data() + (ascii[0] == '+' ? 1 : 0), ascii.data() + ascii.size(), v);
  if (parsed.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FormatCents(std::int64_t cents) {
  const bool negative = cents < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN representable. For -300: magnitude 300 gives
  // "3", then "0" and "0", so "-3,00".
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string out = negative ? "-" : "";
  out += GroupDigits(std::to_string(magnitude / 100));
  out += ',';
  out += static_cast<char>('0' + magnitude % 100 / 10);
  out += static_cast<char>('0' + magnitude % 10);
  return out;
}

std::optional<std::int64_t> ParseGermanCents(std::string_view text) {
  // Blanks, sign and the digits are checked by the decimal reader; the value comes from the text.
  if (!ParseGermanDecimal(text)) return std::nullopt;
  std::size_t i = 0;
  while (text[i] == ' ') ++i;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  constexpr int kMaxWholeDigits = 12;
  std::int64_t whole = 0;
  int wholeDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Leading zeros are neither counted nor added, so "0000000000001" stays within the 12-digit
    // limit.
    if (whole == 0 && text[i] == '0') continue;
    // At most 12 whole digits, so whole * 100 stays far below the int64 range.
    if (++wholeDigits > kMaxWholeDigits) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
  }
  std::int64_t fraction = 0;
  int decimals = 0;
  bool roundUp = false;
  if (i < text.size() && text[i] == ',') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Only two decimals are kept, and the third alone decides the rounding. "0,125" gives 12 + 1
      // = 13, "0,1249" also gives 13, and "-0,125" gives -13, because the sign is applied last.
      if (decimals < 2) fraction = fraction * 10 + (text[i] - '0');
      else if (decimals == 2) roundUp = text[i] >= '5';
      ++decimals;
    }
  }
  // Pads short fractions: "3,5" gives fraction 50, and "3" gives 0.
  for (; decimals < 2; ++decimals) fraction *= 10;
  const std::int64_t cents = whole * 100 + fraction + (roundUp ? 1 : 0);
  return negative ? -cents : cents;
}

// Leading blanks only; a trailing blank is rejected as a non-digit.
std::optional<std::int64_t> ParseStrictInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, or a sign with nothing after it, is no number.
  if (i == text.size()) return std::nullopt;
  std::uint64_t v = 0;
  // The magnitude may reach 2^63 when negative, one more than INT64_MAX.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::int64_t>::max();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // v * 10 + d <= limit exactly when v <= (limit - d) / 10. "9223372036854775808" fails when
    // positive but reaches 2^63 when negative, which then returns INT64_MIN.
    if (v > (limit - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  if (negative) return v == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(v);
  return static_cast<std::int64_t>(v);
}

std::string InvalidIntegerMessage(std::string_view text) {
  std::string out = "'";
  out += text;
  out += "' ist kein gültiger Integerwert";
  return out;
}

}  // namespace kw
