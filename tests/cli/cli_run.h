#pragma once
// kugelwerk-cli run as a user runs it, for the tool's tests: exit code and both outputs.
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kwtest {

struct CliRun {
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path);
// 'text' for a POSIX shell.
std::string ShellQuote(const std::string& s);

// Runs the tool with "--data-dir dataDir" and args; standard input is `input` (none when empty).
// The outputs pass through files in `scratch`.
CliRun RunCli(const TempDir& scratch, const std::string& dataDir, const std::vector<std::string>& args,
              const std::string& input = {});

}  // namespace kwtest
