// The update against real servers on 127.0.0.1: an HTTP server over a folder, an FTP server
// (pyftpdlib) for the size query, a server that stalls. Every test starts and stops its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/quota_file.h"
#include "core/dates.h"
#include "local_servers.h"
#include "platform/network_transport.h"
#include "real_history.h"
#include "update/apply_update.h"
#include "update/data_folder.h"
#include "update/downloads.h"
#include "update/installer_signature.h"
#include "update/self_update.h"
#include "update/update_check.h"
#include "update/version_info.h"

namespace kw::update {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using kwtest::FirstRecords;
using kwtest::RealDraws;
using kwtest::RealQuotas;

// The FTP login is started with this password; settings() sends ftpPassword_ instead, so a test
// can change that field to get a refused login.
constexpr const char* kFtpUser = "kw";
constexpr const char* kFtpPassword = "geheim";

// One HTTP server for the suite; each test has its own folder below its root: "tN/html/" is
// the test's web root, "tN/" the FTP login's home.
class UpdateServers : public ::testing::Test {
 protected:
  // Created once per suite with new because the members are static; every test's folder lies below
  // this one directory, so a single HTTP server serves them all.
  static void SetUpTestSuite() {
    shared_ = new kwtest::TempDir;
    http_ = new kwtest::LocalServer(kwtest::LocalServer::Http(shared_->path()));
  }
  // Deletes the server before the folder it serves, the reverse of the order they were created in.
  static void TearDownTestSuite() {
    delete http_;
    delete shared_;
  }
  void SetUp() override {
    // The counter is static and only grows, so each test gets a distinct prefix (t1, t2, ...) and
    // never sees the files or request counts of an earlier test on the shared server.
    static int count = 0;
    prefix_ = "t" + std::to_string(++count);
    fs::create_directories(web("downloads"));
    fs::create_directories(web("EMI"));
    // The local data folder lives under root_, a per-test temporary directory, so it starts empty
    // for each test.
    fs::create_directories(data());
    // Until startFtp replaces it, the FTP address points at a port nobody listens on, so the size
    // query fails unless a test starts an FTP server.
    ftpUrl_ = "ftp://127.0.0.1:" + std::to_string(kwtest::UnusedPort()) + "/";
  }
  // The offline hook set by one test must not leak into the next, so an empty hook is installed
  // after every test.
  void TearDown() override { platform::SetOnlineHook({}); }

  std::string data() const { return root_.file("data") + "/"; }
  std::string home() const { return shared_->file(prefix_); }
  std::string web(const std::string& path) const { return home() + "/html/" + path; }
  std::string serverUrl() const { return http_->url() + prefix_ + "/html/"; }
  // Counts the requests for one resource of this test, e.g. for prefix t3 the path "/t3/html/"
  // followed by the resource path.
  int requestCount(const std::string& path) const { return http_->requestCount("/" + prefix_ + "/html/" + path); }
  // rfind with position 0 is a prefix test: any request below "/tN/" counts, whether inside html
  // or not.
  bool anyRequest() const {
    for (const auto& r : http_->requests())
      if (r.rfind("/" + prefix_ + "/", 0) == 0) return true;
    return false;
  }

  // The served files are encoded by the same functions the program reads with, so a test can
  // compare them byte for byte with the local files afterwards.
  void serveDraws(const std::vector<TGewZahlen>& draws) { kwtest::WriteBytes(web(kServerDrawsPath), EncodeRecords(draws)); }
  void serveQuotas(const std::vector<TQuoten>& quotas) {
    kwtest::WriteBytes(web(kServerQuotasPath), EncodeQuotaFile(quotas));
  }
  void serveVersion(const std::string& version) {
    // The version record gets a fixed date, and the encoded result is dereferenced without a
    // check.
    kwtest::WriteBytes(web(kServerVersionPath), *EncodeVersionRecord(EncodeDate(2024, 3, 18), version));
  }
  // The served version equals programVersion in inputs(), so with serveAll the version check finds
  // nothing newer.
  void serveAll(std::size_t draws) {
    serveDraws(FirstRecords(RealDraws(), draws));
    serveQuotas(FirstRecords(RealQuotas(), draws));
    serveVersion("1.7.1.1");
  }
  // Writes the first n real draws and quotas as the user's local files; tests call it again in
  // loops because each update may rewrite them.
  void keepLocally(std::size_t draws) {
    kwtest::WriteBytes(data() + kDrawsFileName, EncodeRecords(FirstRecords(RealDraws(), draws)));
    kwtest::WriteBytes(data() + kQuotasFileName, EncodeQuotaFile(FirstRecords(RealQuotas(), draws)));
  }
  std::vector<Bytes> localFiles() const {
    return {kwtest::ReadBytes(data() + kDrawsFileName), kwtest::ReadBytes(data() + kQuotasFileName)};
  }
  // The FTP login's home folder holds "html/downloads/GZahlen.emz".
  void startFtp(const std::string& home) {
    // The server is owned by ftp_; resetting that pointer stops it, and ftpUrl_ then still names
    // its old address.
    ftp_ = std::make_unique<kwtest::LocalServer>(kwtest::LocalServer::Ftp(home, kFtpUser, kFtpPassword));
    ftpUrl_ = ftp_->url();
  }

