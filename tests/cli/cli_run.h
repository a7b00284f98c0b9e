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

// The tool started in the background, for tests of two writers at once. `shellPrefix` runs in
// the same shell before the tool ("ulimit -f 8;"). SIGXFSZ has its default action in the child,
// whatever this process does with it, so that only the tool itself can ignore it.
class CliProcess {
 public:
  CliProcess(const TempDir& scratch, const std::string& tag, const std::string& dataDir,
             const std::vector<std::string>& args, const std::string& shellPrefix = {});
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  CliRun wait();

 private:
  std::string out_, err_;
  int pid_ = -1;
  bool done_ = false;
  CliRun result_;
};

}  // namespace kwtest
