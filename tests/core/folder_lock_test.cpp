// One writer per data folder: two writers of one file never leave it empty or mixed, the lock
// is taken again by the same process, and another process makes a writer wait, then refuses it.
#include "core/folder_lock.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/file_io.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

#ifndef _WIN32
// Two writers once shared one temporary name: the second one's still empty file was renamed
// over the history by the first, which reported success. (Windows does not replace a file that
// is open elsewhere at all: the save fails and says so, see file_io_test.)
TEST(TwoWriters, OfOneFileLeaveOneWholeVersionNeverAnEmptyOrMixedOne) {
  kwtest::TempDir dir;
  const std::string path = dir.file("GZahlen.emz");
  const std::vector<std::uint8_t> a(3000, 'a'), b(50000, 'b');
  ASSERT_TRUE(WriteFileAtomically(path, a));
  std::atomic<bool> failed{false}, done{false};
  const auto writer = [&](const std::vector<std::uint8_t>& bytes) {
    for (int i = 0; i < 200 && !failed; ++i)
      if (!WriteFileAtomically(path, bytes)) failed = true;
  };
  std::thread first(writer, a), second(writer, b);
  int reads = 0, bad = 0;
  std::thread reader([&] {
    while (!done) {
      const auto now = kwtest::ReadBytes(path);
      ++reads;
      if (now != a && now != b) ++bad;
    }
  });
  first.join();
  second.join();
  done = true;
  reader.join();
  EXPECT_FALSE(failed);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  EXPECT_TRUE(kwtest::LeftoverTemporaries(dir.path()).empty());
}
#endif

TEST(FolderLock, IsTakenAgainInOneProcessAndClearsWhatDeadWritersLeft) {
  kwtest::TempDir dir;
  const std::vector<std::string> leftovers = {"GZahlen.emz.4711-0-abc.tmp~", "EMQuoten.emq.4711-1-abc.tmp~",
                                              "GZahlen.emz.tmp~"};
  for (const std::string& name : leftovers) kwtest::WriteBytes(dir.file(name), {1});
  kwtest::WriteBytes(dir.file("Notizen.txt.1-1-x.tmp~"), {1});  // not a store's: stays
  {
    auto outer = FolderLock::Acquire(dir.path());
    ASSERT_TRUE(outer) << outer.error().message;
    auto inner = FolderLock::Acquire(dir.path());
    ASSERT_TRUE(inner) << inner.error().message;
  }
  EXPECT_EQ(kwtest::LeftoverTemporaries(dir.path()), std::vector<std::string>{"Notizen.txt.1-1-x.tmp~"});
  EXPECT_TRUE(FileExists(dir.file(kLockFileName)));
}

#ifndef _WIN32
// A child process that holds the folder until it is killed or `holdMs` have passed.
pid_t HoldInChild(const std::string& folder, int holdMs) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    SetLockOwnerName("kugelwerk-cli");
    auto held = FolderLock::Acquire(folder);
    const char ok = held ? '1' : '0';
    (void)::write(ready[1], &ok, 1);
    ::usleep(static_cast<useconds_t>(holdMs) * 1000);
    ::_exit(0);
  }
  ::close(ready[1]);
  char ok = '0';
  (void)::read(ready[0], &ok, 1);
  ::close(ready[0]);
  return ok == '1' ? pid : -1;
}

TEST(FolderLock, AnotherProcessMakesAWriterWaitItsTurnOrRefusesItByName) {
  kwtest::TempDir dir;
  const std::string draws = dir.file("GZahlen.emz");
  kwtest::WriteBytes(draws, {1, 2, 3});

  // Held past the wait: refused, naming the holder; the lock goes with the killed process.
  SetLockWait(std::chrono::milliseconds(300));
  pid_t holder = HoldInChild(dir.path(), 60'000);
  ASSERT_GT(holder, 0);
  const auto refused = FolderLock::Acquire(dir.path());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "Gerade schreibt ein anderes Programm in den Datenordner: kugelwerk-cli (Prozess " +
                                         std::to_string(holder) +
                                         "). Bitte versuchen Sie es gleich noch einmal.\r\rIch habe nichts geändert.");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(FolderLock::Acquire(dir.path()));

  // Held for less than the wait: the writer gets its turn.
  SetLockWait(std::chrono::seconds(10));
  holder = HoldInChild(dir.path(), 300);
  ASSERT_GT(holder, 0);
  EXPECT_TRUE(FolderLock::Acquire(dir.path()));
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(kwtest::ReadBytes(draws), (std::vector<std::uint8_t>{1, 2, 3}));
}
#endif

}  // namespace
}  // namespace kw
