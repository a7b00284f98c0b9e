/*
 * Covers both ends of an update in plain files. ReadLocalData reads the two data files of a folder
 * for callers without a data store. PublishServerTree reads and checks both files with the same
 * checks a client applies, re-encodes the quota file, builds the version record, signs an optional
 * installer and renders the news page. Only then does it write each output below outDir, creating
 * its folder and writing the file atomically.
 */
#include "update/data_folder.h"

#include <filesystem>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/german_format.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "core/program.h"
#include "update/downloads.h"
#include "update/installer_signature.h"
#include "update/server_config.h"
#include "update/self_update.h"
#include "update/version_info.h"

namespace kw::update {

namespace {

// Adds a trailing '/' unless the string is empty or already has one: "data" becomes "data/", while
// "" stays "" so paths stay relative.
std::string Slash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Replaces only the four characters that could break text or a double-quoted attribute; everything
// else, including non-ASCII bytes, passes through.
std::string HtmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// An already existing folder is not an error for create_directories; the message names the folder
// and the system's reason.
Result<void> CreateFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return IoError("Der Ordner \"" + dir + "\" kann nicht angelegt werden.\r\r" + ec.message());
  return {};
}

}  // namespace

// Each file is optional here, so a fresh folder gives empty lists; any read or decode failure
// stops the whole read.
Result<LocalData> ReadLocalData(const std::string& dataDir) {
  LocalData data;
  const std::string drawsPath = Slash(dataDir) + kDrawsFileName;
  if (FileExists(drawsPath)) {
    auto bytes = ReadWholeFile(drawsPath, kMaxDrawsFileBytes);
    if (!bytes) return bytes.error();
    DecodedHistory history = DecodeHistory(*bytes);
    // badRecord is zero-based and negative when every record is sound, so record 0 is reported as
    // "Datensatz 1".
    if (history.badRecord >= 0)
      return Refused("Ihre Datei \"" + std::string(kDrawsFileName) + "\" ist beschädigt: Datensatz " +
                     std::to_string(history.badRecord + 1) +
                     " enthält kein gültiges Datum oder ungültige Zahlen. Die Aktualisierung würde die Datei "
                     "überschreiben.\r\rIch breche ab.");
    data.draws = std::move(history.draws);
    // drawsFileSize stays -1 when there is no history file.
    data.drawsFileSize = static_cast<std::int64_t>(bytes->size());
  }
  const std::string quotasPath = Slash(dataDir) + kQuotasFileName;
  if (FileExists(quotasPath)) {
    auto bytes = ReadWholeFile(quotasPath, kMaxQuotaFileBytes);
    if (!bytes) return bytes.error();
    auto contents = DecodeQuotaFile(*bytes);
    if (!contents) return Refused("Ihre Datei \"" + std::string(kQuotasFileName) + "\": " + contents.error().message);
    data.quotas = std::move(contents->records);
  }
  return data;
}

// The draws are taken as ordered: the first and last entries give the range. Only the version is
// escaped; the title and dates are inserted as they are.
std::string NewsPageHtml(const std::string& version, double today, const std::vector<TGewZahlen>& draws) {
  std::string range = "Es sind noch keine Gewinnzahlen veröffentlicht.";
  if (!draws.empty())
    range = "Die Gewinnzahlen reichen vom " + DateText(draws.front().datum) + " bis zum " +
            DateText(draws.back().datum) + " (" + FormatGroupedInteger(static_cast<std::int64_t>(draws.size())) +
            " Ausspielungen).";
  return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         std::string(kProgramTitle) + " – Neuigkeiten</title>\n</head>\n<body>\n<h1>" + kProgramTitle +
         " – Neuigkeiten</h1>\n<p>Stand: " + DateText(today) + "</p>\n<p>Aktuelle Programmversion: " +
         HtmlEscape(version) + "</p>\n<p>" + range + "</p>\n</body>\n</html>\n";
}