  // Built anew on each call, so changes to ftpUrl_ or ftpPassword_ made after startFtp take effect
  // on the next update.
  ServerSettings settings() const {
    ServerSettings s;
    // Emptying sources sends both draws and amounts to the server given here.
    s.sources.clear();  // draws and amounts from the mirror
    s.server = serverUrl();
    s.ftpServer = ftpUrl_;
    s.ftpUser = kFtpUser;
    s.ftpPassword = ftpPassword_;
    return *CheckServerSettings(s);
  }

  // Reads the local files on every call, so a second update in the same test starts from what the
  // first one wrote.
  CheckInputs inputs() const {
    auto local = ReadLocalData(data());
    EXPECT_TRUE(local) << local.error().message;
    CheckInputs in;
    in.server = settings();
    in.draws = local->draws;
    in.quotas = local->quotas;
    in.localDrawsFileSize = local->drawsFileSize;
    in.programVersion = "1.7.1.1";
    return in;
  }

  // The whole update as the command-line tool does it: read, check, apply.
  CheckResult update(CheckOptions options, platform::TransportOptions transportOptions = {}) {
    // RunCheck does all the network work with a new transport, and only afterwards does ApplyCheck
    // write into the data folder.
    const CheckInputs in = inputs();
    auto transport = platform::MakeBlockingTransport(transportOptions);
    CheckResult result = RunCheck(in, options, *transport);
    DataSet folder;
    folder.DataDir = data();
    ApplyCheck(folder, result);
    return result;
  }

  int drawDownloads() const { return requestCount(kServerDrawsPath); }

  static inline kwtest::TempDir* shared_ = nullptr;
  static inline kwtest::LocalServer* http_ = nullptr;
  std::string prefix_;
  kwtest::TempDir root_;
  std::unique_ptr<kwtest::LocalServer> ftp_;
  std::string ftpUrl_;
  std::string ftpPassword_ = kFtpPassword;
};

// Judging by the tests, the fields select draws, quotas and version, and the last marks a check
// started by the user, which is when messages are shown.
constexpr CheckOptions kDraws{true, false, false, false};
constexpr CheckOptions kAll{true, true, true, false};
constexpr CheckOptions kAllByUser{true, true, true, true};

TEST_F(UpdateServers, WithoutConnectionNothingIsAskedAndTheStatusesSaySo) {
  serveAll(1974);
  keepLocally(1900);
  const auto before = localFiles();
  // Every address is reported as unreachable, so the check must give up before any request.
  platform::SetOnlineHook([](const std::string&) { return false; });

  const CheckResult atStart = update(kAll);
  EXPECT_FALSE(atStart.online);
  EXPECT_EQ(StatusText(atStart.draws.status), "Keine Internetverbindung");
  EXPECT_EQ(StatusText(atStart.quotas.status), "Keine Internetverbindung");
  EXPECT_TRUE(atStart.version.showNotChecked);
  // Started by the program, the offline case stays silent; started by the user (next call), it
  // produces exactly one message.
  EXPECT_TRUE(atStart.messages.empty()) << "the check at program start shows no message";

  const CheckResult byUser = update(kAllByUser);
  EXPECT_EQ(byUser.messages, std::vector<std::string>{"Für die Aktualisierung muss eine Verbindung zum Internet bestehen."});
  // Neither run reached the HTTP server, and the local files are byte for byte as before.
  EXPECT_FALSE(anyRequest());
  EXPECT_EQ(localFiles(), before);
}

// The FTP server runs over the test's home folder, which holds html/downloads/GZahlen.emz, so the
// size query finds the served file; its size equals the local one and no GET of the draws follows.
TEST_F(UpdateServers, ServerHistoryOfTheSameSizeIsNotDownloaded) {
  serveAll(1900);
  keepLocally(1900);
  startFtp(home());
  const CheckResult r = update(kDraws);
  EXPECT_EQ(StatusText(r.draws.status), "Nichts aktuelleres online");
  EXPECT_EQ(drawDownloads(), 0);
}

// Three ways the FTP size query can fail; in each the draws are fetched over HTTP anyway and the
// local file ends up as the full served history of 1974 draws.
TEST_F(UpdateServers, FailingSizeQueryDownloadsAnyway) {
  serveAll(1974);
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"nothing listens on the FTP port", [] {}},
      {"login refused",
       [&] {
         startFtp(home());
         ftpPassword_ = "falsch";
       }},
      {"no such file on the FTP server", [&] { startFtp(data()); }},
  };
  for (const Case& c : cases) {
    // Reset before every case, because the previous case has already updated the local files.
    keepLocally(1900);
    // Undoes the wrong password of the "login refused" case so it does not carry over.
    ftpPassword_ = kFtpPassword;
    c.prepare();
    const CheckResult r = update(kDraws);
    EXPECT_EQ(StatusText(r.draws.status), "Aktualisiert") << c.name << ": " << r.draws.message;
    EXPECT_EQ(kwtest::ReadBytes(data() + kDrawsFileName), EncodeRecords(RealDraws())) << c.name;
    // Stops the FTP server of this case; for the first case ftp_ is empty and reset does nothing.
    ftp_.reset();
  }
}

