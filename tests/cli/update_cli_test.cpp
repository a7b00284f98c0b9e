// publish and update end to end: a server tree written by "publish", served by
// "python3 -m http.server" on 127.0.0.1, fetched by "update" into a data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "cli/cli_run.h"
#include "platform/network_transport.h"
#include "support/temp_dir.h"
#include "update/installer_signature.h"
#include "update/local_servers.h"
#include "update/self_update.h"
#include "update/server_config.h"

namespace {

using kwtest::Slurp;

namespace fs = std::filesystem;

// The first `lines` data lines of a CSV file beside the repository, with its header.
std::string HeadOfCsv(const std::string& name, int lines) {
  // HistoryDataFile locates the shipped CSV; the whole file is read before it is cut.
  std::istringstream in(Slurp(kwtest::HistoryDataFile(name)));
  std::string out, line;
  // The loop runs from 0 through `lines` inclusive, so the header plus `lines` data lines are
  // kept; for example, 3 gives four lines. It stops early at the end of the file.
  for (int i = 0; i <= lines && std::getline(in, line); ++i) out += line + "\n";
  return out;
}

// Data folders, CSV heads, the server log and the published tree all live under dir_. server_
// holds the HTTP server process started by serve().
class UpdateCli : public ::testing::Test {
 protected:
  kwtest::CliRun run(const std::string& dataDir, const std::vector<std::string>& args) {
    return kwtest::RunCli(dir_, dataDir, args);
  }
  std::string folder(const std::string& name) const { return dir_.file(name) + "/"; }
  // Binary mode writes the text byte for byte, including the "\r\n" in the ini file.
  void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A data folder holding the first `draws` draws and their quotas, imported as a user does it.
  std::string dataFolderWith(const std::string& name, int draws) {
    // Draws and quotas are cut to the same number of data lines and then imported by separate
    // commands.
    write(dir_.file(name + "-draws.csv"), HeadOfCsv("draws.csv", draws));
    write(dir_.file(name + "-quotas.csv"), HeadOfCsv("quotas.csv", draws));
    // EXPECT rather than ASSERT is used here, because gtest's ASSERT can only return from a void
    // function.
    EXPECT_EQ(run(folder(name), {"import-draws", dir_.file(name + "-draws.csv")}).exitCode, 0);
    EXPECT_EQ(run(folder(name), {"import-quotas", dir_.file(name + "-quotas.csv")}).exitCode, 0);
    return folder(name);
  }
  // python3 -m http.server on a free port over `root`; its first line names the port.
  std::string serve(const std::string& root) {
    const std::string log = dir_.file("http.log");
    // timeout caps the server at 120 seconds. -u makes Python unbuffered, so the startup line
    // reaches the log at once. Port 0 lets the system pick a free port.
    server_ = std::make_unique<kwtest::ChildProcess>(
        std::vector<std::string>{"timeout", "120", KW_PYTHON, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                 "--directory", root},
        log);
    const std::regex port("port ([0-9]+)");
    std::smatch m;
    // This waits for the port line for at most 750 × 20 ms, about 15 seconds.
    for (int i = 0; i < 750; ++i) {
      const std::string text = Slurp(log);
      // The URL ends in "/", so callers append relative paths directly.
      if (std::regex_search(text, m, port)) return "http://127.0.0.1:" + m[1].str() + "/";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "http.server did not start";
    return {};
  }
  kwtest::TempDir dir_;
  std::unique_ptr<kwtest::ChildProcess> server_;
};

// The sizes show 16 bytes per draw record: 1974 × 16 = 31,584, printed with a dot as the thousands
// separator. The size of aktuell.html is read from the tree because its content is not fixed here.
TEST_F(UpdateCli, PublishServeAndUpdateToTheFullHistory) {
  const std::string full = dataFolderWith("voll", 1974);
  const std::string tree = dir_.file("server/html");
  const kwtest::CliRun published = run(full, {"publish", tree, "--version", "1.7.1.0"});
  ASSERT_EQ(published.exitCode, 0) << published.err;
  EXPECT_EQ(published.out,
            "downloads/GZahlen.emz\t31.584 Bytes\ndownloads/EMQuoten.emq\t221.104 Bytes\n"
            "downloads/verinfos.ema\t24 Bytes\nEMI/aktuell.html\t" +
                std::to_string(fs::file_size(tree + "/EMI/aktuell.html")) + " Bytes\n");

  // This folder stops 74 draws short of the full history, so the update has draws to add.
  const std::string part = dataFolderWith("teil", 1900);
  const std::string url = serve(tree);
  // Nothing listens on FTP port 1: the size is unknown, so the history is fetched.
  const kwtest::CliRun updated = run(part, {"update", "--server", url, "--ftp", "ftp://127.0.0.1:1/"});
  EXPECT_EQ(updated.exitCode, 0) << updated.err;
  EXPECT_EQ(updated.out, "Gewinnzahlen\tAktualisiert\nGewinnquoten\tAktualisiert\nVersion\t1.7.1.0\n");
  EXPECT_EQ(updated.err, "");
  // After the update, both stores match the fully imported folder byte for byte.
  EXPECT_EQ(kwtest::ReadBytes(part + "GZahlen.emz"), kwtest::ReadBytes(full + "GZahlen.emz"));
  EXPECT_EQ(kwtest::ReadBytes(part + "EMQuoten.emq"), kwtest::ReadBytes(full + "EMQuoten.emq"));

  // The addresses may come from "Einstellungen.ini" instead; a second run finds nothing newer
  // to append, which without a size answer counts as a failed update.
  write(part + "Einstellungen.ini", "[Update]\r\nServer=" + url + "\r\nFtpServer=127.0.0.1:1\r\nQuellen=\r\n");
  const kwtest::CliRun again = run(part, {"update", "--draws"});
  // With nothing newer to add and no size answer, the run exits with 1 rather than 0.
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.out, "Gewinnzahlen\tAktualisierung fehlgeschlagen\n");
  EXPECT_EQ(again.err, "Auf dem Server gibt es keine neueren Gewinnzahlen als bei Ihnen.\n");
}

TEST_F(UpdateCli, DamagedServerFileIsRefusedAndNothingChanges) {
  const std::string full = dataFolderWith("voll", 1974);
  const std::string tree = dir_.file("server/html");
  ASSERT_EQ(run(full, {"publish", tree}).exitCode, 0);
  auto bytes = kwtest::ReadBytes(tree + "/downloads/GZahlen.emz");
  // Records are 16 bytes each, so offset 1950·16 is the 1,951st record. Byte 13 of that record
  // holds a star, and zeroing it gives star 0.
  bytes[1950 * 16 + 13] = 0;  // a star 0 in draw 1,951
  kwtest::WriteBytes(tree + "/downloads/GZahlen.emz", bytes);

  const std::string part = dataFolderWith("teil", 1900);
  const auto draws = kwtest::ReadBytes(part + "GZahlen.emz");
  const auto quotas = kwtest::ReadBytes(part + "EMQuoten.emq");
  // serve() runs inside the argument list, so the server starts only after the local files are
  // captured.
  const kwtest::CliRun refused = run(part, {"update", "--server", serve(tree), "--ftp", "ftp://127.0.0.1:1/", "--draws"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "Gewinnzahlen\tAktualisierung fehlgeschlagen\n");
  // rfind with position 0 tests whether the message starts with this prefix.
  EXPECT_EQ(refused.err.rfind("Die heruntergeladene Datei \"GZahlen.emz\" ist beschädigt: Datensatz 1.951 vom ", 0), 0u)
      << refused.err;
  EXPECT_NE(refused.err.find("enthält die Sternzahl 0, erlaubt sind 1 bis 12.\n\nIch habe nichts übernommen.\n"),
            std::string::npos)
      << refused.err;
  // A refused download must leave both local files as they were, including the quotas, which were
  // not requested.
  EXPECT_EQ(kwtest::ReadBytes(part + "GZahlen.emz"), draws);
  EXPECT_EQ(kwtest::ReadBytes(part + "EMQuoten.emq"), quotas);
}

// Unknown options and a missing target exit with 2. An address without a scheme exits with 1 and
// names the given address.
TEST_F(UpdateCli, WrongCallsAndAddresses) {
  EXPECT_EQ(run(folder("d"), {"update", "--alles"}).exitCode, 2);
  EXPECT_EQ(run(folder("d"), {"publish"}).exitCode, 2);
  const kwtest::CliRun badServer = run(folder("d"), {"update", "--server", "kugelwerk.example"});
  EXPECT_EQ(badServer.exitCode, 1);
  EXPECT_EQ(badServer.err, "Die Server-Adresse \"kugelwerk.example\" ist keine gültige Adresse.\n\nIch breche ab.\n");
  EXPECT_EQ(badServer.out, "");
  const kwtest::CliRun nothing = run(folder("d"), {"publish", dir_.file("srv")});
  EXPECT_EQ(nothing.exitCode, 1);
  // Folder "d" holds no draws, so publish refuses before writing anything.
  EXPECT_EQ(nothing.err, "Im Datenordner fehlt die Datei \"GZahlen.emz\".\n\nIch veröffentliche nichts.\n");
}

// keygen writes a secret key file and a .pub file beside it, and prints the public key and the ini
// lines to paste.
TEST_F(UpdateCli, KeygenPublishAndTheProgramsInstallerDownloadVerifies) {
  const std::string key = dir_.file("signatur.key");
  const kwtest::CliRun made = run(folder("d"), {"keygen", key});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string publicKey = Slurp(key + ".pub");
  // The .pub file is 65 bytes. Dropping the last byte leaves the 64-character key text that the
  // output must repeat.
  ASSERT_EQ(publicKey.size(), 65u);
  publicKey.pop_back();
  EXPECT_EQ(made.out.rfind("Öffentlicher Schlüssel: " + publicKey + "\n", 0), 0u) << made.out;
  EXPECT_NE(made.out.find("\"Einstellungen.ini\":\n[Update]\nSchluessel=" + publicKey + "\n"), std::string::npos)
      << made.out;
  struct stat st{};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  // The secret key file must be readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the secret key is for its owner only";
  const std::string secret = Slurp(key);
  // A second keygen on the same path is refused and leaves the secret untouched.
  const kwtest::CliRun again = run(folder("d"), {"keygen", key});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, "Die Datei \"" + key + "\" gibt es schon. Ich überschreibe keinen Schlüssel.\n");
  EXPECT_EQ(Slurp(key), secret);

  const std::string data = dataFolderWith("voll", 100);
  const std::string installer = "#!/bin/sh\necho 'Kugelwerk 99.0'\nexit 0\n";
  write(dir_.file("kugelwerk.sh"), installer);
  const std::string tree = dir_.file("server/html");
  // With --installer and --key, publish adds the installer and its .sig file to downloads/.
  const kwtest::CliRun published =
      run(data, {"publish", tree, "--version", "99.0", "--installer", dir_.file("kugelwerk.sh"), "--key", key});
  ASSERT_EQ(published.exitCode, 0) << published.err;
  EXPECT_NE(published.out.find("downloads/emaupdate.sh\t" + std::to_string(installer.size()) + " Bytes\n"
                                "downloads/emaupdate.sig\t"),
            std::string::npos)
      << published.out;

  // The program's own job over a real connection, as the update window runs it.
  const kwtest::LocalServer http = kwtest::LocalServer::Http(tree);
  kw::update::ServerSettings settings;
  settings.sources.clear();
  settings.server = http.url();
  settings.publicKey = publicKey;
  auto transport = kw::platform::MakeBlockingTransport();
  // The download job runs over a real blocking connection and checks the signature against
  // settings.publicKey.
  kw::update::InstallerDownload job(*kw::update::CheckServerSettings(settings));
  kw::update::RunJob(job, *transport);
  ASSERT_TRUE(job.outcome().ok) << job.outcome().message << " " << job.outcome().detail;
  EXPECT_EQ(job.outcome().version, "99.0");
  EXPECT_EQ(std::string(job.outcome().bytes.begin(), job.outcome().bytes.end()), installer);

  // The same tree for a program that trusts another key.
  settings.publicKey = kw::update::MakeKeyPair()->publicKeyHex;
  kw::update::InstallerDownload stranger(*kw::update::CheckServerSettings(settings));
  kw::update::RunJob(stranger, *transport);
  EXPECT_FALSE(stranger.outcome().ok);
  EXPECT_EQ(stranger.outcome().message.rfind("Die Installations-Datei stammt nicht vom Hersteller", 0), 0u)
      << stranger.outcome().message;
}

// Every case is refused with exit code 1 before anything is written. Only the start of each error
// message is compared.
TEST_F(UpdateCli, PublishSignsEveryInstallerOrPublishesNothing) {
  const std::string data = dataFolderWith("voll", 20);
  const std::string key = dir_.file("signatur.key");
  ASSERT_EQ(run(folder("d"), {"keygen", key}).exitCode, 0);
  const std::string installer = dir_.file("kugelwerk.sh");
  write(installer, "#!/bin/sh\nexit 0\n");
  const std::string tree = dir_.file("server/html");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;  // the start of the error output
  };
  const Case cases[] = {
      {"installer without key", {"--installer", installer},
       "Eine Installations-Datei veröffentliche ich nur mit Signatur. Bitte nennen Sie den geheimen Schlüssel mit "
       "--key DATEI"},
      {"key without installer", {"--key", key}, "Der Schlüssel signiert die Installations-Datei, es ist aber keine"},
      {"the public key", {"--installer", installer, "--key", key + ".pub"},
       "Die Datei \"signatur.key.pub\" ist ein öffentlicher Schlüssel."},
      {"no key at all", {"--installer", installer, "--key", installer},
       "Die Datei \"kugelwerk.sh\" ist kein geheimer Schlüssel von \"kugelwerk-cli keygen\"."},
      {"missing key file", {"--installer", installer, "--key", dir_.file("fehlt.key")},
       "Die Schlüssel-Datei \"" + dir_.file("fehlt.key") + "\" gibt es nicht."},
      {"version that cannot be signed", {"--version", "1.8 ", "--installer", installer, "--key", key},
       "Die Version \"1.8 \" lässt sich nicht signieren"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"publish", tree};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const kwtest::CliRun refused = run(data, args);
    EXPECT_EQ(refused.exitCode, 1) << c.name;
    EXPECT_EQ(refused.err.rfind(c.message, 0), 0u) << c.name << ": " << refused.err;
    // The tree is checked after each case, so any write before validation finishes would leave it
    // behind and fail the next case.
    EXPECT_FALSE(fs::exists(tree)) << c.name << ": nothing is written before everything is checked";
  }
}

}  // namespace
