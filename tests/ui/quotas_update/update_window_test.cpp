// The update window and the quota window's download against real servers on 127.0.0.1 (the
// update tests' HTTP, FTP and stalling servers), with every window made by the catalogue.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QPushButton>
#include <QTextBrowser>
#include <chrono>
#include <filesystem>
#include <functional>

#include "core/quota_file.h"
#include "core/dates.h"
#include "core/file_io.h"
#include "core/german_format.h"
#include "core/program.h"
#include "core/quota_store.h"
#include "core/settings_ini.h"
#include "core/settings_record.h"
#include "platform/installer_launch.h"
#include "platform/network_transport.h"
#include "ui/main/main_window.h"
#include "ui/settings_help/settings_window.h"
#include "ui/quotas_update/quota_window.h"
#include "ui/quotas_update/update_window.h"
#include "ui/common/message_box.h"
#include "support/archive_writer.h"
#include "support/zip_writer.h"
#include "ui/ui_fixture.h"
#include "update/installer_signature.h"
#include "update/local_servers.h"
#include "update/real_history.h"
#include "update/self_update.h"
#include "update/server_config.h"
#include "update/version_info.h"

namespace kwtest {
namespace {

namespace fs = std::filesystem;
using kw::ui::MessageBox;
using kw::ui::TFUpdate;

// One login serves both the settings written by pointAt and the FTP server that a test may start
// on the test's home folder.
constexpr const char* kFtpUser = "kw";
constexpr const char* kFtpPassword = "geheim";
// The panel colours the update window uses: green for a finished update, light red for a failure
// or for nothing newer.
const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x80, 0x80);

// A panel's colour is read from the Window role of its palette.
QColor PanelColour(const QWidget* panel) { return panel->palette().color(QPalette::Window); }

// One HTTP server for the suite over a shared folder: "tN/html/" is a test's web root, "tN/"
// the home of its FTP login.
class UpdateWindowTest : public UiTest {
 protected:
  // All tests share one HTTP server and one temporary folder for the whole suite;
  // TearDownTestSuite deletes the server before the folder it serves.
  static void SetUpTestSuite() {
    shared_ = new TempDir;
    http_ = new LocalServer(LocalServer::Http(shared_->path()));
  }
  static void TearDownTestSuite() {
    delete http_;
    delete shared_;
  }
  // The counter runs across the whole suite, so the third test gets the prefix "t3", the web root
  // "t3/html/" and its own request counts on the shared server.
  void SetUp() override {
    UiTest::SetUp();
    static int count = 0;
    prefix_ = "t" + std::to_string(++count);
    fs::create_directories(web("downloads"));
    fs::create_directories(web("EMI"));
    // By default the FTP address is an unused local port, so any FTP attempt fails and the HTTP
    // mirror is used; a test that wants FTP calls pointAt again with a real FTP server.
    pointAt(serverUrl(), "ftp://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
    // The first limit is how long the server may send nothing; the stall test sets it to 500 ms
    // and the message then speaks of 0,5 seconds.
    kw::ui::SetUpdateTransportOptions({std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)});
    MessageBox::clearShown();
  }
  // The online, start and transport hooks are reset after every test, so a test that fakes being
  // offline or catches program starts cannot affect the next test.
  void TearDown() override {
    UiTest::TearDown();
    kw::platform::SetOnlineHook({});
    kw::platform::SetStartDetachedHook({});
    kw::ui::SetUpdateTransportOptions({});
  }

  std::string home() const { return shared_->file(prefix_); }
  std::string web(const std::string& path) const { return home() + "/html/" + path; }
  std::string serverUrl() const { return http_->url() + prefix_ + "/html/"; }
  // Counts only the requests for this test's web root, because the server is shared by the whole
  // suite.
  int requestCount(const std::string& path) const { return http_->requestCount("/" + prefix_ + "/html/" + path); }

