/*
 * Implements the helpers shared by the commands: usage texts built on one common heading, messages
 * on standard error with "\r" turned into "\n", and the exit codes that Usage and Refuse return.
 * ReadHistory and LoadHistory both pass their result through HistoryUsable, which refuses or only
 * warns depending on DataSet::HistoryUnreadable. ReadStores reads the amounts only after the
 * history has proved usable.
 */
#include "cli/command_support.h"

#include <iostream>

#include "core/csv_import.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/quota_store.h"

namespace kw::cli {

namespace {

// Same text as the first line of kUsageText, so a group's usage from UsageOf opens like the full
// usage.
constexpr std::string_view kUsageHeading = "Aufruf: kugelwerk-cli [--data-dir ORDNER] BEFEHL ...\n";

// The program's messages use "\r" for line breaks.
std::string WithLineBreaks(std::string text) {
  // Each "\r" becomes one "\n", so "a\r\rb" prints as "a", a blank line, then "b".
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

// A damaged history is shown as far as it can be; only one that could not be read stops the
// command.
bool HistoryUsable(const Result<void>& read, const DataSet& data) {
  // A successful read never looks at the flag.
  if (read) return true;
  // Only a failed read consults HistoryUnreadable: set means nothing usable was read, so the
  // command stops.
  if (data.HistoryUnreadable) {
    Refuse(read.error().message);
    return false;
  }
  // Otherwise the damaged history keeps what could be read in `data` and the command goes on after
  // the warning.
  Warn(read.error().message);
  return true;
}

}  // namespace

const char* const kUsageText =
    "Aufruf: kugelwerk-cli [--data-dir ORDNER] BEFEHL ...\n"
    "  data-dir\n"
    "  draws [--csv]\n"
    "  import DATEI...\n"
    "  quotas\n"
    "  import-draws DATEI\n"
    "  import-quotas DATEI\n"
    "  evaluate [--from DATUM] [--to DATUM] [--only N] SCHEIN.emt...\n"
    "  tips [--no-check] [--blanks yes|no|cancel] [--out SCHEIN.emt]\n"
    "  binomial N K\n"
    "  analyse --depth K [--total] [DATEI]\n"
    "  systems [--bz I] [--wz I] [--gar I] [--budget I]\n"
    "  system-rows SYSTEM\n"
    "  random [--rows N] [--seed S] [--killer LISTE] [--banker LISTE] [--favourite LISTE]\n"
    "         [--killer-stars LISTE] [--banker-stars LISTE] [--favourite-stars LISTE] [--out SCHEIN.emt]\n"
    "  apply-system SYSTEM --numbers LISTE [--bankers LISTE] [--stars LISTE] [--banker-stars LISTE]\n"
    "               [--seed S] [--out SCHEIN.emt]\n"
    "  stats [--from DATUM] [--to DATUM] [--order number|frequency|absence]\n"
    "  keygen DATEI\n"
    "  publish ORDNER [--version TEXT] [--installer DATEI --key DATEI]\n"
    "  update [--source URL]... [--server URL] [--ftp URL] [--timeout SEKUNDEN] [--draws] [--quotas] [--version]\n";

// An empty problem prints only the usage; the result is kUsage (2) whichever usage text is given.
int Usage(const std::string& problem, std::string_view usage) {
  if (!problem.empty()) std::cerr << problem << "\n";
  std::cerr << usage;
  return kUsage;
}

// For example, UsageOf("  stats ...\n") gives the heading line followed by that one line.
std::string UsageOf(std::string_view lines) {
  std::string text(kUsageHeading);
  text += lines;
  return text;
}

std::string UsageOfCommand(std::string_view line) {
  // No common heading here: the single line itself follows "Aufruf: kugelwerk-cli ".
  std::string text = "Aufruf: kugelwerk-cli ";
  text += line;
  // The newline is added here, so a line that already ends in "\n" is followed by an empty line.
  text += '\n';
  return text;
}

void Warn(const std::string& message) { std::cerr << WithLineBreaks(message) << "\n"; }

int Refuse(const std::string& message) {
  Warn(message);
  // Returning kRefused lets int commands write `return Refuse(...)`; the bool helpers above ignore
  // it.
  return kRefused;
}

void WarnTrimmed(const std::string& message) {
  std::string text = WithLineBreaks(message);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) std::cerr << text << "\n";
}

int RefuseTrimmed(const std::string& message) {
  WarnTrimmed(message);
  return kRefused;
}

bool ReadHistory(DataSet& data) { return HistoryUsable(ReadDraws(data), data); }

bool ReadStores(DataSet& data) {
  if (!ReadHistory(data)) return false;
  // Read only after the history, since the amounts are matched against data.Draws.
  auto quotas = ReadQuotasAligned(data);
  if (!quotas) {
    Refuse(quotas.error().message);
    return false;
  }
  // A non-empty text from the aligned read is a notice, not an error: it is shown and the command
  // continues.
  if (!quotas->empty()) Warn(*quotas);
  return true;
}

bool LoadHistory(DataSet& data) { return HistoryUsable(LoadDraws(data), data); }

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  // Capped at kMaxCsvFileBytes; `error` is written only on failure.
  auto bytes = ReadWholeFile(path, kMaxCsvFileBytes);
  if (!bytes) {
    error = bytes.error().message;
    return std::nullopt;
  }
  // The bytes are copied unchanged, with no decoding of the text.
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace kw::cli