// No FTP server is started, so the size query fails, and the server's history is no longer than
// the local one.
TEST_F(UpdateServers, FailingSizeQueryWithoutNewerDrawsIsAFailedUpdate) {
  serveAll(1974);
  keepLocally(1974);
  const auto before = localFiles();
  const CheckResult r = update(kDraws);
  // Two GETs of the draws file are expected even though nothing new is taken over.
  EXPECT_EQ(drawDownloads(), 2) << "downloaded in two passes";
  EXPECT_EQ(StatusText(r.draws.status), "Aktualisierung fehlgeschlagen");
  EXPECT_EQ(r.draws.message, "Auf dem Server gibt es keine neueren Gewinnzahlen als bei Ihnen.");
  EXPECT_EQ(localFiles(), before);
}

// All three resources are only three bytes long, too short to be valid records.
TEST_F(UpdateServers, ResourcesOfThreeBytesCountAsFailedDownloads) {
  keepLocally(1900);
  const auto before = localFiles();
  for (const char* path : {kServerDrawsPath, kServerQuotasPath, kServerVersionPath})
    kwtest::WriteBytes(web(path), {1, 2, 3});
  const CheckResult r = update(kAllByUser);
  EXPECT_EQ(StatusText(r.draws.status), "Aktualisierung fehlgeschlagen");
  EXPECT_EQ(r.draws.message, "Die Datei \"GZahlen.emz\" auf dem Server ist mit 3 Bytes zu kurz, um gültig zu sein.");
  EXPECT_EQ(StatusText(r.quotas.status), "Aktualisierung fehlgeschlagen");
  // The version counts neither as checked nor as "not checked", and the user gets one summary
  // message ending in "\r".
  EXPECT_FALSE(r.version.checked);
  EXPECT_FALSE(r.version.showNotChecked);
  EXPECT_EQ(r.messages, std::vector<std::string>{"Die Aktualisierung hat leider nicht geklappt.\r"});
  EXPECT_EQ(localFiles(), before);
}

// Ten local draws are enough here; only the served version changes between cases.
TEST_F(UpdateServers, OnlyANewerVersionOnTheServerShowsTheDownloadArea) {
  keepLocally(10);
  struct Case {
    const char* online;
    bool download;
  };
  for (const Case c : {Case{"1.7.1.0", false}, Case{"1.7.1.1", false}, Case{"1.8.0.0", true}}) {
    serveVersion(c.online);
    // Only the version is checked, started by the user.
    const CheckResult r = update({false, false, true, true});
    EXPECT_TRUE(r.version.checked) << r.version.message;
    EXPECT_EQ(r.version.installed, "1.7.1.1");
    EXPECT_EQ(r.version.online, c.online);
    EXPECT_EQ(r.version.showDownload, c.download) << c.online;
    EXPECT_TRUE(r.messages.empty());
  }
}

