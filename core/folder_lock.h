#pragma once
// One writer per data folder: every process that changes the history or the prize amounts holds
// the folder's lock file for the whole read-merge-write, so that two processes (the program and
// kugelwerk-cli, two imports, an update and an import) never lose each other's changes. The lock
// is the system's (flock, LockFileEx): it ends with the process, however that ends.
#include <chrono>
#include <memory>
#include <string>

#include "core/result.h"

namespace kw {

// In the data folder; holds the process id and the name of the holder.
inline constexpr const char* kLockFileName = "Kugelwerk.lock";

class FolderLock {
 public:
  // Waits as long as another process holds the folder (SetLockWait, 10 s unless set), then
  // refuses with a German message naming it. Within one process the lock is taken once and
  // counted, so that a routine holding it may call one that takes it too. The first holder of a
  // process removes the temporary files that writers of the stores left behind.
  static Result<FolderLock> Acquire(const std::string& folder);

  FolderLock(FolderLock&&) noexcept;
  FolderLock& operator=(FolderLock&&) noexcept;
  ~FolderLock();

 private:
  explicit FolderLock(std::string folder);
  std::string folder_;
};

// The name other processes read when they have to wait ("Kugelwerk", "kugelwerk-cli").
void SetLockOwnerName(const std::string& name);
// How long Acquire waits for another process.
void SetLockWait(std::chrono::milliseconds wait);
// The wait of "[Daten] Wartezeit" in the folder's settings file.
void SetLockWaitFromSettings(const std::string& folder);

}  // namespace kw
