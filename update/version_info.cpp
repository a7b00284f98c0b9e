/*
 * Reads and writes the 24-byte records of "verinfos.ema" and compares dotted version texts.
 * ReadVersionInfo checks that the file is made of whole records, then decodes only the last one.
 * EncodeVersionRecord builds a single record. IsNewerVersion walks both texts part by part, using
 * NextPart to split them and ComparePart to compare each pair.
 */
#include "update/version_info.h"

#include "core/bytes.h"
#include "core/cp1252.h"

namespace kw::update {

namespace {

constexpr const char* kFile = "verinfos.ema";

Error Damaged(const std::string& problem) {
  return Refused("Die heruntergeladene Datei \"" + std::string(kFile) + "\" ist beschädigt: " + problem);
}

// Bytes 0x80 and above pass, because Windows-1252 letters lie there; the cast keeps them from
// reading as negative.
bool HasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

Result<VersionRecord> ReadVersionInfo(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() % kVersionRecordSize != 0)
    return Damaged("Sie besteht nicht aus ganzen Datensätzen von 24 Bytes (" + std::to_string(bytes.size()) +
                   " Bytes).");
  // The last record starts 24 bytes before the end.
  const std::uint8_t* last = bytes.data() + bytes.size() - kVersionRecordSize;
  ByteReader rd(last);
  VersionRecord record;
  record.date = rd.f64();
  const std::size_t length = rd.u8();
  if (length == 0) return Damaged("Sie nennt keine Programmversion.");
  if (length > kMaxVersionTextLength)
    return Damaged("Die Versionsangabe ist " + std::to_string(length) + " Zeichen lang, höchstens 12 sind möglich.");
  // Offset 9 is the 8-byte date plus the length byte.
  const std::string raw(reinterpret_cast<const char*>(last + 9), length);
  if (HasControlCharacter(raw)) return Damaged("Die Versionsangabe enthält Steuerzeichen.");
  record.version = Cp1252ToUtf8(raw);
  return record;
}

Result<std::vector<std::uint8_t>> EncodeVersionRecord(double date, std::string_view version) {
  if (version.empty() || !FitsCp1252(version) || HasControlCharacter(version))
    return Refused("Die Versionsangabe \"" + std::string(version) + "\" ist keine gültige Programmversion.");
  const std::string raw = Utf8ToCp1252(version);
  if (raw.size() > kMaxVersionTextLength)
    return Refused("Die Versionsangabe \"" + std::string(version) + "\" ist länger als 12 Zeichen.");
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  w.f64(date);
  w.u8(static_cast<std::uint8_t>(raw.size()));
  // The text is padded with zeros to 12 bytes; with the 3 filler bytes the record comes to
  // 8+1+12+3 = 24.
  for (std::size_t i = 0; i < kMaxVersionTextLength; ++i)
    w.u8(i < raw.size() ? static_cast<std::uint8_t>(raw[i]) : std::uint8_t{0});
  for (int i = 0; i < 3; ++i) w.u8(0);
  return out;
}

namespace {

std::string_view NextPart(std::string_view& text) {
  const auto dot = text.find('.');
  const std::string_view part = text.substr(0, dot);
  // Without a dot, the whole rest is the part and the text becomes empty, which ends the loop.
  text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  return part;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// <0, 0, >0 as a is lower, equal or higher than b.
int ComparePart(std::string_view a, std::string_view b) {
  if (a.empty()) a = "0";
  if (b.empty()) b = "0";
  // Leading zeros are dropped, so "010" equals "10", and the longer number is larger: "10" beats
  // "9".
  if (AllDigits(a) && AllDigits(b)) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  }
  return a.compare(b);
}

}  // namespace

bool IsNewerVersion(std::string_view installed, std::string_view online) {
  while (!installed.empty() || !online.empty()) {
    const std::string_view mine = NextPart(installed), theirs = NextPart(online);
    // For "1.9" against "1.10", the first parts are equal and then "10" beats "9", so the result
    // is true. "1.0" against "1" ends equal and gives false.
    if (const int c = ComparePart(theirs, mine); c != 0) return c > 0;
  }
  return false;
}

}  // namespace kw::update
