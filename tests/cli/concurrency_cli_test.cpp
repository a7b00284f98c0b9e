// Two writers at once in one data folder, as real processes: no write may be lost and no file
// may end up empty; the second writer waits its turn or is refused with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "cli/cli_run.h"
#include "core/data_set.h"
#include "core/dates.h"
#include "core/draw_history.h"
#include "core/folder_lock.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "update/local_servers.h"
#include "update/real_history.h"

namespace {

using kwtest::CliProcess;
using kwtest::CliRun;

// The shipped history as CSV lines, split by date into files of the program's own CSV layout.
class TwoWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    std::istringstream all(kwtest::Slurp(kwtest::HistoryDataFile("draws.csv")));
    std::getline(all, header_);
    for (std::string line; std::getline(all, line);) lines_.push_back(line);
    ASSERT_EQ(lines_.size(), 1974u);
  }

  // Draws dated from..to (inclusive, years) as a CSV file; its path.
  std::string draws(const std::string& name, int fromYear, int toYear) {
    std::string text = header_ + "\n";
    for (const std::string& line : lines_) {
      const int year = std::stoi(line.substr(6, 4));
      if (year >= fromYear && year <= toYear) text += line + "\n";
    }
    std::ofstream(dir_.file(name), std::ios::binary) << text;
    return dir_.file(name);
  }

  std::string folder(const std::string& name) {
    const std::string path = dir_.file(name) + "/";
    std::filesystem::create_directories(path);
    return path;
  }

  CliRun run(const std::string& data, const std::vector<std::string>& args) { return kwtest::RunCli(dir_, data, args); }

  std::string allDraws() const { return kwtest::Slurp(kwtest::HistoryDataFile("draws.csv")); }

  // Everything but the stores and the lock file: a left-over temporary file would show here.
  static std::vector<std::string> strayFiles(const std::string& data) {
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      if (name != "GZahlen.emz" && name != "EMQuoten.emq" && name != "Kugelwerk.lock" && name != "Einstellungen.ini")
        stray.push_back(name);
    }
    return stray;
  }

  kwtest::TempDir dir_;
  std::string header_;
  std::vector<std::string> lines_;
};

struct Pair {
  const char* name;
  int rounds;
  int startYear;  // the folder holds the draws of startYear..2025 before the round (0: nothing)
  // Starts the first writer in the background and returns it; the second runs meanwhile.
  std::function<std::unique_ptr<CliProcess>(const std::string& data, int round)> first;
  std::function<void(const std::string& data, int round)> second;
};