Result<std::vector<PublishedFile>> PublishServerTree(const std::string& dataDir, const std::string& outDir,
                                                     const std::string& version, double today,
                                                     const std::string& installerPath,
                                                     const std::string& secretKeyPath) {
  // Everything is read and checked before the first file is written.
  const std::string drawsPath = Slash(dataDir) + kDrawsFileName;
  const std::string quotasPath = Slash(dataDir) + kQuotasFileName;
  // Unlike ReadLocalData, publishing needs both files; a missing one stops before anything is read
  // or written.
  for (const std::string& path : {drawsPath, quotasPath})
    if (!FileExists(path))
      return Refused("Im Datenordner fehlt die Datei \"" + FileNameOf(path) + "\".\r\rIch veröffentliche nichts.");
  auto drawBytes = ReadWholeFile(drawsPath, kMaxDrawsFileBytes);
  if (!drawBytes) return drawBytes.error();
  // The local checks match the download checks except that no date bound applies and the wording
  // says "Ihre Datei".
  auto draws = CheckHistoryForPublishing(*drawBytes);
  if (!draws) return draws.error();
  auto quotaFile = ReadWholeFile(quotasPath, kMaxQuotaFileBytes);
  if (!quotaFile) return quotaFile.error();
  auto quotas = CheckQuotasForPublishing(*quotaFile);
  if (!quotas) return quotas.error();
  // A mirror serves the amounts exactly, whichever layout the data folder still has.
  const std::vector<std::uint8_t> quotaBytes = EncodeQuotaFile(*quotas);
  // The version record can itself be refused, which also stops before any write.
  auto versionRecord = EncodeVersionRecord(today, version);
  if (!versionRecord) return versionRecord.error();
  // Clients install only a signed installer: an unsigned one would merely be refused by all of them.
  if (!installerPath.empty() && secretKeyPath.empty())
    return Refused("Eine Installations-Datei veröffentliche ich nur mit Signatur. Bitte nennen Sie den geheimen "
                   "Schlüssel mit --key DATEI (einmal erzeugt mit \"kugelwerk-cli keygen DATEI\"); ohne Signatur "
                   "würde das Programm das Update nicht installieren.\r\rIch veröffentliche nichts.");
  if (installerPath.empty() && !secretKeyPath.empty())
    return Refused("Der Schlüssel signiert die Installations-Datei, es ist aber keine genannt (--installer "
                   "DATEI).\r\rIch veröffentliche nichts.");
  std::vector<std::uint8_t> installer;
  std::vector<std::uint8_t> signature;
  // The key file is read only when there is an installer to sign; the signature text is stored as
  // raw bytes.
  if (!installerPath.empty()) {
    auto keys = ReadSecretKeyFile(secretKeyPath);
    if (!keys) return keys.error();
    auto bytes = ReadWholeFile(installerPath, kMaxInstallerBytes);
    if (!bytes) return bytes.error();
    installer = std::move(*bytes);
    auto text = SignInstaller(installer, version, *keys);
    if (!text) return text.error();
    signature.assign(text->begin(), text->end());
  }
  const std::string html = NewsPageHtml(version, today, *draws);

  // Out holds pointers to the local buffers above, which stay alive until the function returns.
  struct Out {
    const char* path;
    const std::vector<std::uint8_t>* bytes;
  };
  const std::vector<std::uint8_t> htmlBytes(html.begin(), html.end());
  // Files are written in this order, installer and signature last; if one write fails, the files
  // written before it remain.
  std::vector<Out> outs = {{kServerDrawsPath, &*drawBytes},
                           {kServerQuotasPath, &quotaBytes},
                           {kServerVersionPath, &*versionRecord},
                           {kServerNewsPath, &htmlBytes}};
  if (!installerPath.empty()) {
    outs.push_back({kServerInstallerPath, &installer});
    outs.push_back({kServerSignaturePath, &signature});
  }

  std::vector<PublishedFile> written;
  for (const Out& o : outs) {
    const std::string target = Slash(outDir) + o.path;
    // The folder is the target up to its last '/': "out/downloads/GZahlen.emz" gives
    // "out/downloads".
    if (auto made = CreateFolder(target.substr(0, target.find_last_of('/'))); !made) return made.error();
    if (auto saved = WriteFileAtomically(target, *o.bytes); !saved) return saved.error();
    // The published list records each path relative to the tree, with its size in bytes.
    written.push_back({o.path, o.bytes->size()});
  }
  return written;
}

}  // namespace kw::update
