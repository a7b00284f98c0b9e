#pragma once
// Reading zip archives (stored and deflated entries) from memory, for the operator's result
// archives, which come zipped. Everything is checked against the archive's own bounds: a damaged,
// cut or hostile archive is refused with a German message, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace kw {

struct ZipEntryInfo {
  std::string name;  // path inside the archive, "/"-separated, as UTF-8
  std::uint16_t flags = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t crc = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t localOffset = 0;
  bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

// True when the bytes start like a zip archive.
bool LooksLikeZip(const std::vector<std::uint8_t>& bytes);

// The entries of the central directory, in its order. `archiveName` is used in messages.
// Refuses zip64 and multi-part archives and a directory that does not fit the bytes.
Result<std::vector<ZipEntryInfo>> ListZipEntries(const std::string& archiveName,
                                                 const std::vector<std::uint8_t>& bytes);

// One entry unpacked and checked against its local header, sizes and CRC-32. Refuses encrypted
// entries and methods other than stored and deflated. An entry larger than `maxBytes` is refused
// without unpacking more than that.
Result<std::vector<std::uint8_t>> UnpackZipEntry(const std::string& archiveName, const std::vector<std::uint8_t>& bytes,
                                                 const ZipEntryInfo& entry, std::size_t maxBytes);

// "b.csv" of "a/b.csv": entry names in messages.
std::string_view LastPathPart(std::string_view entryName);

}  // namespace kw