  // Writes the server, the sources, the FTP address and the login into the settings file in the
  // data folder; a failed write ends only this helper, and gtest marks the test as failed.
  void pointAt(const std::string& server, const std::string& ftp) {
    ASSERT_TRUE(kw::UpdateIniFile(dataDir() + kw::kIniFileName, [&](kw::IniFile& f) {
      f.write(kw::ini::kUpdateServer, server);
      f.write(kw::ini::kUpdateQuellen, "");  // draws and amounts from the mirror too
      f.write(kw::ini::kUpdateFtpServer, ftp);
      f.write(kw::ini::kUpdateFtpUser, kFtpUser);
      f.write(kw::ini::kUpdateFtpPassword, kFtpPassword);
    }));
  }
  // Serves the first draws of the real history together with their amounts, a version record dated
  // 01.08.2026 for the given version, and a small news page whose heading is "Neuigkeiten".
  void serve(std::size_t draws, const std::string& version) {
    WriteBytes(web(kw::update::kServerDrawsPath), kw::EncodeRecords(FirstRecords(RealDraws(), draws)));
    WriteBytes(web(kw::update::kServerQuotasPath), kw::EncodeQuotaFile(FirstRecords(RealQuotas(), draws)));
    WriteBytes(web(kw::update::kServerVersionPath), *kw::update::EncodeVersionRecord(kw::EncodeDate(2026, 8, 1), version));
    WriteBytes(web(kw::update::kServerNewsPath),
               {'<', 'h', '1', '>', 'N', 'e', 'u', 'i', 'g', 'k', 'e', 'i', 't', 'e', 'n', '<', '/', 'h', '1', '>'});
  }
  // The installer and its signature on the server, the maker's public key in the settings.
  void serveInstaller(const std::vector<std::uint8_t>& installer, const std::string& version) {
    WriteBytes(web(kw::update::kServerInstallerPath), installer);
    const std::string sig = *kw::update::SignInstaller(installer, version, maker_);
    WriteBytes(web(kw::update::kServerSignaturePath), std::vector<std::uint8_t>(sig.begin(), sig.end()));
    trustKey(maker_.publicKeyHex);
  }
  void trustKey(const std::string& hex) {
    ASSERT_TRUE(kw::UpdateIniFile(dataDir() + kw::kIniFileName,
                                  [&](kw::IniFile& f) { f.write(kw::ini::kUpdateSchluessel, hex); }));
  }
  // The local draws and quota files hold the first draws of the real history, which is the state
  // that a check starts from.
  void keepLocally(std::size_t draws) {
    writeDraws(FirstRecords(RealDraws(), draws));
    WriteBytes(dataDir() + kw::kQuotasFileName, kw::EncodeQuotaFile(FirstRecords(RealQuotas(), draws)));
  }
  // The update choices of the start-up settings.
  void choose(bool draws, bool quotas, bool version) {
    kw::SettingsRecord record;
    record.CBGewinnreihen = draws;
    record.CBGewinnQuoten = quotas;
    record.CBUpdates = version;
    ASSERT_TRUE(kw::WriteSettingsFile(dataDir() + kw::kSettingsFileName, record));
  }
  std::vector<std::uint8_t> localFile(const char* name) const { return ReadBytes(dataDir() + name); }

