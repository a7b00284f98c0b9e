// The new version: the installer file in the data folder, the texts around its start, and the
// script that removes the old program, run only on a copy in a temporary folder.
#include "update/self_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "core/program.h"
#include "local_servers.h"
#include "platform/installer_launch.h"
#include "platform/network_transport.h"
#include "support/temp_dir.h"
#include "update/installer_signature.h"

namespace kw::update {
namespace {

namespace fs = std::filesystem;

// The command file retries del until the program file is gone, then removes the program's folder
// and finally deletes itself; every line ends in "\r\n".
TEST(SelfRemoval, WindowsCommandFileLoopsDeletesAndRemovesItself) {
  EXPECT_EQ(SelfRemovalBatch("C:\\Programme\\Kugelwerk\\Kugelwerk.exe", "C:\\Temp\\uis1A2.bat"),
            ":Label1\r\n"
            "del \"C:\\Programme\\Kugelwerk\\Kugelwerk.exe\"\r\n"
            "if Exist \"C:\\Programme\\Kugelwerk\\Kugelwerk.exe\" goto Label1\r\n"
            "rmdir \"C:\\Programme\\Kugelwerk\"\r\n"
            "del \"C:\\Temp\\uis1A2.bat\"\r\n");
}

TEST(SelfRemoval, WindowsCommandFileQuotesEveryPath) {
  struct Case {
    const char* name;
    const char* program;
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      // Unquoted, "del C:\Users\Anna Maria\..." would delete "C:\Users\Anna" and "Maria\...".
      {"blanks", "C:\\Program Files\\Kugel werk\\Kugelwerk.exe",
       "C:\\Users\\Anna Maria\\AppData\\Local\\Temp\\uis42.bat",
       ":Label1\r\n"
       "del \"C:\\Program Files\\Kugel werk\\Kugelwerk.exe\"\r\n"
       "if Exist \"C:\\Program Files\\Kugel werk\\Kugelwerk.exe\" goto Label1\r\n"
       "rmdir \"C:\\Program Files\\Kugel werk\"\r\n"
       "del \"C:\\Users\\Anna Maria\\AppData\\Local\\Temp\\uis42.bat\"\r\n"},
      // cmd expands "%...%" even in quotes; "&" and parentheses stay literal only in quotes.
      {"percent, ampersand, parentheses", "D:\\Spiele & Lotto (alt)\\100%Kugel\\K.exe",
       "D:\\Tmp %TEMP%\\uis7.bat",
       ":Label1\r\n"
       "del \"D:\\Spiele & Lotto (alt)\\100%%Kugel\\K.exe\"\r\n"
       "if Exist \"D:\\Spiele & Lotto (alt)\\100%%Kugel\\K.exe\" goto Label1\r\n"
       "rmdir \"D:\\Spiele & Lotto (alt)\\100%%Kugel\"\r\n"
       "del \"D:\\Tmp %%TEMP%%\\uis7.bat\"\r\n"},
      // A program in a drive's root leaves the drive alone.
      {"drive root", "D:\\Kugelwerk.exe", "C:\\T\\uis1.bat",
       ":Label1\r\n"
       "del \"D:\\Kugelwerk.exe\"\r\n"
       "if Exist \"D:\\Kugelwerk.exe\" goto Label1\r\n"
       "del \"C:\\T\\uis1.bat\"\r\n"},
  };
  // The expected texts show each path in quotes and every '%' doubled, with the rmdir target being
  // the program path up to its last backslash.
  for (const Case& c : cases) EXPECT_EQ(SelfRemovalBatch(c.program, c.script), c.expected) << c.name;
}

struct RemovalCase {
  const char* name;
  // An extra file in the program's folder, which must keep the folder from being removed.
  bool otherFileInFolder;
  bool replacedMeanwhile;  // a new program was installed in the same place before the old one ended
  // Whether the program file and the folder are gone after the script ends.
  bool programRemoved;
  bool folderRemoved;
};

class SelfRemovalScript : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(SelfRemovalScript, WaitsForTheProcessThenRemovesOnlyTheOldProgram) {
  const RemovalCase& c = GetParam();
  kwtest::TempDir tmp;
  // A quote and a blank in the path: the script must quote it.
  const std::string folder = tmp.file("Kugel werk's Programm") + "/";
  fs::create_directories(folder);
  const std::string program = folder + "kugelwerk";
  kwtest::WriteBytes(program, {1, 2, 3});
  if (c.otherFileInFolder) kwtest::WriteBytes(folder + "Kugelwerk.qch", {4});