TEST_F(UpdateServers, DamagedServerHistoryChangesNothing) {
  serveQuotas(RealQuotas());
  serveVersion("1.7.1.1");
  struct Case {
    const char* name;
    std::function<Bytes()> server;
    const char* messagePart;
  };
  const Case cases[] = {
      {"one number out of range",
       [] {
         Bytes b = EncodeRecords(RealDraws());
         // Records are 16 bytes, so offset 1950 * 16 starts the 1951st record, the one the
         // expected message names; byte 10 of it gets a value out of range.
         b[1950 * 16 + 10] = 77;
         return b;
       },
       "Datensatz 1.951 vom "},
      {"truncated last record",
       [] {
         Bytes b = EncodeRecords(RealDraws());
         // 1974 records of 16 bytes are 31,584 bytes; cutting 7 leaves 31,577, which the message
         // reports as not a multiple of 16.
         b.resize(b.size() - 7);
         return b;
       },
       "Sie endet mit einem unvollständigen Datensatz (31.577 Bytes sind kein Vielfaches von 16)."},
      {"shifted by one draw",
       [] { return EncodeRecords(std::vector<TGewZahlen>(RealDraws().begin() + 1, RealDraws().end())); },
       "passt nicht zu Ihren Gewinnzahlen: die 1. Ausspielung ist dort vom 20.02.2004, bei Ihnen vom 13.02.2004."},
  };
  for (const Case& c : cases) {
    keepLocally(1900);
    const auto before = localFiles();
    // Overwrites only the draws; quotas and version stay as served above for every case.
    kwtest::WriteBytes(web(kServerDrawsPath), c.server());
    // Draws and quotas are checked, the version is not.
    const CheckResult r = update({true, true, false, false});
    EXPECT_EQ(StatusText(r.draws.status), "Aktualisierung fehlgeschlagen") << c.name;
    EXPECT_NE(r.draws.message.find(c.messagePart), std::string::npos) << c.name << ": " << r.draws.message;
    EXPECT_NE(r.draws.message.find("Ich habe nichts übernommen."), std::string::npos) << c.name;
    // The quotas of the local draws are the server's: nothing to change there either.
    EXPECT_EQ(StatusText(r.quotas.status), "Aktualisiert") << c.name;
    EXPECT_FALSE(r.quotas.changed) << c.name;
    // The failed draws step must leave both local files untouched.
    EXPECT_EQ(localFiles(), before) << c.name;
  }
}

TEST_F(UpdateServers, DifferingOldDrawIsKeptAndNamedNewDrawsAppended) {
  keepLocally(1900);
  auto server = RealDraws();
  // Index 100 is within the 1900 local draws, so the server now disagrees on an old draw.
  server[100].SZ[0] = 8;  // 13.01.2006 has the stars 1 and 6; 8 is a star of that day too
  serveDraws(server);
  const CheckResult r = update(kDraws);
  EXPECT_EQ(StatusText(r.draws.status), "Aktualisiert");
  // 1974 served minus 1900 local gives the 74 appended draws.
  EXPECT_EQ(r.draws.appended.size(), 74u);
  EXPECT_NE(r.draws.notice.find("Die Ausspielung vom " + DateText(RealDraws()[100].datum) + " steht auf dem Server mit "
                                                                                            "anderen Zahlen"),
            std::string::npos)
      << r.draws.notice;
  // The file equals the unchanged real history: the local record 100 was kept and the 74 new ones
  // appended after it.
  EXPECT_EQ(kwtest::ReadBytes(data() + kDrawsFileName), EncodeRecords(RealDraws())) << "the local draw stays";
}

