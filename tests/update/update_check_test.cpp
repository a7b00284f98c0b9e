// The order of the check's network steps and what each answer leads to, with a transport that
// answers from a table. The real transports and servers are in servers_test.
#include "update/update_check.h"
#include "core/quota_file.h"

#include <gtest/gtest.h>

#include <map>

#include "real_history.h"
#include "update/downloads.h"
#include "update/version_info.h"

namespace kw::update {
namespace {

class ScriptedTransport : public Transport {
 public:
  bool online = true;
  // ftpSize returns this value as it stands, so leaving it empty makes the FTP server report no
  // size.
  std::optional<std::int64_t> ftp;
  std::map<std::string, GetReply> replies;  // by path below the server
  std::vector<std::string> log;
  // When set, the quotas GET returns a failed reply with kStoppedMessage and its last flag set. A
  // test can then see where a stop ends the check.
  bool stopOnQuotas = false;

  bool isOnline(const std::string&) override {
    log.push_back("online?");
    return online;
  }
  GetReply get(const GetRequest& r, const ProgressFn&, const std::atomic<bool>*) override {
    const std::string path = r.url.substr(std::string("https://srv/").size());
    log.push_back("GET " + path);
    if (stopOnQuotas && path == kServerQuotasPath) return GetReply{false, {}, kStoppedMessage, false, true};
    const auto it = replies.find(path);
    return it != replies.end() ? it->second : GetReply{false, {}, "Fehler 404", false, false};
  }
  std::optional<std::int64_t> ftpSize(const FtpSizeQuery& q) override {
    log.push_back("SIZE " + q.url);
    return ftp;
  }
};

// Builds a successful reply carrying `bytes`, with no error text and both trailing flags false.
GetReply Ok(std::vector<std::uint8_t> bytes) { return GetReply{true, std::move(bytes), {}, false, false}; }

// The local state holds the first `localDraws` real draws and as many quota records. The file size
// is 16 bytes per draw, so 8 draws give 128, which the tests compare with the FTP size (160 is 10
// draws).
CheckInputs Inputs(std::size_t localDraws) {
  CheckInputs in;
  in.server.sources.clear();  // draws and amounts from the mirror
  in.server.server = "https://srv/";
  in.server.ftpServer = "ftp://srv/";
  in.draws = kwtest::FirstRecords(kwtest::RealDraws(), localDraws);
  in.quotas = kwtest::FirstRecords(kwtest::RealQuotas(), localDraws);
  in.localDrawsFileSize = static_cast<std::int64_t>(localDraws * 16);
  in.programVersion = "1.7.1.1";
  return in;
}

ScriptedTransport ServerWith(std::size_t draws) {
  ScriptedTransport t;
  t.replies[kServerDrawsPath] = Ok(EncodeRecords(kwtest::FirstRecords(kwtest::RealDraws(), draws)));
  t.replies[kServerQuotasPath] = Ok(EncodeQuotaFile(kwtest::FirstRecords(kwtest::RealQuotas(), draws)));
  t.replies[kServerVersionPath] = Ok(*EncodeVersionRecord(45000, "1.7.2.0"));
  return t;
}

// Selects draws, quotas and version in that order; the last field says whether the user started
// the check.
CheckOptions All(bool userInitiated = false) { return CheckOptions{true, true, true, userInitiated}; }

// The server has 10 draws and the local side has 8, so the FTP size of 160 exceeds the local 128
// and the draws file is fetched. Each of the three files is fetched twice, once per pass. The
// quotas come back aligned to 10 draws, and the newer online version offers the download.
TEST(UpdateCheck, EveryPartInOrderEachDownloadInTwoPasses) {
  ScriptedTransport t = ServerWith(10);
  t.ftp = 160;  // larger than the local 8 draws
  const CheckResult r = RunCheck(Inputs(8), All(), t);
  EXPECT_EQ(t.log, (std::vector<std::string>{"online?", "SIZE ftp://srv/html/downloads/GZahlen.emz",
                                             "GET downloads/GZahlen.emz", "GET downloads/GZahlen.emz",
                                             "GET downloads/EMQuoten.emq", "GET downloads/EMQuoten.emq",
                                             "GET downloads/verinfos.ema", "GET downloads/verinfos.ema"}));
  EXPECT_EQ(StatusText(r.draws.status), "Aktualisiert");
  EXPECT_EQ(r.draws.appended.size(), 2u);
  EXPECT_EQ(StatusText(r.quotas.status), "Aktualisiert");
  EXPECT_EQ(r.quotas.merged, kwtest::FirstRecords(kwtest::RealQuotas(), 10)) << "aligned to the extended history";
  EXPECT_TRUE(r.version.checked);
  EXPECT_EQ(r.version.installed, "1.7.1.1");
  EXPECT_EQ(r.version.online, "1.7.2.0");
  EXPECT_TRUE(r.version.showDownload);
  EXPECT_FALSE(r.version.showNotChecked);
  EXPECT_TRUE(r.messages.empty());
}

// Each row sets the selection and the FTP size, then expects the exact call log. An FTP size of
// 128 equals the local file, so no draws GET follows and the status is NothingNewer. Only the
// version-only row clears showNotChecked.
TEST(UpdateCheck, WhatEachSelectionAsksAndShows) {
  struct Case {
    const char* name;
    CheckOptions options;
    std::optional<std::int64_t> ftp;
    std::vector<std::string> log;
    bool notChecked;
  };
  const std::string size = "SIZE ftp://srv/html/downloads/GZahlen.emz";
  const Case cases[] = {
      {"nothing selected", {}, 160, {"online?"}, true},
      {"server file not larger", {true, false, false, false}, 128, {"online?", size}, true},
      {"quotas only", {false, true, false, false}, 160,
       {"online?", "GET downloads/EMQuoten.emq", "GET downloads/EMQuoten.emq"}, true},
      {"version only", {false, false, true, false}, 160,
       {"online?", "GET downloads/verinfos.ema", "GET downloads/verinfos.ema"}, false},
  };
  for (const Case& c : cases) {
    ScriptedTransport t = ServerWith(10);
    t.ftp = c.ftp;
    const CheckResult r = RunCheck(Inputs(8), c.options, t);
    EXPECT_EQ(t.log, c.log) << c.name;
    EXPECT_EQ(r.version.showNotChecked, c.notChecked) << c.name;
    // A step that was not selected must stay NotRun rather than report NothingNewer.
    EXPECT_EQ(r.draws.status, c.options.draws ? StepStatus::NothingNewer : StepStatus::NotRun) << c.name;
  }
}

// The added draw, three days after the last one, is not counted in the 128-byte local file size.
// The draws step must fail with kUnsavedDrawMessage before any FTP or GET call, so the log holds
// only the online query.
TEST(UpdateCheck, UnsavedNewDrawIsNotFetchedOver) {
  ScriptedTransport t = ServerWith(10);
  t.ftp = 160;
  CheckInputs in = Inputs(8);
  in.draws.push_back(TGewZahlen{in.draws.back().datum + 3, {}, {}, 0});
  const CheckResult r = RunCheck(in, {true, false, false, false}, t);
  EXPECT_EQ(t.log, std::vector<std::string>{"online?"});
  EXPECT_EQ(r.draws.status, StepStatus::Failed);
  EXPECT_EQ(r.draws.message, kUnsavedDrawMessage);
}

// The first quotas GET returns the stop reply. The draws keep their update, the quotas fail with
// the stop message, the version is never fetched, and that single quotas GET is the last call
// logged.
TEST(UpdateCheck, StopEndsTheCheckAtTheRunningDownload) {
  ScriptedTransport t = ServerWith(10);
  t.stopOnQuotas = true;
  const CheckResult r = RunCheck(Inputs(8), All(), t);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.draws.status, StepStatus::Updated);
  EXPECT_EQ(r.quotas.status, StepStatus::Failed);
  EXPECT_EQ(r.quotas.message, "Die Aktualisierung wurde abgebrochen.");
  EXPECT_FALSE(r.version.checked);
  EXPECT_EQ(t.log.back(), "GET downloads/EMQuoten.emq");
}

// The first answer only proves the file and yields no result yet. The second answer decides, and
// when it fails, the server's message follows the sentence naming the file after a blank line.
TEST(TwoPassDownload, BothPassesMustArriveWholeAndLongEnough) {
  TwoPassDownload d("https://srv/downloads/GZahlen.emz", "GZahlen.emz", 1000);
  EXPECT_FALSE(d.answer(Ok({1, 2, 3, 4})));  // first pass proves the file
  auto second = d.answer(GetReply{false, {}, "Der Server hat die Verbindung vorzeitig beendet.", false, false});
  ASSERT_TRUE(second);
  ASSERT_FALSE(*second);
  EXPECT_EQ(second->error().message,
            "Die Datei \"GZahlen.emz\" konnte nicht vom Server geladen werden.\r\rDer Server hat die Verbindung "
            "vorzeitig beendet.");

  // A 3-byte answer is refused at once as too short, without waiting for a second pass.
  TwoPassDownload shortFile("https://srv/x", "verinfos.ema", 1000);
  auto three = shortFile.answer(Ok({1, 2, 3}));
  ASSERT_TRUE(three);
  ASSERT_FALSE(*three);
  EXPECT_EQ(three->error().message, "Die Datei \"verinfos.ema\" auf dem Server ist mit 3 Bytes zu kurz, um gültig zu sein.");
}

// What the user is told after a check: failures and notices in one box, the same message of
// draws and amounts once, nothing after a stop, only the connection message without one.
TEST(CheckMessages, OneBoxForWhatFailedThenTheCheckOwnMessages) {
  CheckResult r;
  r.draws.status = StepStatus::Failed;
  r.draws.message = "Keine der Quellen lieferte Gewinnzahlen.";
  r.quotas.status = StepStatus::Failed;
  r.quotas.message = r.draws.message;
  r.draws.notice = "Die Ausspielung vom 23.12.2025 steht auf dem Server mit anderen Zahlen.";
  r.sourceNotice = "Die Quelle https://a.example/x.zip ist nicht erreichbar.";
  r.version.message = "Die Datei \"verinfos.ema\" fehlt.";
  r.messages = {kCheckFailedMessage};
  // Draws and quotas fail with the same text, so it appears once, followed by the draws notice and
  // the source notice, separated by blank lines. The check's own messages form a second box, with
  // the version message after a single \r.
  EXPECT_EQ(CheckMessages(r), (std::vector<std::string>{r.draws.message + "\r\r" + r.draws.notice + "\r\r" + r.sourceNotice,
                                                         std::string(kCheckFailedMessage) + "\r" + r.version.message}));
  // StatusDetail appends the source notice to the given text, or gives the notice alone when the
  // text is empty.
  EXPECT_EQ(StatusDetail(r, r.draws.message), r.draws.message + "\r\r" + r.sourceNotice);
  EXPECT_EQ(StatusDetail(r, ""), r.sourceNotice);

  CheckResult stopped = r;
  stopped.stopped = true;
  EXPECT_TRUE(CheckMessages(stopped).empty());
  CheckResult offline = r;
  offline.online = false;
  offline.messages = {"Für die Aktualisierung muss eine Verbindung zum Internet bestehen."};
  EXPECT_EQ(CheckMessages(offline), offline.messages);
}

}  // namespace
}  // namespace kw::update
