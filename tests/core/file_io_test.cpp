/*
 * Tests the atomic file writer and the whole-file reader. When a write fails partway (a simulated
 * full disk, a read-only folder, a file held open on Windows, or a path blocked by a file, a
 * folder or its length), the error message names the file or the cause in German words and the old
 * content stays byte for byte. Several cases also check that no temporary file is left and that
 * the next write goes through. UTF-8 paths beyond ASCII are run through folder creation, writing,
 * replacing, reading and a numbered copy. The reader turns away missing files and files above its
 * size limit.
 */
#include "core/file_io.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "support/temp_dir.h"

namespace kw {
namespace {

// The old file is 48 bytes and the new one 4096, so a disk that fills after 1000 bytes stops the
// second write partway through its data.
TEST(AtomicWrite, FailedWriteLeavesOldFileIntact) {
  kwtest::TempDir dir;
  const std::string path = dir.file("GZahlen.emz");
  const std::vector<std::uint8_t> oldBytes(48, 7), newBytes(4096, 9);
  ASSERT_TRUE(WriteFileAtomically(path, oldBytes));
  testing::SimulateDiskFullAfter(1000);
  const auto result = WriteFileAtomically(path, newBytes);
  // The simulation is switched off before any assertion, so an early return from a failed ASSERT
  // cannot leave it active for the retry or for later tests.
  testing::SimulateDiskFullAfter(std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("GZahlen.emz"), std::string::npos);
  EXPECT_NE(result.error().message.find("kein Platz"), std::string::npos);
  EXPECT_EQ(kwtest::ReadBytes(path), oldBytes);
  EXPECT_TRUE(kwtest::LeftoverTemporaries(dir.path()).empty());
  ASSERT_TRUE(WriteFileAtomically(path, newBytes));
  EXPECT_EQ(kwtest::ReadBytes(path), newBytes);
}

#ifndef _WIN32
TEST(AtomicWrite, ReadOnlyFolderGivesMessageAndKeepsFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  kwtest::TempDir dir;
  const std::string path = dir.file("EMQuoten.emq");
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}));
  ::chmod(dir.path().c_str(), 0500);
  // At mode 0500 the folder allows no new entry, so no temporary file can be made beside the
  // target. The mode goes back to 0700 before the assertions, so an early return still leaves the
  // folder writable.
  const auto result = WriteFileAtomically(path, {4, 5});
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("Zugriff verweigert"), std::string::npos);
  EXPECT_EQ(kwtest::ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
}
#else
// Another program holds the file open without letting it be replaced (as Excel or a virus scanner
// may): the save says so and the old file stays; once it lets go, the save goes through.
TEST(AtomicWrite, AFileHeldByAnotherProgramKeepsItsContent) {
  kwtest::TempDir dir;
  const std::string path = dir.file("GZahlen.emz");
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}));
  // Sharing only reads means no other handle may delete or rename this file, so replacing it must
  // fail while the handle is open.
  HANDLE held = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto result = WriteFileAtomically(path, {4, 5});
  ::CloseHandle(held);
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("kann nicht gespeichert werden"), std::string::npos) << result.error().message;
  EXPECT_EQ(kwtest::ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(kwtest::LeftoverTemporaries(dir.path()).empty());
  ASSERT_TRUE(WriteFileAtomically(path, {4, 5}));
  EXPECT_EQ(kwtest::ReadBytes(path), (std::vector<std::uint8_t>{4, 5}));
}
#endif

// Paths are UTF-8 inside the program; on Windows they must reach the system as UTF-16.
TEST(AtomicWrite, PathsBeyondAsciiWorkEverywhere) {
  kwtest::TempDir dir;
  const std::string folder = dir.path() + "Spieler J\xC3\xB6rg \xE2\x82\xAC \xCE\xA3/Tipps/";
  ASSERT_TRUE(CreateDirectories(folder));
  ASSERT_TRUE(CreateDirectories(folder));  // there already: fine
  const std::string path = folder + "Schein M\xC3\xA4rz.emt";
  EXPECT_TRUE(NoFileAt(path));
  ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3, 4, 5, 6, 7}));
  ASSERT_TRUE(WriteFileAtomically(path, {7, 6, 5, 4, 3, 2, 1}));  // replaces the existing file
  EXPECT_TRUE(FileExists(path));
  const auto read = ReadWholeFile(path, 100);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, (std::vector<std::uint8_t>{7, 6, 5, 4, 3, 2, 1}));
  // No file with that suffix exists yet, so the copy takes the plain suffix with no number in it.
  const auto copy = KeepNumberedCopy(path, ".defekt", {9});
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, path + ".defekt");
  EXPECT_EQ(FileNameOf(*copy), "Schein M\xC3\xA4rz.emt.defekt");
}

#ifndef _WIN32
// "E/A-Fehler 17" told a user nothing: each case says in words what is in the way.
TEST(AtomicWrite, WhatIsInTheWayIsSaidInWords) {
  kwtest::TempDir dir;
  // A regular file named Datei makes a path through it have a part that is no folder. A folder
  // named GZahlen.emz makes the target itself a folder. A 300-character name is too long for the
  // path.
  kwtest::WriteBytes(dir.file("Datei"), {1});
  std::filesystem::create_directory(dir.file("GZahlen.emz"));
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir.file("Datei") + "/GZahlen.emz", "Ein Teil des Pfads ist kein Ordner."},
      {dir.file("GZahlen.emz"), "Der Pfad ist ein Ordner."},
      {dir.file(std::string(300, 'x')), "Der Pfad ist zu lang."},
  };
  for (const Case& c : cases) {
    const auto written = WriteFileAtomically(c.path, {1, 2});
    ASSERT_FALSE(written) << c.reason;
    EXPECT_NE(written.error().message.find(c.reason), std::string::npos) << written.error().message;
  }
  EXPECT_TRUE(kwtest::LeftoverTemporaries(dir.path()).empty());
}
#endif

TEST(ReadWholeFile, RefusesMissingAndOversizedFiles) {
  kwtest::TempDir dir;
  EXPECT_FALSE(ReadWholeFile(dir.file("fehlt"), 100));
  kwtest::WriteBytes(dir.file("gross"), std::vector<std::uint8_t>(101));
  const auto big = ReadWholeFile(dir.file("gross"), 100);
  ASSERT_FALSE(big);
  EXPECT_NE(big.error().message.find("zu groß"), std::string::npos);
  // The limit is inclusive: 101 bytes are refused at a limit of 100 and read whole at a limit of
  // 101.
  EXPECT_EQ(ReadWholeFile(dir.file("gross"), 101)->size(), 101u);
}

}  // namespace
}  // namespace kw
