// kugelwerk-cli: the program's GUI-free routines on the command line, for scripts and tests.
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/data_folder.h"
#include "core/file_io.h"
#include "core/folder_lock.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

using kw::cli::Command;

// needsDataFolder marks commands that are refused when no data folder is known.
struct CommandEntry {
  std::string_view name;
  Command run;
  bool needsDataFolder;
};

// Searched by exact name; the names are all distinct, so the order here does not change which
// command runs.
const CommandEntry kCommands[] = {
    {"data-dir", kw::cli::RunDataDir, true},
    {"draws", kw::cli::RunDraws, true},
    {"import", kw::cli::RunImport, true},
    {"quotas", kw::cli::RunQuotas, true},
    {"import-draws", kw::cli::RunImportDraws, true},
    {"import-quotas", kw::cli::RunImportQuotas, true},
    {"evaluate", kw::cli::RunEvaluate, true},
    {"tips", kw::cli::RunTips, false},
    {"binomial", kw::cli::RunBinomial, false},
    {"analyse", kw::cli::RunAnalyse, false},
    {"systems", kw::cli::RunSystems, false},
    {"system-rows", kw::cli::RunSystemRows, false},
    {"random", kw::cli::RunRandom, false},
    {"apply-system", kw::cli::RunApplySystem, false},
    {"stats", kw::cli::RunStats, true},
    {"keygen", kw::cli::RunKeygen, false},
    {"publish", kw::cli::RunPublish, true},
    {"update", kw::cli::RunUpdate, true},
};

// The arguments as UTF-8: on Windows from the UTF-16 command line, not the ANSI code page.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  // On Windows argv is ignored and the command line is split again; entry 0, the program name, is
  // skipped as argv + 1 skips it.
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(kw::Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = Arguments(argc, argv);
  kw::cli::Context context;
  context.dataDir = kw::DefaultDataFolder();
  // Recognised only as the first two words; "--data-dir /tmp/kw" gives "/tmp/kw/", and an empty
  // value becomes "/".
  if (args.size() >= 2 && args[0] == "--data-dir") {
    context.dataDir = args[1];
    if (context.dataDir.empty() || context.dataDir.back() != '/') context.dataDir += '/';
    args.erase(args.begin(), args.begin() + 2);
  }
  // Nothing left after the folder option: usage, exit status 2.
  if (args.empty()) return kw::cli::Usage();
  // These process-wide settings are made before any command runs; the lock wait is read only when
  // a folder is known.
  kw::IgnoreFileSizeSignal();
  kw::SetLockOwnerName("kugelwerk-cli");
  if (!context.dataDir.empty()) kw::SetLockWaitFromSettings(context.dataDir);
  const std::string command = args[0];
  args.erase(args.begin());
  for (const CommandEntry& entry : kCommands) {
    if (entry.name != command) continue;
    // Checked only once the name has matched, so an unknown command is still reported as such
    // without a folder.
    if (entry.needsDataFolder && context.dataDir.empty())
      return kw::cli::Refuse(
          "Der Datenordner ist unbekannt: Es ist kein Benutzerordner eingestellt. Bitte nennen Sie ihn mit "
          "--data-dir ORDNER.");
    return entry.run(context, args);
  }
  return kw::cli::Usage("Unbekannter Befehl: " + command);
}