  // Fetching the window also starts the check for the items chosen in the settings, which is why
  // each test calls settle right after fetching it.
  TFUpdate* window() { return catalogue().updateWindow(); }
  // Lets the event loop run until the window's downloads are over.
  ::testing::AssertionResult settle(TFUpdate* w, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    // Runs queued events until the window is no longer busy or the time limit passes; the failure
    // message gives the limit in milliseconds.
    if (kw::platform::ProcessEventsUntil([w] { return !w->busy(); }, limit)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still busy after " << limit.count() << " ms";
  }
  // All messages shown so far, joined into one string, so a failing assertion shows what the user
  // was told.
  QString shownTexts() const {
    QStringList texts;
    for (const auto& shown : MessageBox::shown()) texts << shown.text;
    return texts.join(QStringLiteral(" | "));
  }

  static inline TempDir* shared_ = nullptr;
  static inline LocalServer* http_ = nullptr;
  std::string prefix_;
  // Every test gets a fresh maker key pair, so a signature made in one test cannot pass in
  // another.
  kw::update::KeyPair maker_ = *kw::update::MakeKeyPair();
};

TEST_F(UpdateWindowTest, TheCheckAtStartTakesNewDrawsAndQuotasSilentlyAndTheListsFollow) {
  // The server has the whole history, while the local files lack its last five draws and their
  // amounts.
  const std::size_t all = RealDraws().size();
  serve(all, "1.7.2.0");
  keepLocally(all - 5);
  choose(true, true, true);
  TFUpdate* w = window();
  // The title shows the running version, 1.7.1.1.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Updates"));
  EXPECT_TRUE(w->CB1->isChecked() && w->CB2->isChecked() && w->CB3->isChecked());
  ASSERT_TRUE(settle(w));
  // The check at start works silently: new data arrives without any message box.
  EXPECT_TRUE(MessageBox::shown().empty()) << shownTexts().toStdString();

  // Store and files: the five new draws and their amounts.
  EXPECT_EQ(store().draws(), RealDraws());
  EXPECT_EQ(localFile(kw::kDrawsFileName), kw::EncodeRecords(RealDraws()));
  for (std::size_t i = 0; i < all; ++i) ASSERT_EQ(store().quotas()[i], RealQuotas()[i]) << i;
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Aktualisiert"));
  EXPECT_EQ(PanelColour(w->PCB1), kGreen);
  EXPECT_EQ(w->LCB2->text(), QStringLiteral("Aktualisiert"));
  EXPECT_EQ(PanelColour(w->PCB2), kGreen);
  EXPECT_EQ(w->PAkt->text(), QStringLiteral("1.7.1.1"));
  EXPECT_EQ(w->POnl->text(), QStringLiteral("1.7.2.0"));
  EXPECT_TRUE(w->Panel6->isVisibleTo(w));
  EXPECT_FALSE(w->Panel4->isVisibleTo(w));
  EXPECT_FALSE(w->PInst->isVisibleTo(w));

  // The main window's date lists and the quota window's list end on the newest draw.
  const QString newest = QString::fromStdString(kw::DateText(RealDraws().back().datum));
  kw::ui::TFAuswertung* main = catalogue().mainWindow();
  EXPECT_EQ(main->Combo1->count(), static_cast<int>(all));
  EXPECT_EQ(main->ComboBox1->itemText(main->ComboBox1->count() - 1), newest);
  EXPECT_EQ(main->Combo2->currentText(), newest);
  kw::ui::TFQuoten* quotas = catalogue().quotaWindow();
  // The newest date sits at the last index of the quota window's list or after it, so the list has
  // grown with the store.
  EXPECT_GE(quotas->Combo1->findText(newest), static_cast<int>(all) - 1);

  // Asked again by the user: no FTP here, so the history is fetched and brings nothing newer.
  const int before = requestCount(kw::update::kServerDrawsPath);
  ASSERT_TRUE(w->RunCheck(true));
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(requestCount(kw::update::kServerDrawsPath), before + 2);
  // On the user's own request, finding nothing newer counts as a failed draws update with a red
  // panel and one information message, while the quotas still show as updated.
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Aktualisierung fehlgeschlagen"));
  EXPECT_EQ(PanelColour(w->PCB1), kRed);
  EXPECT_EQ(w->LCB2->text(), QStringLiteral("Aktualisiert"));
  ASSERT_EQ(MessageBox::shown().size(), 1u) << shownTexts().toStdString();
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Information);
  EXPECT_EQ(MessageBox::lastText(),
            QStringLiteral("Auf dem Server gibt es keine neueren Gewinnzahlen als bei Ihnen."));
  EXPECT_EQ(store().draws(), RealDraws());
}

// The default way: the operator's archive as a source; one source before it is missing and is
// named beside the outcome.
TEST_F(UpdateWindowTest, TheOfficialArchiveBringsTheDrawsAndAmountsItHas) {
  // Two counts: archived is the number of draws dated up to 07.08.2026, and upTo2025 is the number
  // of draws before 2026, which is all the local files keep.
  const double archiveEnd = kw::EncodeDate(2026, 8, 7);
  std::size_t archived = 0, upTo2025 = 0;
  while (archived < RealDraws().size() && RealDraws()[archived].datum <= archiveEnd) ++archived;
  while (RealDraws()[upTo2025].datum < kw::EncodeDate(2026, 1, 1)) ++upTo2025;
  keepLocally(upTo2025);
  const auto layout = kwtest::ArchiveLayout::Euromillions202002;
  std::vector<kw::TGewZahlen> draws;
  std::vector<kw::TQuoten> amounts;
  // The CSV holds only the draws that fall within the era of this archive layout, each with its
  // amounts.
  for (std::size_t i = 0; i < archived; ++i)
    if (kwtest::InArchiveEra(layout, RealDraws()[i].datum)) {
      draws.push_back(RealDraws()[i]);
      amounts.push_back(RealQuotas()[i]);
    }
  fs::create_directories(web("archiv"));
  WriteBytes(web("archiv/euromillions_202002.zip"),
             kwtest::MakeZip({{"euromillions_202002.csv", kwtest::WriteArchiveCsv(layout, draws, amounts)}}));
  ASSERT_TRUE(kw::UpdateIniFile(dataDir() + kw::kIniFileName, [&](kw::IniFile& f) {
    // Two sources separated by a space; the first does not exist on the server, so the update has
    // to fall back to the second.
    f.write(kw::ini::kUpdateQuellen, serverUrl() + "fehlt.zip " + serverUrl() + "archiv/euromillions_202002.zip");
  }));
  choose(true, true, false);
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  EXPECT_TRUE(MessageBox::shown().empty()) << shownTexts().toStdString();
  // The local draws up to 2025 plus the archive's draws give exactly the first archived draws of
  // the history.
  EXPECT_EQ(store().draws(), FirstRecords(RealDraws(), archived));
  for (std::size_t i = 0; i < archived; ++i) ASSERT_EQ(store().quotas()[i], RealQuotas()[i]) << i;
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Aktualisiert"));
  EXPECT_EQ(w->LCB2->text(), QStringLiteral("Aktualisiert"));
  // The missing source is named in the tooltip of the draws panel, not in a message box, because
  // the start-up check stays silent.
  EXPECT_TRUE(w->PCB1->toolTip().contains(QString::fromStdString(serverUrl() + "fehlt.zip"))) << w->PCB1->toolTip().toStdString();
  // The archive is downloaded once and gives both the draws and the amounts.
  EXPECT_EQ(requestCount("archiv/euromillions_202002.zip"), 1);
  // The lists follow the store.
  EXPECT_EQ(catalogue().mainWindow()->Combo1->count(), static_cast<int>(archived));

  // Asked again: nothing newer, which is no failure; the missing source is named in the message.
  ASSERT_TRUE(w->RunCheck(true));
  ASSERT_TRUE(settle(w));
  // Through the sources the outcome is "nothing newer online" rather than the failure of the first
  // test, but the user is still told which source could not be reached.
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Nichts aktuelleres online"));
  ASSERT_EQ(MessageBox::shown().size(), 1u) << shownTexts().toStdString();
  EXPECT_TRUE(MessageBox::lastText().contains(QString::fromStdString("Die Quelle " + serverUrl() + "fehlt.zip ist nicht erreichbar.")))
      << MessageBox::lastText().toStdString();
}

TEST_F(UpdateWindowTest, AServerHistoryOfTheLocalSizeIsNotFetched) {
  // Local and server history both hold 1900 draws, and a real FTP server now runs on this test's
  // home folder.
  serve(1900, "1.7.1.1");
  keepLocally(1900);
  const LocalServer ftp = LocalServer::Ftp(home(), kFtpUser, kFtpPassword);
  pointAt(serverUrl(), ftp.url());
  choose(true, false, true);
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  // The HTTP draws file is never requested, because the history on the server is no longer than
  // the local one.
  EXPECT_EQ(requestCount(kw::update::kServerDrawsPath), 0);
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Nichts aktuelleres online"));
  EXPECT_EQ(PanelColour(w->PCB1), kRed);
  // Not chosen: neutral and empty.
  EXPECT_EQ(w->LCB2->text(), QString());
  // A panel that was not chosen keeps the window's button colour and shows no text.
  EXPECT_EQ(PanelColour(w->PCB2), w->palette().color(QPalette::Button));
  // The same version: no download offered.
  EXPECT_EQ(w->POnl->text(), QStringLiteral("1.7.1.1"));
  // Online and running versions are the same, so no download is offered.
  EXPECT_FALSE(w->Panel6->isVisibleTo(w));
}

TEST_F(UpdateWindowTest, WithoutConnectionTheStartSaysSoQuietlyAndTheUserIsTold) {
  serve(1974, "1.7.2.0");
  keepLocally(1900);
  choose(true, true, true);
  // The online hook reports no connection for every address, so nothing goes out to the network.
  kw::platform::SetOnlineHook([](const std::string&) { return false; });
  // A copy of both local files before the window opens, to prove later that they stay unchanged.
  const auto files = std::make_pair(localFile(kw::kDrawsFileName), localFile(kw::kQuotasFileName));
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  EXPECT_TRUE(MessageBox::shown().empty()) << shownTexts().toStdString();
  for (const auto& [panel, label] : {std::pair{w->PCB1, w->LCB1}, std::pair{w->PCB2, w->LCB2}}) {
    EXPECT_EQ(label->text(), QStringLiteral("Keine Internetverbindung"));
    EXPECT_EQ(PanelColour(panel), kRed);
  }
  // The version panel says it was not checked.
  EXPECT_TRUE(w->Panel4->isVisibleTo(w));
  EXPECT_EQ(w->Panel4->text(), QStringLiteral("nicht geprüft"));

  // A query by the user, unlike the check at start, explains the missing connection in one message
  // and still sends no request.
  w->BAbfrage->click();
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(MessageBox::lastText(), QStringLiteral("Für die Aktualisierung muss eine Verbindung zum Internet bestehen."));
  EXPECT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(requestCount(kw::update::kServerDrawsPath), 0);
  EXPECT_EQ(std::make_pair(localFile(kw::kDrawsFileName), localFile(kw::kQuotasFileName)), files);
  EXPECT_EQ(store().draws().size(), 1900u);

  // The news page button needs the connection too and gives its own message.
  w->BAktuell->click();
  ASSERT_TRUE(settle(w));
  EXPECT_EQ(MessageBox::lastText(), QStringLiteral("Für den Seiten-Aufruf muss eine Verbindung zum Internet bestehen."));
}

TEST_F(UpdateWindowTest, AStalledServerEndsInTheTimeOutMessageAndChangesNothing) {
  const LocalServer stall = LocalServer::Stall();
  pointAt(stall.url(), "ftp://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
  // The server accepts the connection but sends nothing; after 500 ms of silence the download
  // gives up.
  kw::ui::SetUpdateTransportOptions({std::chrono::milliseconds(500), std::chrono::milliseconds(2000)});
  keepLocally(1900);
  const auto files = std::make_pair(localFile(kw::kDrawsFileName), localFile(kw::kQuotasFileName));
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  // The check at start chose nothing, so both items are ticked by hand before the query; the
  // button stays disabled until the work is done.
  w->CB1->setChecked(true);
  w->CB2->setChecked(true);
  w->BAbfrage->click();
  EXPECT_FALSE(w->BAbfrage->isEnabled());
  ASSERT_TRUE(settle(w));
  EXPECT_TRUE(w->BAbfrage->isEnabled());
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Aktualisierung fehlgeschlagen"));
  EXPECT_EQ(w->LCB2->text(), QStringLiteral("Aktualisierung fehlgeschlagen"));
  // Both failed files are reported in one message: the draws file with the timeout reason and the
  // quotas file by its name.
  ASSERT_EQ(MessageBox::shown().size(), 1u) << shownTexts().toStdString();
  const QString text = MessageBox::lastText();
  EXPECT_TRUE(text.contains(QStringLiteral("\"GZahlen.emz\" konnte nicht vom Server geladen werden"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Der Server hat 0,5 Sekunden lang keine Daten geschickt"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\"EMQuoten.emq\""))) << text.toStdString();
  EXPECT_EQ(std::make_pair(localFile(kw::kDrawsFileName), localFile(kw::kQuotasFileName)), files);
  EXPECT_EQ(store().draws().size(), 1900u);
}

TEST_F(UpdateWindowTest, StopEndsARunningDownloadAtOnce) {
  const LocalServer stall = LocalServer::Stall();
  pointAt(stall.url(), "ftp://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
  // The silence limit of 60 s is far above the 5 s allowed below, so only the stop button can end
  // this download in time.
  kw::ui::SetUpdateTransportOptions({std::chrono::seconds(60), std::chrono::milliseconds(2000)});
  keepLocally(100);
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  w->CB1->setChecked(true);
  w->BAbfrage->click();
  // The stop button is visible only while a download is running.
  ASSERT_TRUE(w->stopButton->isVisibleTo(w));
  // The first bytes of the history arrive, then the server falls silent.
  ASSERT_TRUE(kw::platform::ProcessEventsUntil(
      [w] { return w->progressLabel->text().contains(QStringLiteral("\"GZahlen.emz\" wird geladen: 10")); },
      std::chrono::seconds(20)))
      << w->progressLabel->text().toStdString();
  const auto clicked = std::chrono::steady_clock::now();
  w->stopButton->click();
  ASSERT_TRUE(settle(w, std::chrono::seconds(5)));
  // Stopping must end the download well before the silence limit would.
  EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(5));
  EXPECT_EQ(w->LCB1->text(), QStringLiteral("Aktualisierung fehlgeschlagen"));
  // A stop by the user counts as a failed update, but no message is shown.
  EXPECT_TRUE(MessageBox::shown().empty()) << shownTexts().toStdString();
  EXPECT_FALSE(w->stopButton->isVisibleTo(w));
  EXPECT_EQ(store().draws().size(), 100u);
}

TEST_F(UpdateWindowTest, TheNewVersionIsDownloadedAndInstalledAndTheProgramEnds) {
  serve(1900, "1.7.2.0");
  keepLocally(1900);
  // A tiny shell script serves as the installer; nothing runs it, because the start hook catches
  // every start.
  const std::vector<std::uint8_t> installer = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
  serveInstaller(installer, "1.7.2.0");
  choose(false, false, true);
  std::vector<std::vector<std::string>> started;
  // Each detached start is recorded as the program followed by its arguments, and reported as
  // started.
  kw::platform::SetStartDetachedHook([&](const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> call{program};
    call.insert(call.end(), args.begin(), args.end());
    started.push_back(call);
    return true;
  });
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  ASSERT_TRUE(w->Panel6->isVisibleTo(w));
  // Downloading the installer and verifying its signature shows the install panel, and the file is
  // stored at the installer path in the data folder.
  w->BDown->click();
  ASSERT_TRUE(settle(w));
  ASSERT_TRUE(w->PInst->isVisibleTo(w)) << shownTexts().toStdString();
  const std::string path = kw::update::InstallerPath(dataDir());
  EXPECT_EQ(ReadBytes(path), installer);

  // No: nothing starts, the user is told how to do it by hand.
  MessageBox::setNextAnswer(MessageBox::No);
  // With "No" as the answer, the install button starts nothing and explains how to install by
  // hand.
  w->BitBtn2->click();
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Installation wurde auf Ihren Wunsch abgebrochen.")));

  // Yes: the installer and the removal script start, and the program ends as on closing.
  kw::ui::TFAuswertung* main = catalogue().mainWindow();
  main->show();
  w->show();
  MessageBox::setNextAnswer(MessageBox::Yes);
  w->BitBtn2->click();
  // With "Yes", two programs start: the installer and a removal script, each found below by a part
  // of its call.
  ASSERT_EQ(started.size(), 2u);
  bool installerStarted = false, scriptStarted = false;
  for (const auto& call : started)
    for (const auto& part : call) {
      installerStarted |= part == path;
      // The removal script is recognised by a "/uis" part in its path and the ".sh" suffix.
      scriptStarted |= part.find("/uis") != std::string::npos && part.ends_with(".sh");
    }
  EXPECT_TRUE(installerStarted);
  EXPECT_TRUE(scriptStarted);
  // Both windows are closed, as when the program ends.
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(w->isVisible());
  // The hook did not run the removal scripts, so the test deletes them itself.
  for (const auto& call : started)
    for (const auto& part : call)
      if (part.ends_with(".sh") && part.find("/uis") != std::string::npos) fs::remove(part);
}

TEST_F(UpdateWindowTest, AMissingInstallerGivesTheFailureMessageAndLeavesNoFile) {
  serve(1900, "1.7.2.0");
  keepLocally(1900);
  choose(false, false, true);
  // The key is trusted, but no installer is on the server, so the download ends with a 404.
  trustKey(maker_.publicKeyHex);
  // An old installer from before must not survive a failed download.
  WriteBytes(kw::update::InstallerPath(dataDir()), {1, 2, 3, 4, 5});  // an old one
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  w->BDown->click();
  ASSERT_TRUE(settle(w));
  EXPECT_FALSE(w->PInst->isVisibleTo(w));
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Der Download ist gescheitert.")))
      << MessageBox::lastText().toStdString();
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("404")));
  EXPECT_FALSE(kw::FileExists(kw::update::InstallerPath(dataDir())));
}

