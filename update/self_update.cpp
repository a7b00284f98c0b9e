/*
 * Fetches an installer and its signature through a step-by-step state machine, stores the verified
 * installer in the data folder, and builds the scripts that delete the old program once it has
 * ended. InstallerDownload moves from Connection through Installer and Signature to Done: the
 * caller asks next() for a Step, performs it and passes the result to answerConnection or
 * answerGet. A single TwoPassDownload member serves both files, replaced for the signature once
 * the installer bytes are held. Every failure goes through refuse, which resets the outcome and
 * jumps to Done; ApplyInstallerDownload writes the outcome's bytes, and VerifiedInstallerPath
 * later requires the stored file to equal them before it may be started.
 */
#include "update/self_update.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"
#include "update/installer_signature.h"

namespace kw::update {

namespace {

const std::string kFileQuoted = std::string("\"") + kInstallerFileName + "\"";

// One word for sh: single quotes, a quote inside as '\''.
std::string ShellQuote(const std::string& s) {
  // Single quotes keep everything literal for sh; a quote is closed, escaped and reopened: it's
  // becomes 'it'\''s'.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One word for cmd: in quotes (blanks, "&", "^", "(" stay literal), "%" doubled so that no part
// of the path is read as a variable. Windows paths hold no quote.
std::string BatchQuote(const std::string& s) {
  // Example: C:\50%\a becomes "C:\50%%\a".
  std::string q = "\"";
  for (char c : s) q += c == '%' ? std::string("%%") : std::string(1, c);
  return q + "\"";
}

std::string FolderOf(const std::string& path) {
  // Keeps the trailing separator, or gives empty text without one: "/opt/k/prog" gives "/opt/k/".
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string InstallerFailedMessage() {
  return std::string(
             "Der Download ist gescheitert. Versuchen Sie es bitte später noch einmal oder laden Sie das Update von "
             "der Tombolix-Domain \"") +
         kMakerDomain + "\" herunter.";
}

std::string InstallConfirmQuestion(const std::string& dataDir) {
  return "Um die Installation durchführen zu können, muss das Programm jetzt geschlossen werden. Die Programm-Datei "
         "wird gelöscht und das Update gestartet. Wenn etwas schief läuft, bitte das Update manuell durch "
         "Doppelklick auf die Datei " +
         kFileQuoted + " im Verzeichnis " + dataDir + " starten.\r\rSoll fortgefahren werden?";
}

std::string InstallDeclinedMessage(const std::string& dataDir, const std::string& programFileName) {
  return "Installation wurde auf Ihren Wunsch abgebrochen. Sie  könnnen das Update manuell durch Doppelklick auf die "
         "Datei " +
         kFileQuoted + " im Verzeichnis " + dataDir + " starten.\r\rZuvor muss das Programm geschlossen und die Datei \"" +
         programFileName + "\" gelöscht werden.";
}

std::string InstallStartFailedMessage(const std::string& dataDir) {
  return "Update konnte nicht gestartet werden. Bitte schließen Sie Tombolix und starten Sie das Update manuell durch "
         "Doppelklick auf die Datei " +
         kFileQuoted + " im Verzeichnis " + dataDir + ".";
}

std::string SignatureUrl(const ServerSettings& s) {
  std::string url = ResourceUrl(s, kServerSignaturePath);
  if (!IsSafeInstallerUrl(url) && url.rfind("http:", 0) == 0) url = "https" + url.substr(4);
  return url;
}

namespace {
// Larger than any signature file, so that an oversized one is refused by its parser with a
// message naming it rather than as a failed download.
constexpr std::size_t kMaxSignatureDownloadBytes = 64u << 10;
}  // namespace

InstallerDownload::InstallerDownload(const ServerSettings& server, std::string runningVersion)
    : url_(InstallerUrl(server)),
      signatureUrl_(SignatureUrl(server)),
      publicKey_(server.publicKey),
      runningVersion_(std::move(runningVersion)),
      signatureTimeout_(std::chrono::seconds(server.dataTimeoutSeconds)),
      download_(url_, kInstallerFileName, kMaxInstallerBytes, true,
                std::chrono::seconds(server.installerTimeoutSeconds)) {
  // Without a key no installer can be accepted: nothing is fetched at all.
  if (auto key = CheckPublicKey(publicKey_); !key) refuse(key.error().message);
}

void InstallerDownload::refuse(std::string message, std::string detail) {
  // The outcome is replaced whole, so no ok flag, version or bytes survive from earlier progress,
  // and any held installer bytes are dropped.
  outcome_ = InstallerOutcome{};
  outcome_.message = std::move(message);
  outcome_.detail = std::move(detail);
  installer_.clear();
  stage_ = Stage::Done;
}

Step InstallerDownload::next() const {
  switch (stage_) {
    // Installer and Signature both delegate to download_, which holds whichever file the stage
    // needs.
    case Stage::Connection: return ConnectionTest{url_};
    case Stage::Installer:
    case Stage::Signature: return download_.request();
    case Stage::Done: break;
  }
  return Finished{};
}

void InstallerDownload::answerConnection(bool online) {
  // Answers that do not fit the current stage are ignored.
  if (stage_ != Stage::Connection) return;
  if (online) {
    stage_ = Stage::Installer;
    return;
  }
  refuse(kInstallerNoConnectionMessage);
}

void InstallerDownload::answerGet(GetReply reply) {
  if (stage_ != Stage::Installer && stage_ != Stage::Signature) return;
  if (reply.stopped) {
    // A stop leaves the message empty and puts the stop text in detail; ApplyInstallerDownload
    // falls back to detail for its refusal.
    refuse({}, kStoppedMessage);
    outcome_.stopped = true;
    return;
  }
  if (stage_ == Stage::Installer) {
    // A login or error page is refused at its first pass, an empty body before the length rule.
    if (reply.ok)
      if (auto body = CheckInstallerBody(reply.bytes); !body) return refuse(body.error().message);
    auto done = download_.answer(std::move(reply));
    // An empty optional means another pass is still needed; a held error means the download
    // failed.
    if (!done) return;
    if (!*done) return refuse(InstallerFailedMessage(), done->error().message);
    installer_ = std::move(**done);
    stage_ = Stage::Signature;
    // The signature gets a fresh download with the data timeout instead of the installer timeout.
    download_ = TwoPassDownload(signatureUrl_, kSignatureFileName, kMaxSignatureDownloadBytes, true, signatureTimeout_);
    return;
  }
  auto done = download_.answer(std::move(reply));
  if (!done) return;
  if (!*done)
    return refuse("Die Signatur-Datei \"" + std::string(kSignatureFileName) +
                      "\" zur Installations-Datei ließ sich nicht vom Server laden. Ohne sie lässt sich nicht prüfen, "
                      "ob die Installations-Datei vom Hersteller stammt. Die Installations-Datei wurde nicht "
                      "gespeichert und nicht gestartet.",
                  done->error().message);
  auto verified = VerifyInstaller(installer_, **done, publicKey_, runningVersion_);
  if (!verified) return refuse(verified.error().message);
  outcome_.ok = true;
  outcome_.version = *verified;
  // The bytes are moved into the outcome and installer_ is cleared to leave it in a known empty
  // state.
  outcome_.bytes = std::move(installer_);
  installer_.clear();
  stage_ = Stage::Done;
}

// dataDir is joined without a separator, so it must end in one.
std::string InstallerPath(const std::string& dataDir) { return dataDir + kInstallerFileName; }

Result<std::string> ApplyInstallerDownload(const std::string& dataDir, const InstallerOutcome& outcome) {
  const std::string path = InstallerPath(dataDir);
  if (!outcome.ok) {
    std::error_code ec;
    // A failed outcome also removes an earlier installer file; removal errors are ignored through
    // ec.
    std::filesystem::remove(path, ec);
    return Refused(outcome.message.empty() ? outcome.detail : outcome.message);
  }
  if (auto written = WriteFileAtomically(path, outcome.bytes); !written) return written.error();
  // The archive is started as a program.
  ::chmod(path.c_str(), 0755);
  return path;
}

Result<std::string> VerifiedInstallerPath(const std::string& dataDir, const InstallerOutcome& outcome) {
  const std::string path = InstallerPath(dataDir);
  if (outcome.ok)
    if (auto bytes = ReadWholeFile(path, kMaxInstallerBytes); bytes && *bytes == outcome.bytes) return path;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!outcome.ok)
    return Refused("Es gibt keine geprüfte Installations-Datei, darum starte ich nichts. Bitte laden Sie das Update "
                   "zuerst mit \"Download\" herunter.");
  return Refused("Die Installations-Datei " + kFileQuoted + " im Verzeichnis " + dataDir +
                 " ist nicht mehr die geprüfte Datei aus dem Download. Ich habe sie gelöscht und nicht gestartet; "
                 "bitte laden Sie das Update noch einmal herunter.");
}

std::string FileStamp(unsigned long long inode, long long size, long long mtimeSeconds, long mtimeNanoseconds) {
  char nanos[16];
  // Nanoseconds are padded to nine digits to match stat's %.9Y: inode 42, size 1000, mtime 12 s
  // and 5 ns give "42:1000:12.000000005".
  std::snprintf(nanos, sizeof nanos, "%09ld", mtimeNanoseconds);
  return std::to_string(inode) + ":" + std::to_string(size) + ":" + std::to_string(mtimeSeconds) + "." + nanos;
}

// The script polls once a second while kill -0 finds the process; after maxWaitSeconds it deletes
// only itself and exits 1, leaving the program. Otherwise it deletes the program if its stamp is
// unchanged, tries rmdir on the folder, which succeeds only when empty, and deletes itself.
std::string SelfRemovalShellScript(const std::string& programPath, long long pid, const std::string& stamp,
                                   const std::string& scriptPath, int maxWaitSeconds) {
  std::string s;
  s += "#!/bin/sh\n";
  s += "# Kugelwerk: removes the old program once it has ended, then this script.\n";
  s += "pid=" + std::to_string(pid) + "\n";
  s += "exe=" + ShellQuote(programPath) + "\n";
  s += "dir=" + ShellQuote(FolderOf(programPath)) + "\n";
  s += "stamp=" + ShellQuote(stamp) + "\n";
  s += "waited=0\n";
  s += "while kill -0 \"$pid\" 2>/dev/null; do\n";
  s += "  if [ \"$waited\" -ge " + std::to_string(maxWaitSeconds) + " ]; then rm -f -- " + ShellQuote(scriptPath) +
       "; exit 1; fi\n";
  s += "  sleep 1\n";
  s += "  waited=$((waited + 1))\n";
  s += "done\n";
  s += "# A program installed in the meantime is another file and stays.\n";
  // stat -c '%i:%s:%.9Y' prints inode, size and modification time in the FileStamp format, so the
  // strings compare equal only for the same unchanged file.
  s += "if [ \"$(stat -c '%i:%s:%.9Y' -- \"$exe\" 2>/dev/null)\" = \"$stamp\" ]; then rm -f -- \"$exe\"; fi\n";
  s += "rmdir -- \"$dir\" 2>/dev/null\n";
  s += "rm -f -- " + ShellQuote(scriptPath) + "\n";
  return s;
}

std::string SelfRemovalBatch(const std::string& programPath, const std::string& scriptPath) {
  std::string dir = FolderOf(programPath);
  // "C:\Programme\Kugelwerk" rather than "...\": a backslash before a closing quote escapes it
  // for many programs. A drive's root is never removed ("C:" would be the drive's current folder).
  const bool driveRoot = dir.size() == 3 && dir[1] == ':';
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  std::string s;
  // The label makes the script retry del until the program file no longer exists, since a running
  // program's file cannot be deleted on Windows.
  s += ":Label1\r\n";
  s += "del " + BatchQuote(programPath) + "\r\n";
  s += "if Exist " + BatchQuote(programPath) + " goto Label1\r\n";
  // rmdir without /s removes the folder only when it is empty.
  if (!dir.empty() && !driveRoot) s += "rmdir " + BatchQuote(dir) + "\r\n";
  s += "del " + BatchQuote(scriptPath) + "\r\n";
  return s;
}

#ifdef _WIN32
// Windows: the command file, named after the process so that two updates do not share one.
Result<std::string> WriteSelfRemovalScript(const std::string& tempDir, const std::string& programPath, long long pid,
                                           int) {
  if (!std::filesystem::exists(std::filesystem::u8path(programPath)))
    return IoError("Die Programm-Datei \"" + programPath + "\" wurde nicht gefunden.");
  std::string dir = tempDir;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  // The name depends only on the pid, and an existing file of that name is replaced by the write.
  const std::string path = dir + "uis" + std::to_string(pid) + ".bat";
  const std::string text = SelfRemovalBatch(programPath, path);
  if (auto written = WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())); !written)
    return written.error();
  return path;
}
#else
Result<std::string> WriteSelfRemovalScript(const std::string& tempDir, const std::string& programPath, long long pid,
                                           int maxWaitSeconds) {
  struct stat st{};
  if (::stat(programPath.c_str(), &st) != 0)
    return IoError("Die Programm-Datei \"" + programPath + "\" wurde nicht gefunden.");
  std::string dir = tempDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string pattern = dir + "uisXXXXXX.sh";
  // mkstemps fills the XXXXXX while keeping the 3-character ".sh" suffix, creates the file
  // exclusively and writes the real name back into pattern, which the script then uses to delete
  // itself.
  const int fd = ::mkstemps(pattern.data(), 3);
  if (fd < 0) return IoError("Im Ordner \"" + dir + "\" kann keine Datei angelegt werden.");
  // The stamp records the program file as it is now, before the script exists.
  const std::string stamp = FileStamp(static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                                      static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
  const std::string text = SelfRemovalShellScript(programPath, pid, stamp, pattern, maxWaitSeconds);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(pattern.c_str());
      return IoError("Die Datei \"" + FileNameOf(pattern) + "\" kann nicht gespeichert werden.");
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, 0700);
  ::close(fd);
  return pattern;
}
#endif

}  // namespace kw::update
