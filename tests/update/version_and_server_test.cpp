// "verinfos.ema", the version comparison and the server addresses with their overrides.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/settings_ini.h"
#include "update/server_config.h"
#include "update/update_check.h"
#include "update/version_info.h"

namespace kw::update {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Marks the test failed when the version cannot be encoded, and then returns an empty record so
// the test still runs to its end.
Bytes Record(double date, const std::string& version) {
  auto r = EncodeVersionRecord(date, version);
  EXPECT_TRUE(r) << version;
  return r ? *r : Bytes{};
}

// A record is 24 bytes: 8 bytes before the length byte at offset 8, the text from offset 9, and
// zeros to the end. Of two records in one file, the later one is read.
TEST(VersionInfo, RecordLayoutAndTheLastRecordCounts) {
  const double day = EncodeDate(2024, 3, 18);
  Bytes file = Record(day, "1.7.1.0");
  ASSERT_EQ(file.size(), 24u);
  EXPECT_EQ(file[8], 7);  // length byte
  EXPECT_EQ(std::string(file.begin() + 9, file.begin() + 16), "1.7.1.0");
  for (std::size_t i = 16; i < 24; ++i) EXPECT_EQ(file[i], 0) << i;

  // The ä is one byte in Windows-1252, so this 10-character text fits the 12-character limit.
  const Bytes second = Record(day + 30, "2.0 Beta ä");
  file.insert(file.end(), second.begin(), second.end());
  const auto read = ReadVersionInfo(file);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read->version, "2.0 Beta ä");  // one Windows-1252 byte in the file
  EXPECT_EQ(read->date, day + 30);
}

// Each damaged file is made from one good record: the last byte cut off, a length byte of 13 or 0,
// or a newline inside the text. Every refusal starts with the same sentence naming the file.
TEST(VersionInfo, DamagedFilesAreRefused) {
  const Bytes good = Record(EncodeDate(2024, 3, 18), "1.7.1.1");
  struct Case {
    const char* name;
    Bytes bytes;
    const char* problem;
  };
  Bytes tooLong = good;
  tooLong[8] = 13;
  Bytes noText = good;
  noText[8] = 0;
  Bytes control = good;
  control[10] = '\n';
  const Case cases[] = {
      {"partial record", Bytes(good.begin(), good.end() - 1), "Sie besteht nicht aus ganzen Datensätzen von 24 Bytes (23 Bytes)."},
      {"length beyond 12", tooLong, "Die Versionsangabe ist 13 Zeichen lang, höchstens 12 sind möglich."},
      {"no text", noText, "Sie nennt keine Programmversion."},
      {"control character", control, "Die Versionsangabe enthält Steuerzeichen."},
  };
  for (const Case& c : cases) {
    const auto read = ReadVersionInfo(c.bytes);
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().message, std::string("Die heruntergeladene Datei \"verinfos.ema\" ist beschädigt: ") + c.problem)
        << c.name;
  }
  EXPECT_FALSE(EncodeVersionRecord(0, "1.7.1.1-beta1"));  // 13 characters
  EXPECT_FALSE(EncodeVersionRecord(0, ""));
  EXPECT_FALSE(EncodeVersionRecord(0, "1.7 ✓"));  // not in Windows-1252
}

// A server that names an older version must not get the old program installed.
TEST(VersionInfo, OnlyANewerVersionOffersTheDownload) {
  struct Case {
    const char* installed;
    const char* online;
    bool newer;
  };
  const Case cases[] = {
      {"1.7.1.1", "1.7.2.0", true},   {"1.7.1.1", "1.7.1.0", false}, {"1.7.1.1", "1.7.1.1", false},
      {"1.9", "1.10", true},          {"1.10", "1.9", false},        {"1.7", "1.7.0.0", false},
      {"1.7", "1.7.0.1", true},       {"2.0", "10.0", true},         {"1.07", "1.7", false},
      {"", "1.0", true},             {"1.0", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.installed, c.online), c.newer) << c.installed << " → " << c.online;
}

