// keygen, publish, update: the online update without windows, and the server tree it reads.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/data_set.h"
#include "core/dates.h"
#include "core/german_format.h"
#include "core/program.h"
#include "core/settings_ini.h"
#include "platform/network_transport.h"
#include "update/apply_update.h"
#include "update/data_folder.h"
#include "update/installer_signature.h"
#include "update/server_config.h"
#include "update/update_check.h"

namespace kw::cli {

namespace {

constexpr std::string_view kUpdateUsageLines =
    "  keygen DATEI\n"
    "  publish ORDNER [--version TEXT] [--installer DATEI --key DATEI]\n"
    "  update [--source URL]... [--server URL] [--ftp URL] [--timeout SEKUNDEN] [--draws] [--quotas] [--version]\n";

// Every usage error of these three commands shows all three usage lines.
int UpdateUsage(const std::string& problem) { return Usage(problem, UsageOf(kUpdateUsageLines)); }

}  // namespace

// A new key pair for signing installers: the secret key in DATEI, the public key in DATEI.pub
// and on the screen, with the line the programs' "Einstellungen.ini" needs.
int RunKeygen(const Context&, const std::vector<std::string>& args) {
  // An argument starting with "--" is refused as a file name, so an option is never taken for
  // DATEI.
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0)
    return UpdateUsage("keygen braucht den Namen der Datei für den geheimen Schlüssel.");
  // CreateKeyFiles returns the public key text, which is printed and put into the ini line below.
  auto publicKey = update::CreateKeyFiles(args[0]);
  if (!publicKey) return RefuseTrimmed(publicKey.error().message);
  std::cout << "Öffentlicher Schlüssel: " << *publicKey << "\n"
            << "Der geheime Schlüssel steht in \"" << args[0] << "\" (nur für Sie lesbar; geben Sie ihn nicht weiter),"
            << " der öffentliche in \"" << args[0] << ".pub\".\n"
            << "Damit das Programm signierte Updates installiert, gehört in seine \"Einstellungen.ini\":\n"
            << "[Update]\n"
            << "Schluessel=" << *publicKey << "\n";
  return kOk;
}

// Writes the download server's tree into ORDNER from the data folder; an installer is signed
// with the secret key of --key.
int RunPublish(const Context& context, const std::vector<std::string>& args) {
  // Options may come before or after ORDNER; only one positional argument is allowed.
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
      return UpdateUsage("Unbekannte Angabe: " + a);
    } else {
      folder = a;
    }
  }
  if (!folder || folder->empty())
    return UpdateUsage("publish braucht den Ordner, in den der Server-Inhalt geschrieben wird.");
  // Without --version the program's own version is published; without --installer and --key, empty
  // strings are passed.
  auto published = update::PublishServerTree(context.dataDir, *folder, version.value_or(kProgramVersion),
                                             TodayDayNumber(), installer.value_or(""), key.value_or(""));
  if (!published) return RefuseTrimmed(published.error().message);
  for (const auto& file : *published)
    std::cout << file.path << '\t' << FormatGroupedInteger(static_cast<std::int64_t>(file.bytes)) << " Bytes\n";
  return kOk;
}

// Runs the update check and applies it to the data folder; one status line per selected part.
int RunUpdate(const Context& context, const std::vector<std::string>& args) {
  const std::string& dataDir = context.dataDir;
  update::CheckOptions options;
  // The check is marked as started by the user.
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
      // The timeout must be 1 to 86400 seconds, that is at most one day.
      if (!seconds || *seconds < 1 || *seconds > 86400) return UpdateUsage("--timeout erwartet Sekunden von 1 bis 86400.");
      timeout = static_cast<int>(*seconds);
    }
    else if (a == "--ftp" && i + 1 < args.size()) ftp = args[++i];
    else if (a == "--draws") options.draws = true;
    else if (a == "--quotas") options.quotas = true;
    else if (a == "--version") options.version = true;
    else return UpdateUsage("Unbekannte Angabe: " + a);
  }
  // With none of --draws, --quotas and --version given, all three parts are checked.
  if (!options.draws && !options.quotas && !options.version) options.draws = options.quotas = options.version = true;

  const IniFile ini = IniFile::Load(dataDir + kIniFileName);
  if (ini.loadError()) return RefuseTrimmed(ini.loadError()->message);
  update::ServerSettings settings = update::ReadServerSettings(ini);
  // A mirror named for this run serves the draws and amounts too.
  if (server) settings.sources.clear();
  // The order matters: with --server X and --source Y the sources are cleared first, then set to
  // Y.
  if (!sources.empty()) settings.sources = sources;
  if (server) settings.server = *server;
  if (ftp) settings.ftpServer = *ftp;
  if (timeout) settings.dataTimeoutSeconds = *timeout;
  // The merged settings, from the ini file and the command line, are checked before anything is
  // downloaded.
  auto checked = update::CheckServerSettings(settings);
  if (!checked) return RefuseTrimmed(checked.error().message);
  // The draws, amounts and size of the local draws file go into the check.
  auto local = update::ReadLocalData(dataDir);
  if (!local) return RefuseTrimmed(local.error().message);

  update::CheckInputs inputs;
  inputs.server = *checked;
  inputs.draws = local->draws;
  inputs.quotas = local->quotas;
  inputs.localDrawsFileSize = local->drawsFileSize;
  auto transport = platform::MakeBlockingTransport();
  update::CheckResult result = update::RunCheck(std::move(inputs), options, *transport);

  std::error_code ec;
  // Errors land in ec and are not reported; ApplyCheck runs in any case.
  std::filesystem::create_directories(dataDir, ec);
  DataSet data;
  data.DataDir = dataDir;
  // The result goes into the data folder through a DataSet that carries only the folder.
  update::ApplyCheck(data, result);

  // General messages come first, each one printed.
  for (const auto& m : result.messages) WarnTrimmed(m);
  std::vector<std::string> printed;
  for (const std::string* m : {&result.draws.message, &result.draws.notice, &result.sourceNotice,
                               &result.quotas.message, &result.version.message}) {
    // Draws and amounts from the same sources fail with the same message.
    if (m->empty() || std::find(printed.begin(), printed.end(), *m) != printed.end()) continue;
    printed.push_back(*m);
    WarnTrimmed(*m);
  }

  // Every selected part prints one line; the exit status is kRefused when any of them failed.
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
    // A version that was not checked shows kNotCheckedText and counts as a failure.
    std::cout << "Version\t" << (result.version.checked ? result.version.online : update::kNotCheckedText) << '\n';
    failed = failed || !result.version.checked;
  }
  return failed ? kRefused : kOk;
}

}  // namespace kw::cli