TEST_F(UpdateServers, StallingServerTimesOutAndChangesNothing) {
  keepLocally(1900);
  const auto before = localFiles();
  // A server that accepts the request and then sends nothing.
  const auto stall = kwtest::LocalServer::Stall();
  ServerSettings s = settings();
  s.server = stall.url();
  CheckInputs in = inputs();
  in.server = s;
  platform::TransportOptions quick;
  // 1500 ms without data ends the download; the expected message states it as "1,5 Sekunden".
  quick.stallTimeout = std::chrono::milliseconds(1500);
  auto transport = platform::MakeBlockingTransport(quick);
  const auto start = std::chrono::steady_clock::now();
  CheckResult r = RunCheck(in, kDraws, *transport);
  DataSet folder;
  folder.DataDir = data();
  ApplyCheck(folder, r);
  // The whole check, including ApplyCheck, must end well before ten seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(StatusText(r.draws.status), "Aktualisierung fehlgeschlagen");
  EXPECT_EQ(r.draws.message,
            "Die Datei \"GZahlen.emz\" konnte nicht vom Server geladen werden.\r\rDer Server hat 1,5 Sekunden lang "
            "keine Daten geschickt. Ich habe den Download abgebrochen.");
  EXPECT_EQ(localFiles(), before);

  // A download into a file that breaks off leaves the old file as it was.
  kwtest::WriteBytes(data() + "Update.sh", {'a', 'l', 't'});
  // The limit 1 << 20 is 1,048,576 bytes; the target file already holds three bytes that must
  // survive the broken download.
  const auto broken = DownloadFile(*transport, stall.url() + "downloads/emaupdate.sh", data() + "Update.sh", 1 << 20);
  EXPECT_FALSE(broken);
  EXPECT_EQ(kwtest::ReadBytes(data() + "Update.sh"), (Bytes{'a', 'l', 't'}));
}

TEST_F(UpdateServers, QuotasAreMergedByDate) {
  keepLocally(1900);
  auto local = FirstRecords(RealQuotas(), 1900);
  // local[5] is the sixth draw; the user's amount for class 13 there must survive the merge.
  local[5].cents(13) = 450;  // typed in by the user
  kwtest::WriteBytes(data() + kQuotasFileName, EncodeQuotaFile(local));
  // The server copy lacks its first record, knows nothing of class 13 in draw 6 and has a
  // corrected amount in draw 101.
  std::vector<TQuoten> server(RealQuotas().begin() + 1, RealQuotas().end());
  // With the first record dropped, server index 4 is the same draw as local index 5; the unknown
  // amount there must not replace the user's 450.
  server[4].cents(13) = kUnknownCents;
  // Server index 99 is overall index 100, draw 101; this corrected amount replaces the local one.
  server[99].cents(2) = 12345650;
  serveDraws(RealDraws());
  serveQuotas(server);

  const CheckResult r = update({true, true, false, false});
  ASSERT_EQ(StatusText(r.quotas.status), "Aktualisiert") << r.quotas.message;
  // Merged result: the first record, missing on the server, stays from the local file, the user's
  // amount stays, the server's correction is taken over.
  auto expected = RealQuotas();
  expected[5].cents(13) = 450;
  expected[100].cents(2) = 12345650;
  EXPECT_EQ(kwtest::ReadBytes(data() + kQuotasFileName), EncodeQuotaFile(expected));
}

TEST_F(UpdateServers, MissingResourceNamesTheServersAnswer) {
  keepLocally(10);
  // Only the quotas are checked, and nothing is served at all, so the server answers 404.
  const CheckResult r = update({false, true, false, false});
  EXPECT_EQ(r.quotas.message,
            "Die Datei \"EMQuoten.emq\" konnte nicht vom Server geladen werden.\r\rDie Datei gibt es auf dem Server "
            "nicht (Fehler 404).");
}

