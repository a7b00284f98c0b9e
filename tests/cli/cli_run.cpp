#include "cli/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwtest {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

CliRun RunCli(const TempDir& scratch, const std::string& dataDir, const std::vector<std::string>& args,
              const std::string& input) {
  std::string stdinPath = "/dev/null";
  if (!input.empty()) {
    stdinPath = scratch.file("stdin");
    std::ofstream(stdinPath, std::ios::binary) << input;
  }
  std::string cmd = ShellQuote(KW_CLI) + " --data-dir " + ShellQuote(dataDir);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " <" + ShellQuote(stdinPath) + " >" + ShellQuote(scratch.file("stdout")) + " 2>" + ShellQuote(scratch.file("stderr"));
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(scratch.file("stdout")), Slurp(scratch.file("stderr"))};
}

}  // namespace kwtest
