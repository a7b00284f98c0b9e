/*
 * Runs the tool under test through /bin/sh with every argument single-quoted, sending standard
 * output and error to files in a scratch folder that are read back once the process ends. RunCli
 * blocks until the tool exits. CliProcess starts it in the background, and its wait reaps it once
 * and keeps the result. An exit code of -1 means the process did not exit normally, for instance
 * when a signal ended it.
 */
#include "cli/cli_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwtest {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  // Inside single quotes nothing is special, so a quote is written as close, escaped quote,
  // reopen: it's becomes 'it'\''s'.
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

CliProcess::CliProcess(const TempDir& scratch, const std::string& tag, const std::string& dataDir,
                       const std::vector<std::string>& args, const std::string& shellPrefix)
    : out_(scratch.file(tag + ".out")), err_(scratch.file(tag + ".err")) {
  // exec replaces the shell with the tool after shellPrefix has run, so pid_ is the tool itself
  // and a limit set by the prefix applies to it.
  std::string cmd = shellPrefix + " exec " + ShellQuote(KW_CLI) + " --data-dir " + ShellQuote(dataDir);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " </dev/null >" + ShellQuote(out_) + " 2>" + ShellQuote(err_);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, &attr, const_cast<char* const*>(argv), environ) == 0) pid_ = pid;
  posix_spawnattr_destroy(&attr);
}

CliProcess::~CliProcess() { (void)wait(); }

CliRun CliProcess::wait() {
  if (done_ || pid_ < 0) return result_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  done_ = true;
  result_ = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out_), Slurp(err_)};
  return result_;
}

}  // namespace kwtest