TEST_F(TwoWriters, NoWriteIsLostAndNoFileEmpty) {
  const std::string early = draws("frueh.csv", 2004, 2010), late = draws("spaet.csv", 2011, 2026);
  const std::string middle = draws("mitte.csv", 2011, 2025);

  // The UK list with the draws of 2026, served on this machine for the update.
  const std::string web = folder("web");
  const auto y2026 = [](const kw::TGewZahlen& d) { return d.datum >= kw::EncodeDate(2026, 1, 1); };
  std::vector<kw::TGewZahlen> latest;
  std::copy_if(kwtest::RealDraws().begin(), kwtest::RealDraws().end(), std::back_inserter(latest), y2026);
  const auto uk = kwtest::WriteUkCsv(latest);
  std::ofstream(web + "uk.csv", std::ios::binary).write(reinterpret_cast<const char*>(uk.data()),
                                                        static_cast<std::streamsize>(uk.size()));
  const auto server = kwtest::LocalServer::Http(web);
  const std::string source = server.url() + "uk.csv";

  const Pair pairs[] = {
      {"two imports", 20, 0,
       [&](const std::string& data, int round) {
         return std::make_unique<CliProcess>(dir_, "a" + std::to_string(round), data,
                                             std::vector<std::string>{"import", early});
       },
       [&](const std::string& data, int) { EXPECT_EQ(run(data, {"import", late}).exitCode, 0); }},
      {"update and import", 6, 2011,
       [&](const std::string& data, int round) {
         return std::make_unique<CliProcess>(dir_, "u" + std::to_string(round), data,
                                             std::vector<std::string>{"update", "--draws", "--source", source});
       },
       [&](const std::string& data, int) { EXPECT_EQ(run(data, {"import", early}).exitCode, 0); }},
      // The program stores the newest draw with the history it read at its start, while the tool
      // imports the early years.
      {"program store and import", 6, 2011,
       [&](const std::string& data, int round) {
         return std::make_unique<CliProcess>(dir_, "p" + std::to_string(round), data,
                                             std::vector<std::string>{"import", early});
       },
       [&](const std::string& data, int) {
         kw::DataSet program;
         program.DataDir = data;
         ASSERT_TRUE(kw::LoadDraws(program));
         for (const kw::TGewZahlen& d : latest) {
           const auto stored = kw::StoreDraw(program, program.Draws.size(), d);
           ASSERT_TRUE(stored) << stored.error().message;
         }
       }},
  };
  for (const Pair& p : pairs) {
    for (int round = 0; round < p.rounds; ++round) {
      SCOPED_TRACE(std::string(p.name) + ", round " + std::to_string(round));
      const std::string data = folder(std::string(p.name) + std::to_string(round));
      if (p.startYear != 0) {
        ASSERT_EQ(run(data, {"import", middle}).exitCode, 0);
      }
      auto first = p.first(data, round);
      p.second(data, round);
      const CliRun done = first->wait();
      EXPECT_EQ(done.exitCode, 0) << done.err;
      const CliRun listed = run(data, {"draws", "--csv"});
      EXPECT_EQ(listed.out, allDraws());
      EXPECT_EQ(strayFiles(data), std::vector<std::string>{});
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A writer that cannot get the folder in time changes nothing and names the one that holds it.
TEST_F(TwoWriters, TheSecondWriterIsRefusedNamingTheFirstAfterItsWait) {
  const std::string data = folder("daten");
  ASSERT_EQ(run(data, {"import", draws("frueh.csv", 2004, 2010)}).exitCode, 0);
  std::ofstream(data + "Einstellungen.ini", std::ios::binary) << "[Daten]\r\nWartezeit=1\r\n";
  const std::string before = kwtest::Slurp(data + "GZahlen.emz");
  {
    kw::SetLockOwnerName("Kugelwerk");
    auto held = kw::FolderLock::Acquire(data);
    ASSERT_TRUE(held) << held.error().message;
    const CliRun refused = run(data, {"import", draws("spaet.csv", 2011, 2026)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Gerade schreibt ein anderes Programm in den Datenordner: Kugelwerk (Prozess " +
                               std::to_string(::getpid()) + ")"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(kwtest::Slurp(data + "GZahlen.emz"), before);
  }
  EXPECT_EQ(run(data, {"import", dir_.file("spaet.csv")}).exitCode, 0);
  EXPECT_EQ(run(data, {"draws", "--csv"}).out, allDraws());
}

// A file size limit once ended the tool with SIGXFSZ (exit 153, no message, temporary file left).
TEST_F(TwoWriters, AFileSizeLimitGivesAMessageAndLeavesTheFileAsItWas) {
  const std::string data = folder("daten");
  ASSERT_EQ(run(data, {"import", draws("frueh.csv", 2004, 2006)}).exitCode, 0);
  const std::string before = kwtest::Slurp(data + "GZahlen.emz");
  ASSERT_LT(before.size(), 4096u);
  // dash counts in blocks of 512 bytes: 8 blocks hold the old history, not the whole one.
  CliProcess limited(dir_, "limit", data, {"import", draws("spaet.csv", 2007, 2026)}, "ulimit -f 8;");
  const CliRun done = limited.wait();
  EXPECT_EQ(done.exitCode, 1) << done.err;
  EXPECT_NE(done.err.find("Die Datei wird größer, als das System einer Datei erlaubt."), std::string::npos) << done.err;
  EXPECT_EQ(kwtest::Slurp(data + "GZahlen.emz"), before);
  EXPECT_EQ(strayFiles(data), std::vector<std::string>{});
}

}  // namespace
