// A finished check taken into the data folder: merged afresh with the files as they are on disk,
// both files written together, never over a change made while the check ran.
#include "update/apply_update.h"

#include <gtest/gtest.h>

#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/program.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "real_history.h"

namespace kw::update {
namespace {

using kwtest::FirstRecords;
using kwtest::RealDraws;
using kwtest::RealQuotas;

// The folder holds the first 100 draws and their amounts; the mirror offered 102.
class ApplyUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    data.DataDir = dir.path();
    writeStores(100);
    data.Draws = FirstRecords(RealDraws(), 100);
    data.Quotas = FirstRecords(RealQuotas(), 100);
    result.draws.status = StepStatus::Updated;
    result.draws.file = EncodeRecords(FirstRecords(RealDraws(), 102));
    result.quotas.status = StepStatus::Updated;
    result.quotas.file = EncodeQuotaFile(FirstRecords(RealQuotas(), 102));
  }
  void writeStores(std::size_t n) {
    kwtest::WriteBytes(dir.file(kDrawsFileName), EncodeRecords(FirstRecords(RealDraws(), n)));
    kwtest::WriteBytes(dir.file(kQuotasFileName), EncodeQuotaFile(FirstRecords(RealQuotas(), n)));
  }
  std::vector<std::uint8_t> file(const char* name) const { return kwtest::ReadBytes(dir.file(name)); }

  kwtest::TempDir dir;
  DataSet data;
  CheckResult result;
};

TEST_F(ApplyUpdate, DrawsAndQuotasAreWrittenTogetherAndTaken) {
  ApplyCheck(data, result);
  EXPECT_EQ(result.draws.status, StepStatus::Updated);
  EXPECT_EQ(result.quotas.status, StepStatus::Updated);
  EXPECT_EQ(data.Draws, FirstRecords(RealDraws(), 102));
  EXPECT_EQ(data.Quotas, FirstRecords(RealQuotas(), 102));
  EXPECT_EQ(file(kDrawsFileName), EncodeRecords(data.Draws));
  EXPECT_EQ(file(kQuotasFileName), EncodeQuotaFile(data.Quotas));
}

// The check read 100 draws; meanwhile another writer saved draw 101 and one of its own amounts.
// Merging into the old copy would drop both.
TEST_F(ApplyUpdate, WhatWasSavedWhileTheCheckRanStays) {
  auto quotas = FirstRecords(RealQuotas(), 101);
  quotas[100].cents(1) = 0;  // the server has no class 1 there (unknown), the local one nobody-won
  auto served = FirstRecords(RealQuotas(), 102);
  served[100].cents(1) = kUnknownCents;
  result.quotas.file = EncodeQuotaFile(served);
  kwtest::WriteBytes(dir.file(kDrawsFileName), EncodeRecords(FirstRecords(RealDraws(), 101)));
  kwtest::WriteBytes(dir.file(kQuotasFileName), EncodeQuotaFile(quotas));
  ApplyCheck(data, result);
  EXPECT_EQ(result.draws.status, StepStatus::Updated);
  EXPECT_EQ(result.draws.appended, std::vector<TGewZahlen>{RealDraws()[101]});
  EXPECT_EQ(data.Draws, FirstRecords(RealDraws(), 102));
  EXPECT_EQ(data.Quotas[100].cents(1), 0);
  EXPECT_EQ(file(kDrawsFileName), EncodeRecords(data.Draws));

  // Saved meanwhile: everything the mirror had. Nothing newer, and no failure.
  writeStores(102);
  data.Draws = FirstRecords(RealDraws(), 100);
  result.draws.status = StepStatus::Updated;
  ApplyCheck(data, result);
  EXPECT_EQ(result.draws.status, StepStatus::NothingNewer);
  EXPECT_EQ(data.Draws, FirstRecords(RealDraws(), 102));
}

// A full disk while either file is written changes neither: no amounts without their draws, no
// draws that came without their amounts.
TEST_F(ApplyUpdate, AFailedWriteLeavesBothFilesAndTheStoreAsTheyWere) {
  const auto draws = file(kDrawsFileName), quotas = file(kQuotasFileName);
  const DataSet before = data;
  // 102 draws take 1,632 bytes, their amounts 11,440: the first fails the history's temporary
  // file, the second the amounts' after the history's is complete.
  for (const std::size_t full : {std::size_t{1000}, std::size_t{2000}}) {
    SCOPED_TRACE(full);
    CheckResult r = result;
    kw::testing::SimulateDiskFullAfter(full);
    ApplyCheck(data, r);
    kw::testing::SimulateDiskFullAfter(std::nullopt);
    EXPECT_EQ(r.draws.status, StepStatus::Failed);
    EXPECT_NE(r.draws.message.find("kein Platz mehr frei"), std::string::npos) << r.draws.message;
    EXPECT_EQ(r.quotas.status, StepStatus::Failed);
    EXPECT_EQ(file(kDrawsFileName), draws);
    EXPECT_EQ(file(kQuotasFileName), quotas);
    EXPECT_EQ(data.Draws, before.Draws);
    EXPECT_EQ(data.Quotas, before.Quotas);
  }
}

// The update window once wrote over a history it could not read at start.
TEST_F(ApplyUpdate, AHistoryThatCouldNotBeReadIsNeverWritten) {
  const auto draws = file(kDrawsFileName), quotas = file(kQuotasFileName);
  data.HistoryUnreadable = true;
  ApplyCheck(data, result);
  EXPECT_EQ(result.draws.status, StepStatus::Failed);
  EXPECT_EQ(result.draws.message, kHistoryUnreadableAtStartMessage);
  EXPECT_EQ(result.quotas.status, StepStatus::Failed);
  EXPECT_EQ(file(kDrawsFileName), draws);
  EXPECT_EQ(file(kQuotasFileName), quotas);
}

// Records of a damaged history that are held back (not shown) stay where they stood.
TEST_F(ApplyUpdate, HeldRecordsOfADamagedHistoryStay) {
  auto bytes = file(kDrawsFileName);
  bytes[50 * 16 + 13] = 13;  // a star 13 in draw 51: held back
  kwtest::WriteBytes(dir.file(kDrawsFileName), bytes);
  auto server = FirstRecords(RealDraws(), 102);
  server.erase(server.begin() + 50);
  result.draws.file = EncodeRecords(server);
  ASSERT_FALSE(LoadDraws(data));
  ApplyCheck(data, result);
  EXPECT_EQ(result.draws.status, StepStatus::Updated) << result.draws.message;
  auto expected = bytes;
  const auto appended = EncodeRecords(std::vector<TGewZahlen>{RealDraws()[100], RealDraws()[101]});
  expected.insert(expected.end(), appended.begin(), appended.end());
  EXPECT_EQ(file(kDrawsFileName), expected);
  EXPECT_EQ(data.HeldDraws.size(), 1u);
}

TEST_F(ApplyUpdate, NothingNewChangesNothing) {
  result.draws.status = StepStatus::NothingNewer;
  result.quotas.file = EncodeQuotaFile(FirstRecords(RealQuotas(), 100));
  const auto quotas = file(kQuotasFileName);
  ApplyCheck(data, result);
  EXPECT_EQ(result.quotas.status, StepStatus::Updated);
  EXPECT_EQ(data.Draws, FirstRecords(RealDraws(), 100));
  EXPECT_EQ(file(kQuotasFileName), quotas);
}

}  // namespace
}  // namespace kw::update
