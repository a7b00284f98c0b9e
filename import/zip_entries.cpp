/*
 * Reads single-part, non-Zip64 zip archives held in memory. ListZipEntries finds the end record by
 * scanning backwards, checks it and walks the central directory into ZipEntryInfo records. Callers
 * pass a chosen record with the same bytes to UnpackZipEntry. It checks the local header against
 * the record, copies stored data or inflates deflated data through zlib, and verifies the CRC.
 * Each failure becomes one German refusal naming the archive and, for an entry, its last path
 * part.
 */
#include "import/zip_entries.h"

#include <algorithm>

#include "core/cp1252.h"

#define ZLIB_CONST
#include <zlib.h>

namespace kw {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint16_t kMethodAes = 99;

// Little-endian reads; the caller must first make sure the bytes at `at` lie inside b.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}

// A name as it may stand in a message: no control characters, not endless.
std::string Shown(std::string_view text) {
  // It stops only before a lead byte, so UTF-8 characters stay whole; control bytes become '?'.
  constexpr std::size_t kMaxBytes = 80;
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (out.size() >= kMaxBytes && (u & 0xC0) != 0x80) {
      out += "…";
      break;
    }
    out += u < 0x20 || u == 0x7F ? '?' : c;
  }
  return out;
}

Error Damaged(const std::string& archive, const std::string& detail) {
  return Refused("\"" + Shown(archive) + "\" ist beschädigt oder unvollständig: " + detail + ".");
}

Error Zip64(const std::string& archive) {
  return Refused("\"" + Shown(archive) + "\" ist ein Zip64-Archiv; solche Archive kann ich nicht lesen.");
}