// Without an [Update] section every value is the built-in one. ResourceUrl joins the server and
// the path, while FtpSizeUrl puts html/downloads/ before the file name on the FTP server.
TEST(ServerSettings, BuiltInValuesAndTheirOverrides) {
  const ServerSettings builtIn = ReadServerSettings(IniFile::Parse(""));
  EXPECT_EQ(builtIn.server, kDefaultServer);
  EXPECT_EQ(builtIn.ftpServer, kDefaultFtpServer);
  EXPECT_EQ(builtIn.ftpUser, kDefaultFtpUser);
  EXPECT_EQ(builtIn.ftpPassword, kDefaultFtpPassword);
  EXPECT_EQ(ResourceUrl(builtIn, kServerDrawsPath), "https://download.kugelwerk.example/downloads/GZahlen.emz");
  EXPECT_EQ(FtpSizeUrl(builtIn, "GZahlen.emz"), "ftp://download.kugelwerk.example/html/downloads/GZahlen.emz");

  const ServerSettings mirror = ReadServerSettings(IniFile::Parse(
      "[Update]\r\nServer=http://127.0.0.1:8080/spiegel\r\nFtpServer=127.0.0.1:2121\r\nFtpUser=kw\r\nFtpPassword=\r\n"));
  auto checked = CheckServerSettings(mirror);
  ASSERT_TRUE(checked) << checked.error().message;
  EXPECT_EQ(ResourceUrl(*checked, kServerQuotasPath), "http://127.0.0.1:8080/spiegel/downloads/EMQuoten.emq");
  EXPECT_EQ(FtpSizeUrl(*checked, "GZahlen.emz"), "ftp://127.0.0.1:2121/html/downloads/GZahlen.emz");
  EXPECT_EQ(checked->ftpUser, "kw");
  EXPECT_EQ(checked->ftpPassword, "") << "a key that is there counts, even empty";

  // Empty addresses mean the built-in ones.
  EXPECT_EQ(ReadServerSettings(IniFile::Parse("[Update]\nServer=\nFtpServer= \n")).server, kDefaultServer);
}

// Draws and amounts come from the official sources unless "Quellen" says otherwise; an empty
// value means the mirror.
TEST(ServerSettings, SourcesAreTheOfficialOnesUntilQuellenNamesOthers) {
  // Only Server is set here, so the three built-in sources stay in place.
  const ServerSettings builtIn = ReadServerSettings(IniFile::Parse("[Update]\r\nServer=http://127.0.0.1:1/\r\n"));
  ASSERT_EQ(builtIn.sources.size(), 3u);
  EXPECT_EQ(builtIn.sources[0],
            "https://www.sto.api.fdj.fr/anonymous/service-draw-info/v3/documentations/1a2b3c4d-9876-4562-b3fc-2c963f66afe6");
  EXPECT_EQ(builtIn.sources[1], "https://media.fdj.fr/static-draws/csv/euromillions/euromillions_202002.zip");
  EXPECT_EQ(builtIn.sources[2], "https://www.national-lottery.co.uk/results/euromillions/draw-history/csv");
  EXPECT_TRUE(CheckServerSettings(builtIn));

  // Quellen is split on spaces and tabs, with surrounding blanks dropped; JoinSources puts single
  // spaces back between the entries.
  const ServerSettings own = ReadServerSettings(
      IniFile::Parse("[Update]\nQuellen= https://a.example/x.zip\thttp://127.0.0.1:8000/liste?jahr=2026  \n"));
  EXPECT_EQ(own.sources, (std::vector<std::string>{"https://a.example/x.zip", "http://127.0.0.1:8000/liste?jahr=2026"}));
  EXPECT_TRUE(CheckServerSettings(own)) << "a source may carry a query";
  EXPECT_EQ(JoinSources(own.sources), "https://a.example/x.zip http://127.0.0.1:8000/liste?jahr=2026");
  EXPECT_TRUE(ReadServerSettings(IniFile::Parse("[Update]\nQuellen=\n")).sources.empty());

  // One source with a file: address makes the whole settings invalid, and the message names that
  // source.
  ServerSettings bad;
  bad.sources = {"https://gut.example/a.zip", "file:///etc/passwd"};
  const auto refused = CheckServerSettings(bad);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Die Quellen-Adresse \"file:///etc/passwd\" ist keine gültige Adresse.\r\rIch breche ab.");
  // SourceFileName takes the last path segment without its query, or the host when the path is
  // empty.
  EXPECT_EQ(SourceFileName("https://media.fdj.fr/static-draws/csv/euromillions/euromillions_202002.zip"),
            "euromillions_202002.zip");
  EXPECT_EQ(SourceFileName("https://h.example/liste?jahr=2026"), "liste");
  EXPECT_EQ(SourceFileName("https://h.example/"), "h.example");
}

