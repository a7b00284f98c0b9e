/*
 * Builds zip archives in memory for tests. Each entry gets a local header followed by its name and
 * data, while its central header is collected in a second buffer. That buffer is appended after
 * all entries and followed by a 22-byte end record without a comment. Every field is written
 * little-endian through Put16 and Put32, and sizes and offsets are cut to 32 bits.
 */
#include "support/zip_writer.h"

#include <stdexcept>

#define ZLIB_CONST
#include <zlib.h>

namespace kwtest {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  z_stream s{};
  // Window bits of -15 ask zlib for raw deflate without its own header or checksum, which is the
  // form zip entries carry.
  if (deflateInit2_(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
                    static_cast<int>(sizeof(z_stream))) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound leaves room for the whole output, so a single Z_FINISH call has to complete the
  // stream.
  std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(data.size())));
  s.next_in = data.data();
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&s, Z_FINISH);
  out.resize(out.size() - s.avail_out);
  // The stream is freed before the status check, so a failure still releases it.
  deflateEnd(&s);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

}  // namespace

std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                                  bool deflate) {
  // 01.01.2024 12:00 in MS-DOS form.
  constexpr std::uint32_t kDosTime = 12 << 11;
  // The year counts from 1980 in bits 9 and up, the month sits in bits 5 to 8 and the day in bits
  // 0 to 4; the hour sits at bit 11 of the time.
  constexpr std::uint32_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
  std::vector<std::uint8_t> zip, directory;
  for (const auto& [name, data] : entries) {
    // The CRC is taken over the unpacked data.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    // Empty data is stored even when deflating, so empty files and folders keep method 0.
    const bool packed = deflate && !data.empty();
    const std::vector<std::uint8_t> body = packed ? Deflate(data) : data;
    const std::uint32_t method = packed ? 8 : 0;
    // Taken before the local header is written, so it points at that header's signature.
    const auto offset = static_cast<std::uint32_t>(zip.size());
    const auto nameLength = static_cast<std::uint32_t>(name.size());
    const auto packedSize = static_cast<std::uint32_t>(body.size());
    const auto size = static_cast<std::uint32_t>(data.size());

    Put32(zip, 0x04034b50);
    Put16(zip, 20);  // version needed: 2.0
    Put16(zip, 0);   // flags
    Put16(zip, method);
    Put16(zip, kDosTime);
    Put16(zip, kDosDate);
    Put32(zip, crc);
    Put32(zip, packedSize);
    Put32(zip, size);
    Put16(zip, nameLength);
    Put16(zip, 0);  // extra field
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), body.begin(), body.end());

    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by: MS-DOS, 2.0
    Put16(directory, 20);
    Put16(directory, 0);
    Put16(directory, method);
    Put16(directory, kDosTime);
    Put16(directory, kDosDate);
    Put32(directory, crc);
    Put32(directory, packedSize);
    Put32(directory, size);
    Put16(directory, nameLength);
    Put16(directory, 0);  // extra field
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip.insert(zip.end(), directory.begin(), directory.end());
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  // The entry count on this disk and the total count are equal because the archive has a single
  // part.
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directoryOffset);
  Put16(zip, 0);  // comment
  return zip;
}

}  // namespace kwtest
