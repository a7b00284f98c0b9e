/*
 * Reads whole files and replaces files by writing a temporary file beside each target, flushing
 * it, closing it and renaming it over the target. Every failure becomes a German message that
 * names the file and gives a reason taken from errno. A read checks the path with stat before
 * opening it, checks again with fstat on the open descriptor, then reads up to the size found. A
 * write goes from WriteFilesTogether to WriteTemporary for each file, then MoveOver for each file,
 * then FlushFolderOf, with one step counter shared across the whole call. Three file-scope
 * settings shape every write: a simulated disk-full limit, a step hook and the chunk size.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kw {

namespace {
// When set, WriteTemporary fails with ENOSPC once this many bytes have gone into a temporary file;
// it is unset by default.
std::optional<std::size_t> gDiskFullAfter;
testing::WriteStepHook gStepHook = nullptr;
// 1 MiB by default; SetWriteChunkBytes never lets it drop below 1, so each pass of the write loop
// asks for at least one byte.
std::size_t gChunkBytes = std::size_t{1} << 20;

// Any code not listed, including a Windows code that ErrnoOf passes through unchanged, ends in
// strerror's text for that number.
std::string Reason(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "Zugriff verweigert.";
    case ENOSPC: return "Auf dem Datenträger ist kein Platz mehr frei.";
    case EFBIG: return "Die Datei wird größer, als das System einer Datei erlaubt.";
    case EROFS: return "Der Datenträger ist schreibgeschützt.";
    case ENOENT: return "Der Pfad wurde nicht gefunden.";
    case EISDIR: return "Der Pfad ist ein Ordner.";
    case EBUSY: return "Die Datei wird von einem anderen Programm benutzt.";
    case EEXIST: return "Unter diesem Namen ist schon etwas vorhanden, vielleicht ein Ordner gleichen Namens.";
    case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner.";
    case ENAMETOOLONG: return "Der Pfad ist zu lang.";
    case EIO: return "Der Datenträger meldet einen Fehler beim Lesen oder Schreiben.";
    case EMFILE:
    case ENFILE: return "Es sind zu viele Dateien gleichzeitig geöffnet.";
#ifdef EDQUOT
    case EDQUOT: return "Ihr Speicherplatz-Kontingent auf dem Datenträger ist erschöpft.";
#endif
#ifdef ELOOP
    case ELOOP: return "Der Pfad führt über zu viele Verknüpfungen.";
#endif
    case EINVAL: return "Der Name ist an diesem Ort nicht erlaubt.";
    default: return std::string("Das System meldet einen Fehler (") + std::strerror(err) + ").";
  }
}

Error ReadError(const std::string& path, int err) {
  return IoError("Die Datei \"" + FileNameOf(path) + "\" kann nicht gelesen werden.\r\r" + Reason(err));
}

// The closing sentence holds because the bytes only ever go to a temporary file; the target
// changes at the rename alone.
Error WriteError(const std::string& path, int err) {
  return IoError("Die Datei \"" + FileNameOf(path) + "\" kann nicht gespeichert werden.\r\r" + Reason(err) +
                 "\r\rDie bisherige Datei bleibt unverändert.");
}

// The counter is passed by reference through every WriteTemporary and rename of one
// WriteFilesTogether call, so step numbers run on across files instead of restarting.
void Step(int& step) {
  ++step;
  if (gStepHook) gStepHook(step);
}

// ---- the few system calls, once per system ----------------------------------------------------

#ifdef _WIN32
using StatBuf = struct _stat64;
int StatPath(const std::string& path, StatBuf& st) { return ::_wstat64(WidePath(path).c_str(), &st); }
int OpenForReading(const std::string& path) { return ::_wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY); }
int OpenNew(const std::string& path) {
  return ::_wopen(WidePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int StatOpen(int fd, StatBuf& st) { return ::_fstat64(fd, &st); }
long long ReadSome(int fd, std::uint8_t* p, std::size_t n) {
  // The cap of 1 << 30 keeps the count within the unsigned int that _read takes; the callers loop
  // over short reads.
  return ::_read(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
long long WriteSome(int fd, const std::uint8_t* p, std::size_t n) {
  return ::_write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int Flush(int fd) { return ::_commit(fd); }
int CloseFile(int fd) { return ::_close(fd); }
void RemoveQuietly(const std::string& path) {
  const std::wstring w = WidePath(path);
  // A read-only leftover would refuse to go.
  ::SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(w.c_str());
}
// Turns the Win32 errors that MoveFileExW reports into the errno values Reason knows; any other
// code passes through as a plain number.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    default: return static_cast<int>(code);
  }
}
// Replaces the target in one step, through to the disk before it returns.
int MoveOver(const std::string& from, const std::string& to) {
  if (::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return ErrnoOf(::GetLastError());
}
void FlushFolderOf(const std::string&) {}  // MOVEFILE_WRITE_THROUGH did it
int MakeFolder(const std::string& path) { return ::_wmkdir(WidePath(path).c_str()); }
bool IsRegular(const StatBuf& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
bool IsFolder(const StatBuf& st) { return (st.st_mode & _S_IFMT) == _S_IFDIR; }
#else
using StatBuf = struct stat;
int StatPath(const std::string& path, StatBuf& st) { return ::stat(path.c_str(), &st); }
// Non-blocking, so that a FIFO put in the file's place cannot hold the program.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }
// With O_EXCL the open fails if the name already exists, so a temporary file is never one that was
// already there.
int OpenNew(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }
int StatOpen(int fd, StatBuf& st) { return ::fstat(fd, &st); }
long long ReadSome(int fd, std::uint8_t* p, std::size_t n) { return ::read(fd, p, n); }
long long WriteSome(int fd, const std::uint8_t* p, std::size_t n) { return ::write(fd, p, n); }
int Flush(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
void RemoveQuietly(const std::string& path) { ::unlink(path.c_str()); }
int MoveOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
// The rename itself reaches the disk only with the folder.
void FlushFolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "/data/GZahlen.emz" gives "/data", "/GZahlen.emz" gives "/" and a bare "GZahlen.emz" gives
  // ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is passed over without an error, because the rename has already
  // succeeded.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
int MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755); }
bool IsRegular(const StatBuf& st) { return S_ISREG(st.st_mode); }
bool IsFolder(const StatBuf& st) { return S_ISDIR(st.st_mode); }
#endif

Error NotAFile(const std::string& path, const StatBuf& st) {
  return IoError("\"" + FileNameOf(path) + "\" ist " + (IsFolder(st) ? "ein Ordner" : "keine gewöhnliche Datei") +
                 " und kann nicht gelesen werden.");
}
}  // namespace

#ifdef _WIN32
// The first call only measures the length in UTF-16 units and the second fills the string; empty
// input is answered before either call.
std::wstring WidePath(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}
#endif

bool FileExists(const std::string& path) {
  StatBuf st{};
  return StatPath(path, st) == 0 && IsRegular(st);
}

// An existing folder or device also gives false, because only a failed stat can give true.
bool NoFileAt(const std::string& path) {
  StatBuf st{};
  if (StatPath(path, st) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

// Both separators count, so Windows and POSIX paths work alike; a path ending in a separator gives
// an empty name.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // Folders, devices and FIFOs are refused before they are opened: opening a FIFO waits for a
  // writer, reading a device never ends.
  StatBuf before{};
  // If stat fails, the code goes on to the open, whose errno then explains the failure.
  if (StatPath(path, before) == 0 && !IsRegular(before)) return NotAFile(path, before);
  const int fd = OpenForReading(path);
  if (fd < 0) return ReadError(path, errno);
  StatBuf st{};
  if (StatOpen(fd, st) != 0) {
    const int err = errno;
    CloseFile(fd);
    return ReadError(path, err);
  }
  // The fstat on the open descriptor catches a path whose object was replaced between the stat and
  // the open.
  if (!IsRegular(st)) {
    CloseFile(fd);
    return NotAFile(path, st);
  }
  // The size is checked before any memory is allocated, so an oversized file never gets a buffer
  // of its size.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    CloseFile(fd);
    return IoError("Die Datei \"" + FileNameOf(path) + "\" ist mit " + std::to_string(st.st_size) +
                   " Bytes zu groß, um eine Datei dieses Programms zu sein.\r\rIch lese sie nicht ein.");
  }
  // The buffer is sized once from fstat: a file that grows during the read is cut at that size,
  // and one that shrinks ends at the short read.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long long n = ReadSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A read interrupted by a signal is simply tried again.
      if (errno == EINTR) continue;
      const int err = errno;
      CloseFile(fd);
      return ReadError(path, err);
    }
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  CloseFile(fd);
  return bytes;
}

namespace {
// Unique per process and call: two writers of one file never meet at its temporary name.
std::string TemporaryNameFor(const std::string& path) {
  // The counter separates calls in one process, the pid separates processes, and the random salt
  // separates processes that reuse a pid. With pid 4711, counter 0 and salt 0x1f, "GZahlen.emz"
  // becomes "GZahlen.emz.4711-0-1f.tmp~", which IsTemporaryFileOf recognizes.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
#ifdef _WIN32
  const unsigned long pid = ::GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(::getpid());
#endif
  // This leaves room for a 20-digit pid, two 8-digit hex numbers and the punctuation.
  char unique[48];
  std::snprintf(unique, sizeof unique, ".%lu-%x-%x.tmp~", pid, counter++, salt);
  return path + unique;
}

// The bytes in a temporary file beside `path`, through to the disk; its name, or the error
// with nothing left behind.
Result<std::string> WriteTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes, int& step) {
  const std::string temp = TemporaryNameFor(path);
  const int fd = OpenNew(temp);
  // The message names the target, not the temporary file, which the user never sees.
  if (fd < 0) return WriteError(path, errno);
  Step(step);
  // Each failure after creation closes the descriptor and removes the temporary file, so a partial
  // file never stays behind.
  auto fail = [&](int err) -> Result<std::string> {
    CloseFile(fd);
    RemoveQuietly(temp);
    return WriteError(path, err);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = std::min(bytes.size() - done, gChunkBytes);
    // With a limit of 100 and 250 bytes to write, the first chunk is cut to 100, and the next pass
    // finds done at 100 and fails with ENOSPC.
    if (gDiskFullAfter) {
      if (done >= *gDiskFullAfter) return fail(ENOSPC);
      chunk = std::min(chunk, *gDiskFullAfter - done);
    }
    const long long n = WriteSome(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // A short write only advances `done`; the rest goes out in the next pass.
    done += static_cast<std::size_t>(n);
    Step(step);
  }
  if (gDiskFullAfter && bytes.size() > *gDiskFullAfter) return fail(ENOSPC);
  // The bytes must reach the disk before the rename can make them the target's content.
  if (Flush(fd) != 0) return fail(errno);
  Step(step);
  // A failed close can report delayed write errors, so it counts as a failure too; the descriptor
  // is not closed a second time.
  if (CloseFile(fd) != 0) {
    const int err = errno;
    RemoveQuietly(temp);
    return WriteError(path, err);
  }
  Step(step);
  return temp;
}
}  // namespace

// A single file is the one-element case of the group write.
Result<void> WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFilesTogether({{path, bytes}});
}

Result<void> WriteFilesTogether(const std::vector<FileToWrite>& files) {
  int step = 0;
  std::vector<std::string> temps;
  const auto removeTemps = [&temps](std::size_t from) {
    for (std::size_t i = from; i < temps.size(); ++i) RemoveQuietly(temps[i]);
  };
  for (const FileToWrite& f : files) {
    auto temp = WriteTemporary(f.path, f.bytes, step);
    if (!temp) {
      removeTemps(0);
      return temp.error();
    }
    temps.push_back(std::move(*temp));
  }
  // Renames run in the given order. If rename i fails, the temporary files from i onward are
  // removed, while the targets before i already hold their new bytes.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const int err = MoveOver(temps[i], files[i].path); err != 0) {
      removeTemps(i);
      return WriteError(files[i].path, err);
    }
    Step(step);
  }
  // Folders are flushed only after every rename has been done, and a single step counts for all of
  // them; there is none when the list is empty.
  for (const FileToWrite& f : files) FlushFolderOf(f.path);
  if (!files.empty()) Step(step);
  return {};
}

// The minimum length is the target's length plus 5, so both "GZahlen.emz.<unique>.tmp~" and
// "GZahlen.emz.tmp~" match; in the second, the dot after the target is also the dot of ".tmp~".
bool IsTemporaryFileOf(const std::string& fileName, const std::string& targetName) {
  const std::string_view name = fileName;
  return name.size() >= targetName.size() + 5 && name.substr(0, targetName.size() + 1) == targetName + "." &&
         name.substr(name.size() - 5) == ".tmp~";
}

// Trailing separators are stripped, though a lone "/" is kept. An existing folder returns at once;
// otherwise the parent is made first by recursion, which stops at a leading "/" and after a drive
// colon as in "C:\data".
Result<void> CreateDirectories(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  StatBuf st{};
  if (folder.empty() || (StatPath(folder, st) == 0 && IsFolder(st))) return {};
  const auto slash = folder.find_last_of("/\\");
  // "C:" and "/" need no making.
  if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':') {
    if (auto parent = CreateDirectories(folder.substr(0, slash)); !parent) return parent;
  }
  // A failure with EEXIST is taken as success.
  if (MakeFolder(folder) != 0 && errno != EEXIST)
    return IoError("Der Ordner \"" + folder + "\" kann nicht angelegt werden.\r\r" + Reason(errno));
  return {};
}

// Names are tried in order: the suffix alone, then the suffix with "2" up to "9999". The first
// free name is written. An existing copy that can be read within 1 GiB and matches, or that
// `alreadyKept` accepts, is returned. A copy that differs or cannot be read moves the search to
// the next number, so ".defekt" holding other bytes leads to ".defekt2".
Result<std::string> KeepNumberedCopy(const std::string& path, const std::string& suffix,
                                     const std::vector<std::uint8_t>& bytes,
                                     const std::function<bool(const std::vector<std::uint8_t>&)>& alreadyKept) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string copy = path + suffix + (n == 1 ? std::string() : std::to_string(n));
    if (NoFileAt(copy)) {
      if (auto written = WriteFileAtomically(copy, bytes); !written) return written.error();
      return copy;
    }
    if (auto existing = ReadWholeFile(copy, std::size_t{1} << 30);
        existing && (*existing == bytes || (alreadyKept && alreadyKept(*existing))))
      return copy;
  }
  return IoError("Für eine Sicherungskopie von \"" + FileNameOf(path) + "\" ist kein freier Name mehr übrig.");
}

namespace testing {
void SimulateDiskFullAfter(std::optional<std::size_t> bytes) { gDiskFullAfter = bytes; }
void SetWriteStepHook(WriteStepHook hook) { gStepHook = hook; }
// Values below 1 are raised to 1.
void SetWriteChunkBytes(std::size_t bytes) { gChunkBytes = std::max<std::size_t>(bytes, 1); }
}  // namespace testing

// With SIGXFSZ ignored, an oversized write returns EFBIG instead, and Reason reports it as a file
// size limit.
void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace kw