// Refused cases are empty text, a name without a scheme, a file: or ftp: scheme, a missing host, a
// space in the host, and a query.
TEST(ServerSettings, AddressesThatAreNoServerAreRefused) {
  for (const char* bad : {"", "download.kugelwerk.example", "file:///etc/passwd", "https://", "https://a b/",
                          "https://host/?x=1", "ftp://host/"}) {
    const auto r = NormaliseServerAddress(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().message, "Die Server-Adresse \"" + std::string(bad) + "\" ist keine gültige Adresse.\r\rIch breche ab.");
  }
  // Surrounding blanks are trimmed and a trailing slash is added, while the case of the scheme and
  // host is kept.
  EXPECT_EQ(*NormaliseServerAddress(" HTTPS://Mirror.example "), "HTTPS://Mirror.example/");
  EXPECT_FALSE(NormaliseFtpAddress("http://host/"));
  // The FTP form rejects an http scheme, accepts ftps, and keeps the port.
  EXPECT_EQ(*NormaliseFtpAddress("ftps://host:990"), "ftps://host:990/");
}

TEST(ServerSettings, InstallerComesOverHttpsOrFromThisMachineOnly) {
  struct Case {
    const char* server;
    const char* installer;
  };
  const Case cases[] = {
      {"https://mirror.example/", "https://mirror.example/downloads/emaupdate.sh"},
      {"http://mirror.example/kw/", "https://mirror.example/kw/downloads/emaupdate.sh"},
      {"HTTP://mirror.example/", "https://mirror.example/downloads/emaupdate.sh"},
      {"http://127.0.0.1:8000/", "http://127.0.0.1:8000/downloads/emaupdate.sh"},
      {"http://localhost/", "http://localhost/downloads/emaupdate.sh"},
      {"http://[::1]:81/", "http://[::1]:81/downloads/emaupdate.sh"},
      // Names that only look like this machine.
      {"http://127.0.0.1.evil.example/", "https://127.0.0.1.evil.example/downloads/emaupdate.sh"},
      {"http://localhost@evil.example/", "https://localhost@evil.example/downloads/emaupdate.sh"},
  };
  for (const Case& c : cases) {
    ServerSettings s;
    s.server = c.server;
    EXPECT_EQ(InstallerUrl(s), c.installer) << c.server;
    EXPECT_TRUE(IsSafeInstallerUrl(InstallerUrl(s))) << c.server;
  }
  // Data files keep the address as configured.
  ServerSettings plain;
  plain.server = "http://mirror.example/";
  EXPECT_EQ(ResourceUrl(plain, kServerDrawsPath), "http://mirror.example/downloads/GZahlen.emz");
  // Plain http to another host on the local network is refused, and so is ftp even to 127.0.0.1.
  EXPECT_FALSE(IsSafeInstallerUrl("http://192.168.1.2/x"));
  EXPECT_FALSE(IsSafeInstallerUrl("ftp://127.0.0.1/x"));
}

}  // namespace
}  // namespace kw::update
