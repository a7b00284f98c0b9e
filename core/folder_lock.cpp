/*
 * Locks a data folder against other processes through a lock file inside it, and within one
 * process shares that lock through a reference-counted registry keyed by the folder path with a
 * trailing slash. The first Acquire for a folder creates the folder, opens the lock file, and
 * retries a non-blocking exclusive lock every 20 ms until the configured wait runs out. Once it
 * holds the lock, it writes its pid and owner name into the file and removes temporaries left by
 * dead writers. Later Acquires in the same process only raise the count; each destructor lowers
 * it, and the last one unlocks and closes the handle. One mutex guards every use of the registry.
 */
#include "core/folder_lock.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/file_io.h"
#include "core/program.h"
#include "core/settings_ini.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kw {

namespace {

#ifdef _WIN32
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;
#else
using Handle = int;
constexpr Handle kNoHandle = -1;
#endif

// One open lock file per folder, with the number of live FolderLock objects that share it.
struct Held {
  Handle handle = kNoHandle;
  int count = 0;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Held> held;
  std::string owner = kProgramTitle;
  // 10 seconds unless SetLockWait or SetLockWaitFromSettings changes it.
  std::chrono::milliseconds wait{10000};
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Gives every registry key one form: "data" and "data/" both become "data/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

long long ProcessId() {
#ifdef _WIN32
  return static_cast<long long>(::GetCurrentProcessId());
#else
  return static_cast<long long>(::getpid());
#endif
}

#ifdef _WIN32
// The lock sits on a byte far behind the holder's text, which others read.
constexpr DWORD kLockedByte = 0x7FFFFFFF;

Handle OpenLockFile(const std::string& path) {
  return ::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool TryLock(Handle h) {
  OVERLAPPED at{};
  at.Offset = kLockedByte;
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}
void Unlock(Handle h) {
  OVERLAPPED at{};
  at.Offset = kLockedByte;
  ::UnlockFileEx(h, 0, 1, 0, &at);
}
void CloseLockFile(Handle h) { ::CloseHandle(h); }
// The file is truncated before the write, so text from a longer earlier holder does not remain
// after the new text.
void WriteHolder(Handle h, const std::string& text) {
  ::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  ::SetEndOfFile(h);
  DWORD written = 0;
  ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
std::string ReadHolder(Handle h) {
  char buffer[256];
  DWORD got = 0;
  ::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  if (!::ReadFile(h, buffer, sizeof buffer, &got, nullptr)) return {};
  return std::string(buffer, got);
}
#else
Handle OpenLockFile(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644); }
// An interrupted flock is retried; any other failure, including the lock being held elsewhere,
// answers false, and Acquire's loop decides whether to try again.
bool TryLock(Handle fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}
void Unlock(Handle fd) { ::flock(fd, LOCK_UN); }
void CloseLockFile(Handle fd) { ::close(fd); }
void WriteHolder(Handle fd, const std::string& text) {
  if (::ftruncate(fd, 0) != 0) return;
  if (::pwrite(fd, text.data(), text.size(), 0) < 0) return;
}
std::string ReadHolder(Handle fd) {
  char buffer[256];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}
#endif

// "kugelwerk-cli (Prozess 4711)" from "4711\nkugelwerk-cli\n".
std::string HolderName(const std::string& text) {
  // Text without a newline gives the generic name. Control characters in the name become '?', so
  // the holder text cannot break the layout of the message.
  const auto newline = text.find('\n');
  if (newline == std::string::npos) return "ein anderes Programm";
  const std::string pid = text.substr(0, newline);
  std::string name = text.substr(newline + 1);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  if (name.empty()) name = "ein anderes Programm";
  return name + " (Prozess " + pid + ")";
}

// What writers of the stores left when their process died between writing and renaming: no
// writer is active now.
void RemoveLeftoverTemporaries(const std::string& folder) {
  std::error_code ec;
#ifdef _WIN32
  const std::filesystem::path dir(WidePath(folder));
#else
  const std::filesystem::path dir(folder);
#endif
  // An error while listing ends the loop without a report, and failed removals are ignored, so
  // cleanup never fails Acquire.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string raw = it->path().filename().u8string();
    const std::string name(raw.begin(), raw.end());
    if (IsTemporaryFileOf(name, kDrawsFileName) || IsTemporaryFileOf(name, kQuotasFileName)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

FolderLock::FolderLock(std::string folder) : folder_(std::move(folder)) {}

// A moved-from lock keeps an empty folder name, which the destructor treats as owning nothing.
FolderLock::FolderLock(FolderLock&& other) noexcept : folder_(std::move(other.folder_)) { other.folder_.clear(); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // The old lock moves into `gone`, whose destructor releases it before this object takes over
    // the other's folder.
    FolderLock gone(std::move(*this));
    folder_ = std::move(other.folder_);
    other.folder_.clear();
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (folder_.empty()) return;
  Registry& r = TheRegistry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  const auto it = r.held.find(folder_);
  // The file lock is kept until the last FolderLock for the folder is destroyed.
  if (it == r.held.end() || --it->second.count > 0) return;
  Unlock(it->second.handle);
  CloseLockFile(it->second.handle);
  r.held.erase(it);
}

Result<FolderLock> FolderLock::Acquire(const std::string& folderPath) {
  const std::string folder = WithSlash(folderPath);
  Registry& r = TheRegistry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  // The folder is already locked by this process, so only the count rises and no file is touched.
  if (const auto it = r.held.find(folder); it != r.held.end()) {
    ++it->second.count;
    return FolderLock(folder);
  }
  if (auto made = CreateDirectories(folder); !made) return made.error();
  const std::string path = folder + kLockFileName;
  const Handle handle = OpenLockFile(path);
  if (handle == kNoHandle)
    return IoError("Die Sperrdatei \"" + std::string(kLockFileName) + "\" im Datenordner kann nicht angelegt werden.");
  // The registry mutex stays held for the whole wait, so other threads acquiring or releasing any
  // folder wait too; with 10000 ms and 20 ms sleeps there are about 500 tries.
  const auto until = std::chrono::steady_clock::now() + r.wait;
  while (!TryLock(handle)) {
    if (std::chrono::steady_clock::now() >= until) {
      // The holder's text is read before the handle is closed, so the message can name the process
      // that holds the lock.
      const std::string holder = HolderName(ReadHolder(handle));
      CloseLockFile(handle);
      return Refused("Gerade schreibt ein anderes Programm in den Datenordner: " + holder +
                     ". Bitte versuchen Sie es gleich noch einmal.\r\rIch habe nichts geändert.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The holder text and the cleanup come only after the lock is won, when no other writer can be
  // active in the folder.
  WriteHolder(handle, std::to_string(ProcessId()) + "\n" + r.owner + "\n");
  RemoveLeftoverTemporaries(folder);
  r.held.emplace(folder, Held{handle, 1});
  return FolderLock(folder);
}

void SetLockOwnerName(const std::string& name) {
  Registry& r = TheRegistry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  r.owner = name;
}

void SetLockWait(std::chrono::milliseconds wait) {
  Registry& r = TheRegistry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  r.wait = wait;
}

// The ini value is taken as a number of seconds.
void SetLockWaitFromSettings(const std::string& folder) {
  const IniFile ini = IniFile::Load(folder + kIniFileName);
  SetLockWait(std::chrono::seconds(ini.read(ini::kDatenWartezeit)));
}

}  // namespace kw