TEST_F(UpdateWindowTest, AnInstallerThatFailsItsCheckIsNeitherKeptNorOfferedNorStarted) {
  serve(1900, "1.7.2.0");
  keepLocally(1900);
  choose(false, false, true);
  const std::vector<std::uint8_t> installer = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n', 'e', 'x', 'i', 't', '\n'};
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"no key in the settings", [&] { trustKey(""); },
       "Updates des Programms brauchen den Prüfschlüssel des Herstellers in den Einstellungen"},
      {"a login page", [&] { WriteBytes(web(kw::update::kServerInstallerPath), {'<', 'h', 't', 'm', 'l', '>'}); },
       "Der Server hat statt der Installations-Datei eine Webseite geschickt"},
      {"one byte changed",
       [&] {
         auto changed = installer;
         // One byte changed after signing, so the signature no longer matches the file.
         changed[3] = 'X';
         WriteBytes(web(kw::update::kServerInstallerPath), changed);
       },
       "Die Installations-Datei ist nicht die vom Hersteller signierte Datei"},
      {"signed by someone else", [&] { trustKey(kw::update::MakeKeyPair()->publicKeyHex); },
       "Die Installations-Datei stammt nicht vom Hersteller"},
      {"the running version", [&] { serveInstaller(installer, kw::kProgramVersion); },
       "Die Installations-Datei bringt die Version "},
      {"no signature", [&] { fs::remove(web(kw::update::kServerSignaturePath)); },
       "Die Signatur-Datei \"emaupdate.sig\" zur Installations-Datei ließ sich nicht vom Server laden."},
  };
  std::vector<std::string> started;
  kw::platform::SetStartDetachedHook([&](const std::string& program, const std::vector<std::string>&) {
    started.push_back(program);
    return true;
  });
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  const std::string path = kw::update::InstallerPath(dataDir());
  // Each round serves a good installer and signature first; since serveInstaller trusts the maker
  // key again, the key changes made by the previous case are undone as well.
  for (const Case& c : cases) {
    // A verified download first: "Installieren" is offered ...
    serveInstaller(installer, "1.7.2.0");
    w->BDown->click();
    ASSERT_TRUE(settle(w));
    ASSERT_TRUE(w->PInst->isVisibleTo(w)) << c.name << ": " << shownTexts().toStdString();
    // ... until a download fails its check.
    c.spoil();
    // Messages are cleared so that lastText comes from the spoiled download alone.
    MessageBox::clearShown();
    w->BDown->click();
    ASSERT_TRUE(settle(w));
    EXPECT_FALSE(w->PInst->isVisibleTo(w)) << c.name;
    EXPECT_TRUE(MessageBox::lastText().startsWith(QString::fromUtf8(c.message)))
        << c.name << ": " << MessageBox::lastText().toStdString();
    // A failed check removes even the verified installer of the round before.
    EXPECT_FALSE(kw::FileExists(path)) << c.name;
    // Even a forced "Installieren" starts nothing.
    MessageBox::setNextAnswer(MessageBox::Yes);
    w->BitBtn2->click();
    EXPECT_TRUE(started.empty()) << c.name;
    EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Es gibt keine geprüfte Installations-Datei")))
        << c.name << ": " << MessageBox::lastText().toStdString();
  }
}