std::string EntrySubject(const std::string& archive, const ZipEntryInfo& entry) {
  return "\"" + Shown(archive) + ": " + Shown(LastPathPart(entry.name)) + "\"";
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMb = std::size_t{1} << 20;
  // Example: 64 << 20 gives "64 MB"; a size that is not whole megabytes is given in bytes.
  if (bytes >= kMb && bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  return std::to_string(bytes) + " Bytes";
}

std::uint32_t Crc32(const std::vector<std::uint8_t>& data) {
  uLong crc = crc32(0, nullptr, 0);
  // crc32 takes a 32-bit length; go in slices so that any size is fine.
  constexpr std::size_t kSlice = std::size_t{1} << 30;
  for (std::size_t at = 0; at < data.size(); at += kSlice) {
    const std::size_t n = std::min(kSlice, data.size() - at);
    crc = crc32(crc, data.data() + at, static_cast<uInt>(n));
  }
  return static_cast<std::uint32_t>(crc);
}

// Raw deflate data to at most `expected` + 1 bytes: one byte more than announced already shows
// a lie, so a bomb never gets further than that.
Result<std::vector<std::uint8_t>> Inflate(const std::string& subject, const std::uint8_t* data, std::uint32_t packed,
                                          std::uint32_t expected) {
  z_stream s{};
  // windowBits -15 selects raw deflate without a zlib header, as deflated zip entries store it.
  if (inflateInit2_(&s, -15, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK)
    return Refused(subject + " lässt sich nicht entpacken: zu wenig Speicher.");
  std::vector<std::uint8_t> out;
  // Example: expected 100 gives limit 101. A stream that would yield 200 bytes stops after 101 and
  // is refused as longer than announced, without the rest being produced.
  const std::size_t limit = std::size_t{expected} + 1;
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  s.next_in = data;
  s.avail_in = packed;
  int status = Z_OK;
  // Each pass grows out by at most 64 KB, never past limit. inflate fills it, and out then shrinks
  // by what stayed unused, so it holds only produced bytes.
  while (status == Z_OK && out.size() < limit) {
    const std::size_t before = out.size();
    out.resize(before + std::min(kChunk, limit - before));
    s.next_out = out.data() + before;
    s.avail_out = static_cast<uInt>(out.size() - before);
    status = inflate(&s, Z_NO_FLUSH);
    out.resize(out.size() - s.avail_out);
  }
  inflateEnd(&s);
  // Excess length is tested first, so an overlong stream is reported as such whatever status it
  // stopped with.
  if (out.size() > expected) return Refused(subject + " ist beschädigt: ausgepackt länger als angegeben.");
  if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
    return Refused(subject + " ist beschädigt: die gepackten Daten sind nicht lesbar.");
  // Z_BUF_ERROR: the input ended before the data did.
  if (status != Z_STREAM_END) return Refused(subject + " ist beschädigt: die gepackten Daten brechen ab.");
  // A stream that ended properly must also match the announced size exactly.
  if (out.size() != expected) return Refused(subject + " ist beschädigt: ausgepackt kürzer als angegeben.");
  return out;
}

}  // namespace

// Trailing separators are stripped first, so "data/2023/" yields "2023". Both '/' and '\' count as
// separators.
std::string_view LastPathPart(std::string_view entryName) {
  std::string_view name = entryName;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// An archive starts with a local header, or with the end record when it holds no entries.
bool LooksLikeZip(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) return false;
  const std::uint32_t signature = U32(bytes, 0);
  return signature == kLocalSignature || signature == kEndSignature;
}

Result<std::vector<ZipEntryInfo>> ListZipEntries(const std::string& archiveName,
                                                 const std::vector<std::uint8_t>& bytes) {
  // The end record closes the archive, behind it only its own comment of up to 64 KB.
  if (bytes.size() < kEndSize) return Damaged(archiveName, "das Inhaltsverzeichnis des Zip-Archivs fehlt");
  // lowest is the furthest back the end record can start, given a comment of at most 65535 bytes.
  // A candidate counts only if its comment-length field equals exactly the bytes after the record,
  // so signature bytes inside a comment are passed over.
  const std::size_t lowest = bytes.size() - kEndSize > kMaxCommentSize ? bytes.size() - kEndSize - kMaxCommentSize : 0;
  std::size_t end = bytes.size() - kEndSize;
  for (;; --end) {
    if (U32(bytes, end) == kEndSignature && std::size_t{U16(bytes, end + 20)} == bytes.size() - end - kEndSize) break;
    if (end == lowest) return Damaged(archiveName, "das Inhaltsverzeichnis des Zip-Archivs fehlt");
  }
  const std::uint16_t disk = U16(bytes, end + 4), cdDisk = U16(bytes, end + 6);
  const std::uint16_t onDisk = U16(bytes, end + 8), count = U16(bytes, end + 10);
  const std::uint32_t cdSize = U32(bytes, end + 12), cdOffset = U32(bytes, end + 16);
  // A Zip64 locator 20 bytes before the end record, or a count, size or offset at its maximum,
  // means the real values are kept elsewhere, and such archives are refused.
  const bool zip64 = (end >= 20 && U32(bytes, end - 20) == kZip64LocatorSignature) || count == 0xFFFF ||
                     cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF;
  if (zip64) return Zip64(archiveName);
  // Both disk numbers must be 0, and this disk must hold every entry.
  if (disk != 0 || cdDisk != 0 || onDisk != count)
    return Refused("\"" + Shown(archiveName) +
                   "\" ist ein Teil eines mehrteiligen Zip-Archivs; solche Archive kann ich nicht lesen.");
  // Widened to 64 bits so offset plus size cannot wrap. The directory must end at or before the
  // end record.
  if (std::uint64_t{cdOffset} + cdSize > end)
    return Damaged(archiveName, "das Inhaltsverzeichnis liegt außerhalb der Datei");

  std::vector<ZipEntryInfo> entries;
  const std::size_t cdEnd = std::size_t{cdOffset} + cdSize;
  std::size_t at = cdOffset;
  // at never passes cdEnd, because each header is checked to fit with its name, extra and comment
  // before at moves on, so cdEnd - at never wraps.
  for (std::uint16_t n = 0; n < count; ++n) {
    if (cdEnd - at < kCentralHeaderSize || U32(bytes, at) != kCentralSignature)
      return Damaged(archiveName, "das Inhaltsverzeichnis ist kürzer als angegeben");
    const std::size_t nameLength = U16(bytes, at + 28), extraLength = U16(bytes, at + 30),
                      commentLength = U16(bytes, at + 32);
    if (cdEnd - at - kCentralHeaderSize < nameLength + extraLength + commentLength)
      return Damaged(archiveName, "das Inhaltsverzeichnis ist kürzer als angegeben");
    ZipEntryInfo e;
    e.flags = U16(bytes, at + 8);
    e.method = U16(bytes, at + 10);
    e.crc = U32(bytes, at + 16);
    e.packedSize = U32(bytes, at + 20);
    e.size = U32(bytes, at + 24);
    e.localOffset = U32(bytes, at + 42);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data() + at + kCentralHeaderSize), nameLength);
    // Without the UTF-8 flag the name is in some code page of the packing machine.
    e.name = TextAsUtf8(raw);
    // A maximal size or offset in any entry also marks Zip64 data.
    if (e.packedSize == 0xFFFFFFFF || e.size == 0xFFFFFFFF || e.localOffset == 0xFFFFFFFF)
      return Zip64(archiveName);
    entries.push_back(std::move(e));
    at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  }
  return entries;
}

