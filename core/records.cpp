/*
 * Writes and reads draw and tip-row records field by field through ByteWriter and ByteReader, in
 * the order the structs declare them. A draw is date, five numbers, two stars and filler (16
 * bytes); a tip row is five numbers and two stars (7 bytes). DecodeAll cuts a byte block into
 * whole records by Record::kSize.
 */
#include "core/records.h"

#include "core/bytes.h"

namespace kw {

void AppendRecord(std::vector<std::uint8_t>& out, const TGewZahlen& r) {
  ByteWriter w(out);
  w.f64(r.datum);
  w.bytes(r.GZ);
  w.bytes(r.SZ);
  w.u8(r.filler);
}

void AppendRecord(std::vector<std::uint8_t>& out, const TSchein& r) {
  ByteWriter w(out);
  w.bytes(r.GZ);
  w.bytes(r.SZ);
}

TGewZahlen DecodeGewZahlen(const std::uint8_t* p) {
  ByteReader rd(p);
  TGewZahlen r;
  r.datum = rd.f64();
  rd.bytes(r.GZ);
  rd.bytes(r.SZ);
  r.filler = rd.u8();
  return r;
}

TSchein DecodeSchein(const std::uint8_t* p) {
  ByteReader rd(p);
  TSchein r;
  rd.bytes(r.GZ);
  rd.bytes(r.SZ);
  return r;
}

namespace {
template <class Record, class Decode>
std::vector<Record> DecodeAll(const std::vector<std::uint8_t>& bytes, Decode decode) {
  std::vector<Record> out;
  // Integer division drops a trailing part shorter than one record.
  const std::size_t n = bytes.size() / Record::kSize;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(decode(bytes.data() + i * Record::kSize));
  return out;
}
}  // namespace

std::vector<TGewZahlen> DecodeDrawRecords(const std::vector<std::uint8_t>& bytes) {
  return DecodeAll<TGewZahlen>(bytes, DecodeGewZahlen);
}
std::vector<TSchein> DecodeSlipRecords(const std::vector<std::uint8_t>& bytes) {
  return DecodeAll<TSchein>(bytes, DecodeSchein);
}

}  // namespace kw