TEST_F(UpdateWindowTest, TheNewsPageIsShownInTheWindow) {
  serve(100, "1.7.1.1");
  keepLocally(100);
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  w->BAktuell->click();
  ASSERT_TRUE(settle(w));
  // The news page is shown as plain text inside the window and requested exactly once.
  EXPECT_TRUE(w->web1->toPlainText().contains(QStringLiteral("Neuigkeiten"))) << w->web1->toPlainText().toStdString();
  EXPECT_EQ(requestCount(kw::update::kServerNewsPath), 1);
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(UpdateWindowTest, TickingAChoiceInTheSettingsTicksItHere) {
  TFUpdate* w = window();
  ASSERT_TRUE(settle(w));
  // With no settings written, the check at start has nothing chosen.
  EXPECT_FALSE(w->CB1->isChecked() || w->CB2->isChecked() || w->CB3->isChecked());
  kw::ui::TFOptionen* settings = catalogue().settingsWindow();
  settings->CBGewinnreihen->click();
  settings->CBUpdates->click();
  // Each tick in the settings window is mirrored at once in the update window: the draws tick sets
  // CB1 and the updates tick sets CB3, while CB2 was not touched.
  EXPECT_TRUE(w->CB1->isChecked());
  EXPECT_FALSE(w->CB2->isChecked());
  EXPECT_TRUE(w->CB3->isChecked());
  settings->CBGewinnreihen->click();
  EXPECT_FALSE(w->CB1->isChecked());
}

TEST_F(UpdateWindowTest, TheQuotaWindowsDownloadMergesTheAmountsIntoTheStore) {
  serve(1974, "1.7.1.1");
  keepLocally(1974);
  // Locally the last ten draws with published amounts have none yet.
  std::vector<kw::TQuoten> local = FirstRecords(RealQuotas(), 1974);
  // Draws 1937 to 1946, ten in all, have every amount set to the unknown marker in the local file.
  for (std::size_t i = 1937; i < 1947; ++i) local[i].q.fill(kw::kUnknownCents);
  WriteBytes(dataDir() + kw::kQuotasFileName, kw::EncodeQuotaFile(local));
  kw::ui::TFQuoten* quotas = catalogue().quotaWindow();
  // The store has loaded the blanked file, so the download really has something to fill in.
  ASSERT_NE(store().quotas()[1940], RealQuotas()[1940]);
  quotas->BOnlAkt->click();
  // The download button stays disabled until the download is over.
  EXPECT_FALSE(quotas->BOnlAkt->isEnabled());
  ASSERT_TRUE(kw::platform::ProcessEventsUntil([quotas] { return !quotas->downloading(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(quotas->LStatus->isVisibleTo(quotas));
  EXPECT_EQ(quotas->LStatus->text(), QStringLiteral("Aktualisierung erfolgreich"));
  for (std::size_t i = 0; i < 1974; ++i) ASSERT_EQ(store().quotas()[i], RealQuotas()[i]) << i;
  // The table shows the downloaded amounts.
  const int row = 1940;
  // The table cell is formatted from the downloaded cents by FormatCents.
  EXPECT_EQ(quotas->GQ->model()->index(row, 13).data().toString().toStdString(),
            kw::FormatCents(RealQuotas()[1940].cents(13)));
  EXPECT_TRUE(MessageBox::shown().empty()) << shownTexts().toStdString();

  // Offline, the quota window reports a failed update both in its status line and in a message.
  kw::platform::SetOnlineHook([](const std::string&) { return false; });
  quotas->BOnlAkt->click();
  ASSERT_TRUE(kw::platform::ProcessEventsUntil([quotas] { return !quotas->downloading(); }, std::chrono::seconds(30)));
  EXPECT_EQ(quotas->LStatus->text(), QStringLiteral("Aktualisierung fehlgeschlagen"));
  EXPECT_EQ(MessageBox::lastText(), QStringLiteral("Für die Aktualisierung muss eine Verbindung zum Internet bestehen."));
}

}  // namespace
}  // namespace kwtest