TEST_F(UpdateServers, AsynchronousRunAndStop) {
  serveAll(1974);
  keepLocally(1900);
  // The asynchronous runner delivers its callbacks through the Qt event loop, hence the
  // application object and ProcessEventsUntil.
  const auto app = platform::EnsureQtApplication();
  platform::AsyncJobRunner runner;
  const CheckInputs in = inputs();
  UpdateCheck check(in, kAll);
  bool done = false;
  std::int64_t received = 0;
  // The progress callback keeps the highest byte count it was given; the second argument is
  // ignored.
  ASSERT_TRUE(runner.start(check, [&](std::int64_t got, std::int64_t) { received = std::max(received, got); },
                           [&] { done = true; }));
  // While the first check runs, a second start is refused.
  EXPECT_FALSE(runner.start(check, {}, {})) << "one job at a time";
  ASSERT_TRUE(platform::ProcessEventsUntil([&] { return done; }, std::chrono::seconds(30)));
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(check.result().draws.appended.size(), 74u);
  EXPECT_EQ(StatusText(check.result().quotas.status), "Aktualisiert");
  EXPECT_EQ(check.result().version.online, "1.7.1.1");
  // The highest reported progress must equal the byte size of the full served quota file.
  EXPECT_EQ(received, static_cast<std::int64_t>(EncodeQuotaFile(RealQuotas()).size()));

  // Stopped while the server stalls: the check ends at once.
  const auto stall = kwtest::LocalServer::Stall();
  CheckInputs stalled = in;
  stalled.server.server = stall.url();
  UpdateCheck second(stalled, kAll);
  done = false;
  ASSERT_TRUE(runner.start(second, {}, [&] { done = true; }));
  // Processes events for 300 ms so the check is already waiting on the stalling server when stop
  // is called.
  platform::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
  runner.stop();
  ASSERT_TRUE(platform::ProcessEventsUntil([&] { return done; }, std::chrono::seconds(5)));
  EXPECT_TRUE(second.result().stopped);
  EXPECT_EQ(second.result().draws.message, "Die Aktualisierung wurde abgebrochen.");
  // After the stop, the quotas step never ran.
  EXPECT_EQ(second.result().quotas.status, StepStatus::NotRun);
}

TEST_F(UpdateServers, InstallerFromTheServerOnThisMachine) {
  keepLocally(10);
  const Bytes installer = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n', 'e', 'x', 'i', 't', '\n'};
  kwtest::WriteBytes(web(kServerInstallerPath), installer);
  // A fresh key pair each run; the public key goes into the settings below so the signature can be
  // checked against it.
  const KeyPair keys = *MakeKeyPair();
  const std::string sig = *SignInstaller(installer, "99.0", keys);
  kwtest::WriteBytes(web(kServerSignaturePath), Bytes(sig.begin(), sig.end()));
  ServerSettings s = settings();
  s.publicKey = keys.publicKeyHex;
  InstallerDownload job(s);
  auto transport = platform::MakeBlockingTransport();
  RunJob(job, *transport);
  ASSERT_TRUE(job.outcome().ok) << job.outcome().message;
  auto path = ApplyInstallerDownload(data(), job.outcome());
  ASSERT_TRUE(path);
  EXPECT_EQ(kwtest::ReadBytes(*path), installer);
  // Both the installer and its signature are requested twice during one download job.
  EXPECT_EQ(requestCount(kServerInstallerPath), 2);
  EXPECT_EQ(requestCount(kServerSignaturePath), 2);

  // With the installer gone, the second job must fail with the general installer message.
  fs::remove(web(kServerInstallerPath));
  InstallerDownload missing(s);
  RunJob(missing, *transport);
  EXPECT_FALSE(missing.outcome().ok);
  EXPECT_EQ(missing.outcome().message, InstallerFailedMessage());
  EXPECT_FALSE(ApplyInstallerDownload(data(), missing.outcome()));
  // The file the first run wrote no longer exists after the failed apply.
  EXPECT_FALSE(fs::exists(*path));
}

TEST_F(UpdateServers, InstallerIsNeverFetchedOverPlainHttpFromAnotherMachine) {
  auto transport = platform::MakeBlockingTransport();
  GetRequest direct;
  direct.url = "http://192.0.2.1/downloads/emaupdate.sh";
  direct.secureOnly = true;
  const GetReply refused = transport->get(direct, {}, nullptr);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "Die Adresse \"http://192.0.2.1/downloads/emaupdate.sh\" kann nicht geladen werden.");

  // The server on this machine may not hand the download on to plain http elsewhere.
  const auto redirect = kwtest::LocalServer::Redirect("http://kugelwerk.invalid/emaupdate.sh");
  ServerSettings s = settings();
  s.server = redirect.url();
  s.publicKey = MakeKeyPair()->publicKeyHex;
  InstallerDownload job(s);
  RunJob(job, *transport);
  EXPECT_FALSE(job.outcome().ok);
  // The detail names the redirect target and says that the installer is only loaded over https.
  EXPECT_EQ(job.outcome().detail,
            "Die Datei \"Update.sh\" konnte nicht vom Server geladen werden.\r\rDer Server leitet auf die Adresse "
            "\"http://kugelwerk.invalid/emaupdate.sh\" um. Die Installations-Datei wird nur über eine verschlüsselte "
            "Verbindung (https) geladen.");
}

}  // namespace
}  // namespace kw::update
