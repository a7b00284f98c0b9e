/*
 * Starts helper processes for the update tests and stops them again. ChildProcess spawns a program
 * with posix_spawnp, sends its stdout to a chosen file or /dev/null and its stderr always to
 * /dev/null; its destructor sends SIGTERM and, if the child has not ended within five seconds,
 * SIGKILL. LocalServer runs KW_SERVER_SCRIPT under KW_PYTHON with a mode word and arguments,
 * replacing "@port" and "@log" with files in its own temporary folder, then waits for the script
 * to write its port. The factory functions differ only in the mode word and arguments they hand
 * on; requests() reads the log file.
 */
#include "local_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

// The calling process's environment, handed unchanged to each spawned child.
extern char** environ;

namespace kwtest {

namespace {

// Waits for the child to end, at most `limit`.
bool Reap(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // An error also counts as ended, e.g. when the child was already collected by running() or
    // wait(); waiting further could never succeed.
    if (r == pid || r < 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The whole file as text; a missing file gives an empty string, which WaitForFile treats as not
// there yet.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Stdout goes to the given file, created or truncated with mode 0644, or to /dev/null when none
  // is given.
  const std::string out = stdoutPath.empty() ? "/dev/null" : stdoutPath;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // posix_spawnp searches PATH for args[0], so plain names such as "sleep" work; args ends in
  // nullptr as the call requires.
  const int rc = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // On failure pid_ stays -1 and the constructor throws, so the destructor never runs for this
  // object.
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
  // Nothing to stop when spawning failed or running() or wait() already collected the child.
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGTERM);
  if (!Reap(pid_, std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    Reap(pid_, std::chrono::seconds(5));
  }
}

// Non-blocking; once the child is collected, reaped_ keeps later calls from waiting on a pid that
// may belong to another process by then.
bool ChildProcess::running() {
  if (reaped_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

bool ChildProcess::wait(std::chrono::milliseconds limit, int* status, rusage* usage) {
  if (reaped_) return true;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // wait4 gives the exit status and the resource use in one call; on an error both stay as the
    // caller set them.
    const pid_t r = ::wait4(pid_, status, WNOHANG, usage);
    if (r == pid_ || r < 0) {
      reaped_ = true;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Polls every 20 ms and checks for content, not existence, since the file may be created before
// the port is written into it.
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (!Slurp(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

LocalServer::LocalServer(const std::string& scheme, std::vector<std::string> args)
    : scheme_(scheme), dir_(std::make_unique<TempDir>()) {
  const std::string portFile = dir_->file("port");
  // args.front() is the mode word for the script, such as "http" or "stall"; the remaining
  // arguments follow it.
  std::vector<std::string> argv = {KW_PYTHON, KW_SERVER_SCRIPT, args.front()};
  args.erase(args.begin());
  for (auto& a : args) argv.push_back(a == "@port" ? portFile : a == "@log" ? dir_->file("requests.log") : a);
  process_ = std::make_unique<ChildProcess>(argv, "");
  // The script has 15 seconds to start and report its port; otherwise the constructor throws and
  // the child is stopped with process_.
  if (!WaitForFile(portFile, std::chrono::seconds(15)))
    throw std::runtime_error("the " + scheme + " server did not start");
  // std::stoi reads the leading digits, so a trailing newline in the port file does no harm.
  port_ = std::stoi(Slurp(portFile));
}

// Only Http passes "@log", so for the other modes no log file is named and requests() returns no
// lines.
LocalServer LocalServer::Http(const std::string& root) { return LocalServer("http", {"http", root, "@port", "@log"}); }

LocalServer LocalServer::Stall() { return LocalServer("http", {"stall", "@port"}); }

LocalServer LocalServer::Status(int code) { return LocalServer("http", {"status", "@port", std::to_string(code)}); }

LocalServer LocalServer::Drip() { return LocalServer("http", {"drip", "@port"}); }

LocalServer LocalServer::Endless() { return LocalServer("http", {"endless", "@port"}); }

LocalServer LocalServer::Sized(std::int64_t announced, std::int64_t sent) {
  return LocalServer("http", {"sized", "@port", std::to_string(announced), std::to_string(sent)});
}

LocalServer LocalServer::Gzip(std::int64_t size) {
  return LocalServer("http", {"gzip", "@port", std::to_string(size)});
}

LocalServer LocalServer::Redirect(const std::string& target) {
  return LocalServer("http", {"redirect", "@port", target});
}

LocalServer LocalServer::Ftp(const std::string& root, const std::string& user, const std::string& password) {
  return LocalServer("ftp", {"ftp", root, "@port", user, password});
}

std::string LocalServer::url() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/"; }

// Reads the log anew on each call, one requested path per line; a missing log gives an empty list.
std::vector<std::string> LocalServer::requests() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_->file("requests.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts exact line matches, so the path must be spelled as logged, e.g. "/c1/" followed by the
// server's installer path.
int LocalServer::requestCount(const std::string& path) const {
  int n = 0;
  for (const auto& r : requests()) n += r == path ? 1 : 0;
  return n;
}

// Port 0 lets the kernel pick a free port on the loopback address; getsockname reads it back and
// close releases it, so nothing listens there unless another process takes it meanwhile.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace kwtest
