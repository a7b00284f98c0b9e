/*
 * Checks the fixed little-endian byte layouts of the record codecs: a 16-byte draw record, the old
 * float quota file and 7-byte slip records. Each test also decodes the bytes back to values equal
 * to the ones encoded.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include "core/game_rules.h"
#include "core/quota_file.h"

namespace kw {
namespace {

TEST(Records, DrawLayoutIsLittleEndianFieldByField) {
  TGewZahlen d;
  d.datum = 45369.0;  // 18.03.2024
  d.GZ = {3, 9, 20, 30, 44};
  d.SZ = {2, 11};
  d.filler = 0xAB;
  std::vector<std::uint8_t> bytes;
  AppendRecord(bytes, d);
  // 16 bytes = 8 date bytes + 5 GZ + 2 SZ + 1 filler, which puts GZ at 8 to 12, SZ at 13 and 14
  // and the filler at 15.
  ASSERT_EQ(bytes.size(), 16u);
  // 45369.0 as an IEEE-754 double: 0x40E6272000000000, lowest byte first.
  const std::vector<std::uint8_t> date = {0, 0, 0, 0, 0x20, 0x27, 0xE6, 0x40};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), date);
  EXPECT_EQ(bytes[8], 3);
  EXPECT_EQ(bytes[12], 44);
  EXPECT_EQ(bytes[13], 2);
  EXPECT_EQ(bytes[14], 11);
  EXPECT_EQ(bytes[15], 0xAB);
  EXPECT_EQ(DecodeGewZahlen(bytes.data()), d);
}

// The old quota layout: class 13 sits at byte 8 + 4 * 12 = 56 of a record.
TEST(Records, FloatQuotaLayoutIsLittleEndianFieldByField) {
  TQuoten q;
  q.datum = 38030.0;
  for (int k = 1; k <= 13; ++k) q.cents(k) = k * 150;
  q.cents(13) = kUnknownCents;
  const auto bytes = EncodeFloatQuotaFile({q});
  // 64 = 8 date bytes + 13 classes × 4 bytes of float.
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes[56], 0x00);  // -1.0f is 0xBF800000
  EXPECT_EQ(bytes[59], 0xBF);
  const auto back = DecodeQuotaFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->records, std::vector<TQuoten>{q});
}

TEST(Records, SlipRecordsRoundTripAndIgnoreRemainder) {
  std::vector<TSchein> rows(2);
  rows[0].GZ = {2, 7, 12, 22, 38};
  rows[0].SZ = {4, 7};
  rows[1].GZ = {1, 2, 3, 4, 50};
  rows[1].SZ = {11, 12};
  auto bytes = EncodeRecords(rows);
  // Two records of 7 bytes each (5 GZ + 2 SZ), with no date.
  ASSERT_EQ(bytes.size(), 14u);
  bytes.push_back(99);  // a remainder shorter than one record
  // The trailing byte is dropped, not decoded as a partial row.
  EXPECT_EQ(DecodeSlipRecords(bytes), rows);
}

}  // namespace
}  // namespace kw
