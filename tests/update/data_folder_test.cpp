// The server tree published from a data folder, and the data folder a check is applied to.
#include "update/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/quota_file.h"
#include "core/dates.h"
#include "core/file_io.h"
#include "real_history.h"
#include "update/installer_signature.h"
#include "update/version_info.h"

namespace kw::update {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
 protected:
  // Every test starts from ten valid draws and their amounts. The refusal test calls SetUp again
  // for each case, which rewrites both files after the previous case damaged them.
  void SetUp() override {
    kwtest::WriteBytes(dir_.file("GZahlen.emz"), EncodeRecords(kwtest::FirstRecords(kwtest::RealDraws(), 10)));
    kwtest::WriteBytes(dir_.file("EMQuoten.emq"), EncodeQuotaFile(kwtest::FirstRecords(kwtest::RealQuotas(), 10)));
  }
  std::string out() const { return dir_.file("server"); }
  kwtest::TempDir dir_;
};

TEST_F(DataFolder, PublishWritesTheServerTree) {
  // The script's bytes only need to come through publishing unchanged; they are compared byte for
  // byte below.
  kwtest::WriteBytes(dir_.file("kugelwerk.sh"), {'#', '!'});
  const auto publicKey = CreateKeyFiles(dir_.file("signatur.key"));
  ASSERT_TRUE(publicKey) << publicKey.error().message;
  // The publish date is written into verinfos.ema and read back below as version->date.
  const double today = EncodeDate(2024, 3, 19);
  auto files =
      PublishServerTree(dir_.path(), out(), "1.7.2.0", today, dir_.file("kugelwerk.sh"), dir_.file("signatur.key"));
  ASSERT_TRUE(files) << files.error().message;
  std::vector<std::string> paths;
  for (const auto& f : *files) paths.push_back(f.path);
  // The files are compared in the order PublishServerTree returns them, so a change in that order
  // fails this test.
  EXPECT_EQ(paths, (std::vector<std::string>{"downloads/GZahlen.emz", "downloads/EMQuoten.emq", "downloads/verinfos.ema",
                                             "EMI/aktuell.html", "downloads/emaupdate.sh", "downloads/emaupdate.sig"}));
  const auto signedVersion = VerifyInstaller(kwtest::ReadBytes(out() + "/downloads/emaupdate.sh"),
                                             kwtest::ReadBytes(out() + "/downloads/emaupdate.sig"), *publicKey, "1.7.1.1");
  ASSERT_TRUE(signedVersion) << signedVersion.error().message;
  EXPECT_EQ(*signedVersion, "1.7.2.0");
  EXPECT_EQ(kwtest::ReadBytes(out() + "/downloads/GZahlen.emz"), kwtest::ReadBytes(dir_.file("GZahlen.emz")));
  EXPECT_EQ(kwtest::ReadBytes(out() + "/downloads/EMQuoten.emq"), kwtest::ReadBytes(dir_.file("EMQuoten.emq")));
  EXPECT_EQ(kwtest::ReadBytes(out() + "/downloads/emaupdate.sh"), (std::vector<std::uint8_t>{'#', '!'}));
  const auto version = ReadVersionInfo(kwtest::ReadBytes(out() + "/downloads/verinfos.ema"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->version, "1.7.2.0");
  EXPECT_EQ(version->date, today);
  const std::string html = kwtest::ReadText(out() + "/EMI/aktuell.html");
  EXPECT_NE(html.find("<p>Aktuelle Programmversion: 1.7.2.0</p>"), std::string::npos);
  // The date range and the count of 10 follow from the ten records written in SetUp.
  EXPECT_NE(html.find("vom 13.02.2004 bis zum 16.04.2004 (10 Ausspielungen)"), std::string::npos) << html;
}

TEST_F(DataFolder, PublishRefusesDamagedOrMissingFilesAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* message;
  };
  const std::string draws = dir_.file("GZahlen.emz");
  const Case cases[] = {
      {"number out of range",
       [&] {
         auto b = kwtest::ReadBytes(draws);
         // Byte 13 of record 6 (offset 5*16) holds a star, as the expected message shows; 99 lies
         // outside the allowed 1 to 12.
         b[5 * 16 + 13] = 99;
         kwtest::WriteBytes(draws, b);
       },
       "Ihre Datei \"GZahlen.emz\" ist beschädigt: Datensatz 6 vom 19.03.2004 enthält die Sternzahl 99, erlaubt "
       "sind 1 bis 12.\r\rIch veröffentliche nichts."},
      {"quotas missing", [&] { fs::remove(dir_.file("EMQuoten.emq")); },
       "Im Datenordner fehlt die Datei \"EMQuoten.emq\".\r\rIch veröffentliche nichts."},
  };
  for (const Case& c : cases) {
    SetUp();
    c.damage();
    // Each refusal must leave the output folder uncreated, so a publish never leaves a partial
    // server tree behind.
    const auto refused = PublishServerTree(dir_.path(), out(), "1.7.1.1", 45000, "");
    ASSERT_FALSE(refused) << c.name;
    EXPECT_EQ(refused.error().message, c.message) << c.name;
    EXPECT_FALSE(fs::exists(out())) << c.name;
  }
  SetUp();
  // A version string with a suffix is refused even when both data files are valid, and again
  // nothing is created.
  EXPECT_FALSE(PublishServerTree(dir_.path(), out(), "1.7.1.1-beta12", 45000, ""));
  EXPECT_FALSE(fs::exists(out()));
}

TEST_F(DataFolder, DamagedLocalHistoryIsNotOverwritten) {
  auto b = kwtest::ReadBytes(dir_.file("GZahlen.emz"));
  // Byte 8 of record 4 is a main number, and zero is not allowed. ReadLocalData refuses the file
  // because the update would overwrite the damaged history.
  b[3 * 16 + 8] = 0;
  kwtest::WriteBytes(dir_.file("GZahlen.emz"), b);
  const auto refused = ReadLocalData(dir_.path());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Ihre Datei \"GZahlen.emz\" ist beschädigt: Datensatz 4 enthält kein gültiges Datum oder ungültige Zahlen. "
            "Die Aktualisierung würde die Datei überschreiben.\r\rIch breche ab.");
}

}  // namespace
}  // namespace kw::update