Result<std::vector<std::uint8_t>> UnpackZipEntry(const std::string& archiveName, const std::vector<std::uint8_t>& bytes,
                                                 const ZipEntryInfo& entry, std::size_t maxBytes) {
  const std::string subject = EntrySubject(archiveName, entry);
  // Everything the directory record alone can decide is checked before the data is touched:
  // encryption, then the method, then the declared size against maxBytes.
  if ((entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0 || entry.method == kMethodAes)
    return Refused(subject + " ist verschlüsselt; verschlüsselte Zip-Archive kann ich nicht lesen.");
  if (entry.method != kMethodStored && entry.method != kMethodDeflated)
    return Refused(subject + " ist mit einem Verfahren gepackt, das ich nicht lesen kann (Methode " +
                   std::to_string(entry.method) + ").");
  if (entry.size > maxBytes)
    return Refused(subject + " ist ausgepackt größer als " + SizeText(maxBytes) +
                   " und damit keine Datei mit Ergebnissen.");

  const std::size_t at = entry.localOffset;
  // at > size is tested first so that bytes.size() - at cannot wrap.
  if (at > bytes.size() || bytes.size() - at < kLocalHeaderSize || U32(bytes, at) != kLocalSignature)
    return Refused(subject + " ist beschädigt: sein Kopf fehlt.");
  const std::size_t nameLength = U16(bytes, at + 26), extraLength = U16(bytes, at + 28);
  // The data position uses the local header's own name and extra lengths, which may differ from
  // the directory's.
  const std::size_t dataAt = at + kLocalHeaderSize + nameLength + extraLength;
  if (dataAt > bytes.size() || bytes.size() - dataAt < entry.packedSize)
    return Refused(subject + " ist beschädigt: die Daten reichen über das Ende der Datei hinaus.");
  // The local header must agree on the method and must not be flagged encrypted either.
  if (U16(bytes, at + 8) != entry.method || (U16(bytes, at + 6) & kFlagEncrypted) != 0)
    return Refused(subject + " ist beschädigt: Kopf und Inhaltsverzeichnis widersprechen sich.");

  std::vector<std::uint8_t> out;
  if (entry.method == kMethodStored) {
    // Stored data is copied as it is, so its packed and unpacked sizes must be equal.
    if (entry.packedSize != entry.size)
      return Refused(subject + " ist beschädigt: seine Größenangaben widersprechen sich.");
    out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataAt),
               bytes.begin() + static_cast<std::ptrdiff_t>(dataAt + entry.size));
  } else {
    auto inflated = Inflate(subject, bytes.data() + dataAt, entry.packedSize, entry.size);
    if (!inflated) return inflated.error();
    out = std::move(*inflated);
  }
  // The CRC is checked for stored and deflated data alike.
  if (Crc32(out) != entry.crc) return Refused(subject + " ist beschädigt: die Prüfsumme stimmt nicht.");
  return out;
}

}  // namespace kw
