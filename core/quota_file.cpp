/*
 * Turns the bytes of a quota file into TQuoten records and back. DecodeQuotaFile tells the two
 * layouts apart by the magic bytes. Without them the block is read as 64-byte float records. With
 * them the header's version and record size must match before 112-byte cent records are read.
 * Every amount passes a range check, and each one that fails becomes kUnknownCents and is reported
 * through NoteDamage. DamagedAmountsWarning names the first of these. The two encoders write
 * either layout from the same records.
 */
#include "core/quota_file.h"

#include <cmath>
#include <cstring>

#include "core/bytes.h"
#include "core/dates.h"

namespace kw {

namespace {
constexpr char kMagic[8] = {'K', 'W', 'Q', 'U', 'O', 'T', 'E', 'N'};

// The full 16 bytes are required, not just the 8 magic ones, so that the version and record size
// after the magic can always be read. Anything shorter or without the magic is read as floats.
bool HasHeader(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= kQuotaHeaderBytes && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

void NoteDamage(QuotaFileContents& out, std::size_t record, int prizeClass) {
  // The post-increment tests the count from before this amount, so only the first damaged amount
  // is kept; later ones only raise the count.
  if (out.damagedCount++ == 0) out.firstDamaged = DamagedAmount{record, prizeClass};
}
}  // namespace

std::int64_t CentsFromFloat(float amount) {
  // Every negative float, the -1.0 unknown mark included, becomes kUnknownCents here; the caller
  // tells the mark apart from damage.
  if (!std::isfinite(amount) || amount < 0.0f) return kUnknownCents;
  // A float times 100 is exact in a double, so rounding sees the true amount's halves.
  const double cents = std::round(static_cast<double>(amount) * 100.0);
  // This check also keeps the cast to int64 in range, since a float can reach about 3.4e38.
  if (cents > static_cast<double>(kMaxAmountCents)) return kUnknownCents;
  return static_cast<std::int64_t>(cents);
}

Result<QuotaFileContents> DecodeQuotaFile(const std::vector<std::uint8_t>& bytes) {
  QuotaFileContents out;
  if (!HasHeader(bytes)) {
    out.layout = QuotaLayout::Floats;
    // A trailing part shorter than 64 bytes is not decoded; its size goes to tornBytes. Each
    // record reads 60 bytes, and the stride skips the 4 spare ones.
    const std::size_t n = bytes.size() / kFloatQuotaRecordBytes;
    out.records.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      ByteReader rd(bytes.data() + i * kFloatQuotaRecordBytes);
      TQuoten r;
      r.datum = rd.f64();
      for (int k = 1; k <= static_cast<int>(r.q.size()); ++k) {
        const float amount = rd.f32();
        r.cents(k) = CentsFromFloat(amount);
        // Only -1.0 is the old unknown mark. Any other rejected float, for example -2.5 or NaN, is
        // counted as damage.
        if (r.cents(k) == kUnknownCents && amount != -1.0f) NoteDamage(out, i, k);
      }
      out.records.push_back(r);
    }
    out.tornBytes = bytes.size() % kFloatQuotaRecordBytes;
    return out;
  }
  ByteReader header(bytes.data() + sizeof kMagic);
  const std::uint32_t version = header.u32();
  const std::uint32_t recordBytes = header.u32();
  if (version != kCentQuotaVersion || recordBytes != kCentQuotaRecordBytes)
    return Refused("Die Quoten-Datei hat die Version " + std::to_string(version) +
                   ", die dieses Programm nicht kennt. Sie stammt wohl von einer neueren Programmversion.");
  // HasHeader guaranteed at least 16 bytes, so this subtraction cannot wrap.
  const std::size_t body = bytes.size() - kQuotaHeaderBytes;
  const std::size_t n = body / kCentQuotaRecordBytes;
  out.records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    ByteReader rd(bytes.data() + kQuotaHeaderBytes + i * kCentQuotaRecordBytes);
    TQuoten r;
    r.datum = rd.f64();
    for (int k = 1; k <= static_cast<int>(r.q.size()); ++k) {
      // The unsigned bits are taken back as signed, so the -1 written by EncodeQuotaFile returns
      // as kUnknownCents. Any other negative value, or any value above kMaxAmountCents, is damage.
      const auto cents = static_cast<std::int64_t>(rd.u64());
      const bool sane = cents == kUnknownCents || (cents >= 0 && cents <= kMaxAmountCents);
      r.cents(k) = sane ? cents : kUnknownCents;
      if (!sane) NoteDamage(out, i, k);
    }
    out.records.push_back(r);
  }
  out.tornBytes = body % kCentQuotaRecordBytes;
  return out;
}

std::vector<std::uint8_t> EncodeQuotaFile(const std::vector<TQuoten>& records) {
  std::vector<std::uint8_t> out;
  out.reserve(kQuotaHeaderBytes + records.size() * kCentQuotaRecordBytes);
  ByteWriter w(out);
  for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
  w.u32(kCentQuotaVersion);
  w.u32(static_cast<std::uint32_t>(kCentQuotaRecordBytes));
  for (const TQuoten& r : records) {
    w.f64(r.datum);
    for (std::int64_t c : r.q) w.u64(static_cast<std::uint64_t>(c));
  }
  return out;
}

std::vector<std::uint8_t> EncodeFloatQuotaFile(const std::vector<TQuoten>& records) {
  std::vector<std::uint8_t> out;
  out.reserve(records.size() * kFloatQuotaRecordBytes);
  ByteWriter w(out);
  for (const TQuoten& r : records) {
    w.f64(r.datum);
    // Any negative cent value is written as the -1.0 mark. The others become euros in single
    // precision, so large amounts can lose their cents.
    for (std::int64_t c : r.q) w.f32(c < 0 ? -1.0f : static_cast<float>(static_cast<double>(c) / 100.0));
    // Four zero bytes fill the record to 64 bytes: 8 + 13 × 4 + 4.
    w.u32(0);
  }
  return out;
}

std::string DamagedAmountsWarning(const QuotaFileContents& contents, const std::string& fileName) {
  // The index is checked before records is read, so a firstDamaged beyond the records gives no
  // warning at all.
  if (!contents.firstDamaged || contents.firstDamaged->record >= contents.records.size()) return {};
  const DamagedAmount& first = *contents.firstDamaged;
  const double day = contents.records[first.record].datum;
  // A NaN or out-of-range date is not passed to DateText; the text then names only the class.
  const std::string where = "Gewinnklasse " + std::to_string(first.prizeClass) +
                            (std::isfinite(day) && day >= 2 && day <= 2958465 ? " vom " + DateText(day) : std::string());
  const std::string what = "kein Geldbetrag zwischen 0 und 1.000.000.000 €";
  if (contents.damagedCount == 1)
    return "In der Datei \"" + fileName + "\" ist der Betrag der " + where + " " + what +
           ". Ich behandle ihn als unbekannt.";
  return "In der Datei \"" + fileName + "\" sind " + std::to_string(contents.damagedCount) + " Beträge " + what +
         ", der erste ist der der " + where + ". Ich behandle sie als unbekannt.";
}

}  // namespace kw