  // A short sleep plays the running old program; its pid is what the script waits on.
  kwtest::ChildProcess running({"sleep", "1"}, "");
  // The last argument bounds how long the script waits for that process; the give-up test passes
  // 1.
  auto script = WriteSelfRemovalScript(tmp.path(), program, running.pid(), 20);
  ASSERT_TRUE(script) << script.error().message;
  // The script is put into the given folder with a name starting "uis" and ending ".sh".
  EXPECT_EQ(fs::path(*script).filename().string().substr(0, 3), "uis");
  EXPECT_EQ(fs::path(*script).extension(), ".sh");

  kwtest::ChildProcess remover({"/bin/sh", *script}, "");
  // The old program stays while its process runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(fs::exists(program));
  // A new file at the old path while the old process still runs: the script must leave it, and
  // then also keep the folder.
  if (c.replacedMeanwhile) {
    fs::remove(program);
    kwtest::WriteBytes(program, {9, 9});
  }
  // The deadline turns a hanging script into a test failure; polling running() also collects the
  // finished sleep, since an uncollected child keeps its pid.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Reaping the finished "program" lets the script see that it has ended.
  while ((running.running() || remover.running()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(remover.running()) << "the script did not end";
  // Comparing with the expected flag checks both ways: removed where expected and kept where not.
  EXPECT_EQ(!fs::exists(program), c.programRemoved);
  EXPECT_EQ(!fs::exists(folder), c.folderRemoved);
  EXPECT_FALSE(fs::exists(*script)) << "the script deletes itself";
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, SelfRemovalScript,
                         ::testing::Values(RemovalCase{"AloneInItsFolder", false, false, true, true},
                                           RemovalCase{"FolderKeepsOtherFiles", true, false, true, false},
                                           RemovalCase{"NewProgramInstalledMeanwhile", false, true, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// With a limit of 1 and a process sleeping 30 seconds, the script must stop waiting within the
// 10-second window, keep the program and still delete itself.
TEST(SelfRemoval, GivesUpWithoutDeletingWhenTheProcessDoesNotEnd) {
  kwtest::TempDir tmp;
  const std::string program = tmp.file("kugelwerk");
  kwtest::WriteBytes(program, {1});
  kwtest::ChildProcess running({"sleep", "30"}, "");
  auto script = WriteSelfRemovalScript(tmp.path(), program, running.pid(), 1);
  ASSERT_TRUE(script);
  kwtest::ChildProcess remover({"/bin/sh", *script}, "");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (remover.running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(remover.running());
  EXPECT_TRUE(fs::exists(program));
  EXPECT_FALSE(fs::exists(*script));
}

TEST(Installer, CompleteDownloadBecomesAnExecutableFileAFailedOneLeavesNone) {
  kwtest::TempDir data;
  InstallerOutcome ok;
  ok.ok = true;
  ok.bytes = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
  // The expected path is data.path() with kInstallerFileName appended directly, so the folder path
  // serves as a prefix.
  auto path = ApplyInstallerDownload(data.path(), ok);
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(*path, data.path() + kInstallerFileName);
  EXPECT_EQ(kwtest::ReadBytes(*path), ok.bytes);
  struct stat st{};
  ASSERT_EQ(::stat(path->c_str(), &st), 0);
  // The owner's execute bit is set, so the written installer can be run directly.
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  InstallerOutcome failed;
  // A default InstallerOutcome is not ok; with only the message set it stands for a failed
  // download.
  failed.message = InstallerFailedMessage();
  const auto refused = ApplyInstallerDownload(data.path(), failed);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Der Download ist gescheitert. Versuchen Sie es bitte später noch einmal oder laden Sie das Update von der "
            "Tombolix-Domain \"www.kugelwerk.example\" herunter.");
  EXPECT_FALSE(fs::exists(*path)) << "a stale installer is not left to be started by hand";
}

TEST(Installer, MessagesNameTheInstallerInTheDataFolder) {
  EXPECT_EQ(InstallStartFailedMessage("/home/anna/.local/share/Kugelwerk/"),
            "Update konnte nicht gestartet werden. Bitte schließen Sie Tombolix und starten Sie das Update manuell "
            "durch Doppelklick auf die Datei \"Update.sh\" im Verzeichnis /home/anna/.local/share/Kugelwerk/.");
  // Declining names the program file that is to be deleted.
  EXPECT_NE(InstallDeclinedMessage("/d/", "kugelwerk").find("und die Datei \"kugelwerk\" gelöscht werden."),
            std::string::npos);
  // The question separates its paragraphs with "\r\r" before asking whether to go on.
  EXPECT_NE(InstallConfirmQuestion("/d/").find("\"Update.sh\" im Verzeichnis /d/ starten.\r\rSoll fortgefahren werden?"),
            std::string::npos);
}

TEST(Installer, StartedThroughTheShellOrATerminal) {
  kwtest::TempDir data;
  std::vector<std::vector<std::string>> started;
  // The hook records each start as program plus arguments instead of starting anything; returning
  // true reports success.
  platform::SetStartDetachedHook([&](const std::string& program, const std::vector<std::string>& args) {
    started.push_back({program});
    started.back().insert(started.back().end(), args.begin(), args.end());
    return true;
  });
  const std::string installer = data.file("Update.sh");
  // Without a file StartInstaller fails before the hook is called, which the later count of two
  // entries confirms.
  EXPECT_FALSE(platform::StartInstaller(installer)) << "no file, nothing started";
  kwtest::WriteBytes(installer, {'#', '!'});
  EXPECT_TRUE(platform::StartInstaller(installer));
  EXPECT_TRUE(platform::StartSelfRemoval("/tmp/uisAbc123.sh"));
  // The empty hook is set again so later tests are not caught by this one.
  platform::SetStartDetachedHook({});
  ASSERT_EQ(started.size(), 2u);
  // In a terminal when there is one ("-e" or "--" before the command), else directly.
  EXPECT_EQ(started[0].back(), installer);
  EXPECT_EQ(started[0][started[0].size() - 2], "/bin/sh");
  // The removal script is started directly, with no terminal.
  EXPECT_EQ(started[1], (std::vector<std::string>{"/bin/sh", "/tmp/uisAbc123.sh"}));
  struct stat st{};
  ASSERT_EQ(::stat(installer.c_str(), &st), 0);
  // StartInstaller leaves the owner's execute bit set on the installer.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Drives the job step by step: next() yields the action to perform and answerConnection or
// answerGet feeds the result back.
TEST(InstallerJob, FetchesInstallerThenSignatureOverHttpsWithTheInstallersTimeLimit) {
  ServerSettings s;
  s.server = "http://download.kugelwerk.example/";
  s.installerTimeoutSeconds = 7;
  s.dataTimeoutSeconds = 3;
  s.publicKey = MakeKeyPair()->publicKeyHex;
  InstallerDownload job(s);
  ASSERT_TRUE(std::holds_alternative<ConnectionTest>(job.next()));
  job.answerConnection(true);
  const GetRequest installer = std::get<GetRequest>(job.next());
  EXPECT_EQ(installer.url, InstallerUrl(s));
  EXPECT_EQ(installer.totalTimeout, std::chrono::seconds(7));
  EXPECT_TRUE(installer.secureOnly);
  for (int pass = 0; pass < 2; ++pass) job.answerGet({true, ToBytes("#!/bin/sh\nexit 0\n"), {}, false, false});
  const GetRequest signature = std::get<GetRequest>(job.next());
  // The signature URL is the server address with "http" replaced by "https" and
  // "downloads/emaupdate.sig" appended.
  EXPECT_EQ(signature.url, "https://download.kugelwerk.example/downloads/emaupdate.sig");
  // The signature is fetched with the data time limit of 3 seconds, the installer with its own of
  // 7.
  EXPECT_EQ(signature.totalTimeout, std::chrono::seconds(3));
  EXPECT_TRUE(signature.secureOnly);
}

// The installer job against an HTTP server on this machine, one folder per case: the server
// holds an installer and its signature file, the settings a key, the data folder an old
// installer. Whatever goes wrong, no installer is left and nothing is started.
class InstallerJobOnServer : public ::testing::Test {
 protected:
  // One server and one shared folder serve the whole suite; each case uses its own subfolder
  // "cN/", so the files of different cases never clash.
  static void SetUpTestSuite() {
    shared_ = new kwtest::TempDir;
    http_ = new kwtest::LocalServer(kwtest::LocalServer::Http(shared_->path()));
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it serves from.
    delete http_;
    delete shared_;
  }
  // Clears the start hook after each test, so a failing case cannot leave it set for the next
  // test.
  void TearDown() override { platform::SetStartDetachedHook({}); }
  static inline kwtest::TempDir* shared_ = nullptr;
  static inline kwtest::LocalServer* http_ = nullptr;
};

struct ServedCase {
  const char* name;
  // What the server holds (nullopt: no such file) and the key of the settings.
  std::function<void(std::optional<Bytes>& installer, std::optional<Bytes>& sig, std::string& key)> spoil;
  const char* message;     // the start of the refusal; empty: verified
  const char* detail = "";  // part of the outcome's detail
  bool asked = true;        // the installer was requested at all
};

TEST_F(InstallerJobOnServer, OnlyTheSignedNewerInstallerIsWrittenAndStarted) {
  const KeyPair maker = *MakeKeyPair();
  const KeyPair stranger = *MakeKeyPair();
  const Bytes original = ToBytes("#!/bin/sh\necho Kugelwerk 99.1\nexit 0\n");
  // Signs the unchanged original, so a case can change the installer, the signer or the version
  // independently.
  const auto signedBy = [&original](const KeyPair& keys, const std::string& version) {
    return ToBytes(*SignInstaller(original, version, keys));
  };
  // "no key" and "malformed key" expect asked to be false: a bad key is refused before anything is
  // downloaded. "no signature file" expects "404" in the detail.
  const ServedCase cases[] = {
      {"signed", [](auto&, auto&, auto&) {}, ""},
      {"one byte changed", [](auto& i, auto&, auto&) { (*i)[5] ^= 0x20; },
       "Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Ihr Inhalt wurde verändert"},
      {"wrong size", [](auto& i, auto&, auto&) { i->push_back('\n'); },
       "Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Sie hat "},
      {"signed by another key", [&](auto&, auto& sig, auto&) { sig = signedBy(stranger, "99.1"); },
       "Die Installations-Datei stammt nicht vom Hersteller"},
      {"older version", [&](auto&, auto& sig, auto&) { sig = signedBy(maker, "1.0"); },
       "Die Installations-Datei bringt die Version 1.0, installiert ist schon die Version "},
      {"the running version", [&](auto&, auto& sig, auto&) { sig = signedBy(maker, kProgramVersion); },
       "Die Installations-Datei bringt die Version "},
      {"no signature file", [](auto&, auto& sig, auto&) { sig.reset(); },
       "Die Signatur-Datei \"emaupdate.sig\" zur Installations-Datei ließ sich nicht vom Server laden.", "404"},
      {"damaged signature file", [](auto&, auto& sig, auto&) { sig->insert(sig->begin(), ' '); },
       "Die Signatur-Datei \"emaupdate.sig\" auf dem Server ist beschädigt"},
      {"no key", [](auto&, auto&, auto& key) { key.clear(); },
       "Updates des Programms brauchen den Prüfschlüssel des Herstellers in den Einstellungen", "", false},
      {"malformed key", [](auto&, auto&, auto& key) { key = key.substr(0, 40); },
       "Der Prüfschlüssel in den Einstellungen", "", false},
      {"login page", [](auto& i, auto&, auto&) { i = ToBytes("\n<html><body>Bitte anmelden</body></html>\n"); },
       "Der Server hat statt der Installations-Datei eine Webseite geschickt"},
      {"empty body", [](auto& i, auto&, auto&) { i = Bytes(); },
       "Der Server hat statt der Installations-Datei eine leere Datei geschickt."},
  };
  // A blocking transport makes RunJob fetch over real connections to the local server.
  auto transport = platform::MakeBlockingTransport();
  int n = 0;
  for (const ServedCase& c : cases) {
    const std::string folder = "c" + std::to_string(++n) + "/";
    std::optional<Bytes> installer = original;
    std::optional<Bytes> sig = signedBy(maker, "99.1");
    std::string key = maker.publicKeyHex;
    c.spoil(installer, sig, key);
    fs::create_directories(shared_->file(folder + "downloads"));
    // A nullopt leaves the file out, so the server answers that request with a not-found status.
    if (installer) kwtest::WriteBytes(shared_->file(folder + kServerInstallerPath), *installer);
    if (sig) kwtest::WriteBytes(shared_->file(folder + kServerSignaturePath), *sig);
    ServerSettings s;
    s.sources.clear();
    s.server = http_->url() + folder;
    s.publicKey = key;
    kwtest::TempDir data;
    // An installer from an earlier download, which every refusal must remove.
    kwtest::WriteBytes(InstallerPath(data.path()), {1, 2, 3, 4, 5});  // from an earlier download
    std::vector<std::string> started;
    // Records each start as the program and its last argument, enough to count starts and name
    // them in a failure.
    platform::SetStartDetachedHook([&](const std::string& program, const std::vector<std::string>& args) {
      started.push_back(program + (args.empty() ? "" : " " + args.back()));
      return true;
    });

    InstallerDownload job(*CheckServerSettings(s));
    RunJob(job, *transport);
    const InstallerOutcome& outcome = job.outcome();
    // Called for failed outcomes too, since that call must remove the old installer.
    const auto applied = ApplyInstallerDownload(data.path(), outcome);
    // As "Installieren" does it: only the verified file is started.
    if (auto path = VerifiedInstallerPath(data.path(), outcome)) platform::StartInstaller(*path);

    // The installer counts as asked when the server logged at least one request for it.
    EXPECT_EQ(http_->requestCount("/" + folder + kServerInstallerPath) > 0, c.asked) << c.name;
    if (std::string(c.message).empty()) {
      ASSERT_TRUE(outcome.ok) << c.name << ": " << outcome.message;
      ASSERT_TRUE(applied) << c.name;
      EXPECT_EQ(kwtest::ReadBytes(*applied), original);
      EXPECT_EQ(outcome.version, "99.1");
      EXPECT_EQ(started.size(), 1u);
      continue;
    }
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << c.name << ": " << outcome.message;
    EXPECT_NE(outcome.message.find("nicht gestartet"), std::string::npos) << c.name << ": " << outcome.message;
    // find("") always matches, so only cases with a detail really check it.
    EXPECT_NE(outcome.detail.find(c.detail), std::string::npos) << c.name << ": " << outcome.detail;
    EXPECT_FALSE(applied) << c.name;
    EXPECT_FALSE(fs::exists(InstallerPath(data.path()))) << c.name << ": the old installer is gone too";
    EXPECT_TRUE(started.empty()) << c.name << ": " << started.front();
  }
}

TEST(Installer, OnlyTheUnchangedVerifiedFileIsStarted) {
  kwtest::TempDir data;
  InstallerOutcome verified;
  verified.ok = true;
  verified.bytes = ToBytes("#!/bin/sh\nexit 0\n");
  ASSERT_TRUE(ApplyInstallerDownload(data.path(), verified));
  // The verified path is only returned while the file in the folder still holds exactly the
  // verified bytes.
  const auto path = VerifiedInstallerPath(data.path(), verified);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, InstallerPath(data.path()));

  // Replaced in the data folder after the check: refused and removed.
  kwtest::WriteBytes(*path, ToBytes("#!/bin/sh\nrm -rf ~\n"));
  const auto swapped = VerifiedInstallerPath(data.path(), verified);
  ASSERT_FALSE(swapped);
  EXPECT_EQ(swapped.error().message.rfind("Die Installations-Datei \"Update.sh\" im Verzeichnis " + data.path() +
                                              " ist nicht mehr die geprüfte Datei aus dem Download.",
                                          0),
            0u)
      << swapped.error().message;
  // The changed file is deleted, so it cannot be started by hand either.
  EXPECT_FALSE(fs::exists(*path));
  // Without a verified download there is nothing to start, whatever lies in the folder.
  kwtest::WriteBytes(*path, verified.bytes);
  // A default outcome is not verified, so nothing is returned even though the folder holds the
  // right bytes.
  const auto none = VerifiedInstallerPath(data.path(), InstallerOutcome{});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message,
            "Es gibt keine geprüfte Installations-Datei, darum starte ich nichts. Bitte laden Sie das Update zuerst "
            "mit \"Download\" herunter.");
  // Even a file with the verified content is removed when no verified download stands behind it.
  EXPECT_FALSE(fs::exists(*path));
}

}  // namespace
}  // namespace kw::update
