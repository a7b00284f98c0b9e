#include "cli/update_commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "core/dates.h"
#include "core/german_format.h"
#include "core/settings_ini.h"
#include "core/program.h"
#include "platform/network_transport.h"
#include "core/data_set.h"
#include "update/apply_update.h"
#include "update/data_folder.h"
#include "update/installer_signature.h"
#include "update/server_config.h"
#include "update/update_check.h"

namespace kw::cli {

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage(const std::string& problem) {
  std::cerr << problem << "\nAufruf: kugelwerk-cli [--data-dir ORDNER] BEFEHL ...\n" << kUpdateUsageLines;
  return kUsage;
}

// The program's messages use "\r" for line breaks.
void PrintMessage(const std::string& message) {
  std::string text = message;
  for (char& c : text)
    if (c == '\r') c = '\n';
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) std::cerr << text << "\n";
}

}  // namespace

int Keygen(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0)
    return Usage("keygen braucht den Namen der Datei für den geheimen Schlüssel.");
  auto publicKey = update::CreateKeyFiles(args[0]);
  if (!publicKey) {
    PrintMessage(publicKey.error().message);
    return kFailed;
  }
  std::cout << "Öffentlicher Schlüssel: " << *publicKey << "\n"
            << "Der geheime Schlüssel steht in \"" << args[0] << "\" (nur für Sie lesbar; geben Sie ihn nicht weiter),"
            << " der öffentliche in \"" << args[0] << ".pub\".\n"
            << "Damit das Programm signierte Updates installiert, gehört in seine \"Einstellungen.ini\":\n"
            << "[Update]\n"
            << "Schluessel=" << *publicKey << "\n";
  return kOk;
}

int Publish(const std::string& dataDir, const std::vector<std::string>& args) {
  std::optional<std::string> folder, version, installer, key;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--version" && i + 1 < args.size()) {
      version = args[++i];
    } else if (a == "--installer" && i + 1 < args.size()) {
      installer = args[++i];
    } else if (a == "--key" && i + 1 < args.size()) {
      key = args[++i];
    } else if (a.rfind("--", 0) == 0 || folder) {
      return Usage("Unbekannte Angabe: " + a);
    } else {
      folder = a;
    }
  }
  if (!folder || folder->empty()) return Usage("publish braucht den Ordner, in den der Server-Inhalt geschrieben wird.");
  auto published = update::PublishServerTree(dataDir, *folder, version.value_or(kProgramVersion), TodayDayNumber(),
                                             installer.value_or(""), key.value_or(""));
  if (!published) {
    PrintMessage(published.error().message);
    return kFailed;
  }
  for (const auto& file : *published)
    std::cout << file.path << '\t' << FormatGroupedInteger(static_cast<std::int64_t>(file.bytes)) << " Bytes\n";
  return kOk;
}

int Update(const std::string& dataDir, const std::vector<std::string>& args) {
  update::CheckOptions options;
  options.userInitiated = true;
  std::optional<std::string> server, ftp;
  std::vector<std::string> sources;
  std::optional<int> timeout;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--server" && i + 1 < args.size()) server = args[++i];
    else if (a == "--source" && i + 1 < args.size()) sources.push_back(args[++i]);
    else if (a == "--timeout" && i + 1 < args.size()) {
      const auto seconds = ParseStrictInt(args[++i]);
      if (!seconds || *seconds < 1 || *seconds > 86400) return Usage("--timeout erwartet Sekunden von 1 bis 86400.");
      timeout = static_cast<int>(*seconds);
    }
    else if (a == "--ftp" && i + 1 < args.size()) ftp = args[++i];
    else if (a == "--draws") options.draws = true;
    else if (a == "--quotas") options.quotas = true;
    else if (a == "--version") options.version = true;
    else return Usage("Unbekannte Angabe: " + a);
  }
  if (!options.draws && !options.quotas && !options.version) options.draws = options.quotas = options.version = true;

  const IniFile ini = IniFile::Load(dataDir + kIniFileName);
  if (ini.loadError()) {
    PrintMessage(ini.loadError()->message);
    return kFailed;
  }
  update::ServerSettings settings = update::ReadServerSettings(ini);
  // A mirror named for this run serves the draws and amounts too.
  if (server) settings.sources.clear();
  if (!sources.empty()) settings.sources = sources;
  if (server) settings.server = *server;
  if (ftp) settings.ftpServer = *ftp;
  if (timeout) settings.dataTimeoutSeconds = *timeout;
  auto checked = update::CheckServerSettings(settings);
  if (!checked) {
    PrintMessage(checked.error().message);
    return kFailed;
  }
  auto local = update::ReadLocalData(dataDir);
  if (!local) {
    PrintMessage(local.error().message);
    return kFailed;
  }

  update::CheckInputs inputs;
  inputs.server = *checked;
  inputs.draws = local->draws;
  inputs.quotas = local->quotas;
  inputs.localDrawsFileSize = local->drawsFileSize;
  auto transport = platform::MakeBlockingTransport();
  update::CheckResult result = update::RunCheck(std::move(inputs), options, *transport);

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  DataSet data;
  data.DataDir = dataDir;
  update::ApplyCheck(data, result);

  for (const auto& m : result.messages) PrintMessage(m);
  std::vector<std::string> printed;
  for (const std::string* m : {&result.draws.message, &result.draws.notice, &result.sourceNotice,
                               &result.quotas.message, &result.version.message}) {
    // Draws and amounts from the same sources fail with the same message.
    if (m->empty() || std::find(printed.begin(), printed.end(), *m) != printed.end()) continue;
    printed.push_back(*m);
    PrintMessage(*m);
  }

  bool failed = false;
  if (options.draws) {
    std::cout << "Gewinnzahlen\t" << update::StatusText(result.draws.status) << '\n';
    failed = failed || update::IsFailure(result.draws.status);
  }
  if (options.quotas) {
    std::cout << "Gewinnquoten\t" << update::StatusText(result.quotas.status) << '\n';
    failed = failed || update::IsFailure(result.quotas.status);
  }
  if (options.version) {
    std::cout << "Version\t" << (result.version.checked ? result.version.online : update::kNotCheckedText) << '\n';
    failed = failed || !result.version.checked;
  }
  return failed ? kFailed : kOk;
}

}  // namespace kw::cli
