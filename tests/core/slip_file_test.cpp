/*
 * Checks the tip table helpers and the slip file, which is a flat run of 7-byte records, one per
 * tip row, holding columns Z 1 to S2 in order. SaveSlipFile writes the filled rows, skips empty
 * ones and keeps the low eight bits of each number. If any cell is no int, it refuses the whole
 * save and leaves an earlier file as it was. LoadSlipFile replaces the table rows with the file's
 * whole records. LoadSlipRows and SaveSlipRows move the same records without a table, and
 * LoadCheckedSlipRows also checks each record before it is evaluated.
 */
#include "core/slip_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/file_io.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns every cell of row r, including the row number in column 0.
std::vector<std::string> Row(const TextTable& t, int r) {
  std::vector<std::string> cells;
  for (int c = 0; c < t.columnCount(); ++c) cells.push_back(t.cell(c, r));
  return cells;
}

// Fills the seven number columns 1..7 of row r and leaves the row number in column 0; numbers must
// have seven entries.
void FillRow(TextTable& t, int r, const std::vector<std::string>& numbers) {
  for (int c = 1; c <= 7; ++c) t.setCell(c, r, numbers[static_cast<std::size_t>(c - 1)]);
}

TEST(TipTable, SetUpGivesHeadersWidthsAndSeventeenNumberedRows) {
  TextTable t(8, 1, 64);
  SetUpTipTable(t);
  // One header row plus the 17 numbered tip rows.
  ASSERT_EQ(t.rowCount(), 18);
  EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"Reihe", "Z 1", "Z 2", "Z 3", "Z 4", "Z 5", "S1", "S2"}));
  const int widths[8] = {38, 64, 64, 64, 64, 64, 22, 22};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(t.columnWidth(c), widths[c]) << c;
  for (int r = 1; r <= 17; ++r) {
    EXPECT_EQ(t.cell(0, r), std::to_string(r));
    EXPECT_EQ(t.cell(1, r), "");
  }
}

TEST(TipTable, ClearKeepsHeaderRowNumbersAndRowCount) {
  TextTable t;
  SetUpTipTable(t);
  // Rows added beyond the set-up have no number; row 20 gets one by hand, so the check below shows
  // that ClearTipTable leaves column 0 alone everywhere.
  t.setRowCount(25);
  t.setCell(0, 20, "20");
  for (int r = 1; r < 25; ++r) FillRow(t, r, {"1", "2", "3", "4", "5", "6", "7"});
  ClearTipTable(t);
  EXPECT_EQ(t.rowCount(), 25);
  EXPECT_EQ(t.cell(2, 0), "Z 2");
  EXPECT_EQ(t.cell(0, 20), "20");
  for (int r = 1; r < 25; ++r)
    for (int c = 1; c < 8; ++c) EXPECT_EQ(t.cell(c, r), "") << c << "," << r;
}

// Only column 1 is set here: LastFilledRow counts from row 1 up to the first empty row, so it
// stops at a gap even when later rows are filled.
TEST(TipTable, LastFilledRowCountsRowsBeforeTheFirstGap) {
  struct Case {
    int rows;
    std::vector<int> filled;
    int expected;
  };
  const Case cases[] = {
      {1, {}, 0},               // header only
      {18, {}, 0},              // row 1 empty
      {18, {2, 3}, 0},          // row 1 empty, later rows do not count
      {18, {1, 2, 3, 4, 6}, 4}, // stops at the gap in row 5
      {5, {1, 2, 3, 4}, 4},     // every row filled
  };
  for (const auto& c : cases) {
    TextTable t(8, c.rows);
    for (int r : c.filled) t.setCell(1, r, "1");
    EXPECT_EQ(LastFilledRow(t), c.expected) << c.rows;
  }
}

class SlipFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpTipTable(table); }
  // Turns the simulated full disk off even when a test stops early, so it cannot spill into the
  // next test.
  void TearDown() override { testing::SimulateDiskFullAfter(std::nullopt); }
  kwtest::TempDir dir;
  // Built from dir, so dir has to stay declared before path.
  std::string path = dir.file("Samstag.emt");
  TextTable table;
};

TEST_F(SlipFileTest, SaveSqueezesOutEmptyRowsAndLoadShowsExactlyTheFileRows) {
  FillRow(table, 1, {"2", "7", "12", "22", "38", "4", "7"});
  FillRow(table, 2, {"1", "2", "3", "4", "5", "11", "12"});
  FillRow(table, 4, {"46", "47", "48", "49", "50", "1", "2"});
  // Row 3 is empty, so the file holds three records of 7 bytes, 21 in all.
  ASSERT_TRUE(SaveSlipFile(table, path));
  EXPECT_EQ(kwtest::ReadBytes(path),
            (Bytes{2, 7, 12, 22, 38, 4, 7, 1, 2, 3, 4, 5, 11, 12, 46, 47, 48, 49, 50, 1, 2}));

  TextTable loaded;
  SetUpTipTable(loaded);
  // Row 10 is filled before loading to show that loading drops every earlier row, not only the
  // ones the file covers.
  FillRow(loaded, 10, {"9", "9", "9", "9", "9", "9", "9"});
  ASSERT_TRUE(LoadSlipFile(loaded, path));
  // The header plus one row per record, numbered 1 to 3 again.
  ASSERT_EQ(loaded.rowCount(), 4);
  EXPECT_EQ(Row(loaded, 0)[0], "Reihe");
  EXPECT_EQ(Row(loaded, 1), (std::vector<std::string>{"1", "2", "7", "12", "22", "38", "4", "7"}));
  EXPECT_EQ(Row(loaded, 2), (std::vector<std::string>{"2", "1", "2", "3", "4", "5", "11", "12"}));
  EXPECT_EQ(Row(loaded, 3), (std::vector<std::string>{"3", "46", "47", "48", "49", "50", "1", "2"}));
}

TEST_F(SlipFileTest, SaveKeepsTheLowEightBitsOfEveryNumber) {
  FillRow(table, 1, {"300", "-1", "+7", " 0", "255", "256", "007"});
  ASSERT_TRUE(SaveSlipFile(table, path));
  // Traced: 300 is 256 + 44, so 44; -1 becomes 255; 256 becomes 0. A leading sign, a leading blank
  // and leading zeros are all accepted.
  EXPECT_EQ(kwtest::ReadBytes(path), (Bytes{44, 255, 7, 0, 255, 0, 7}));
}

TEST_F(SlipFileTest, BadCellStopsTheSaveAndTheOldFileStays) {
  const Bytes old{1, 2, 3, 4, 5, 6, 7};
  kwtest::WriteBytes(path, old);
  // 4294967297 would be byte 1 if it were cut to 64 bits and then to 8: it is no int at all.
  for (const std::string bad : {"x", "", "7 ", "4294967297", "2147483648", "1.5"}) {
    FillRow(table, 1, {"1", "2", "3", "4", "5", "6", "7"});
    FillRow(table, 2, {"1", "2", "3", "4", "5", "6", bad});
    const auto r = SaveSlipFile(table, path);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().message, "'" + bad + "' ist kein gültiger Integerwert");
    // One bad cell in row 2 fails the save even though row 1 is sound, and the old file keeps all
    // its bytes.
    EXPECT_EQ(kwtest::ReadBytes(path), old) << bad;
  }
  const std::string fresh = dir.file("neu.emt");
  // Row 2 still holds "1.5", so the save fails and creates no file at all.
  EXPECT_FALSE(SaveSlipFile(table, fresh));
  EXPECT_FALSE(FileExists(fresh));
}

TEST_F(SlipFileTest, DiskFullHalfWayLeavesTheOldFileIntact) {
  const Bytes old{10, 11, 12, 13, 14, 1, 2, 20, 21, 22, 23, 24, 3, 4};
  kwtest::WriteBytes(path, old);
  // The header plus 100 rows gives 700 bytes, so the simulated limit of 350 strikes half way.
  table.setRowCount(101);
  for (int r = 1; r <= 100; ++r) FillRow(table, r, {"1", "2", "3", "4", "5", "6", "7"});
  testing::SimulateDiskFullAfter(350);
  const auto r = SaveSlipFile(table, path);
  testing::SimulateDiskFullAfter(std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::Io);
  EXPECT_NE(r.error().message.find("Samstag.emt"), std::string::npos);
  EXPECT_EQ(kwtest::ReadBytes(path), old);
  // With the limit lifted, the same table saves fully: 100 records of 7 bytes.
  ASSERT_TRUE(SaveSlipFile(table, path));
  EXPECT_EQ(kwtest::ReadBytes(path).size(), 700u);
}

TEST_F(SlipFileTest, LoadTakesWholeRecordsOnlyAndShowsBytesAsTheyAre) {
  struct Case {
    std::size_t size;
    int rowCount;
  };
  // Traced: 0 and 6 bytes hold no whole record and leave only the header row; 7 bytes give one
  // record; 15 give two, with the last byte left over.
  for (const Case c : {Case{0, 1}, Case{6, 1}, Case{7, 2}, Case{15, 3}}) {
    Bytes bytes(c.size);
    // 250 + i wraps in the cast, so byte 6 is 256 & 0xFF, i.e. 0.
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<std::uint8_t>(250 + i);
    kwtest::WriteBytes(path, bytes);
    // Each round starts again from the 18-row set-up, so the row count seen comes from the file
    // alone.
    SetUpTipTable(table);
    ASSERT_TRUE(LoadSlipFile(table, path));
    EXPECT_EQ(table.rowCount(), c.rowCount) << c.size;
    auto rows = LoadSlipRows(path);
    ASSERT_TRUE(rows);
    EXPECT_EQ(static_cast<int>(rows->size()), c.rowCount - 1);
  }
  // Of 15 bytes the second record is bytes 7..13, wrapping past 255; byte 14 is never read.
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"2", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"1", "250", "251", "252", "253", "254", "255", "0"}));
}

TEST_F(SlipFileTest, MissingFileLeavesTheTableButRowsNeedAFile) {
  FillRow(table, 3, {"1", "2", "3", "4", "5", "6", "7"});
  // A missing file is no error for the table: it keeps its 18 rows and their cells.
  ASSERT_TRUE(LoadSlipFile(table, dir.file("fehlt.emt")));
  EXPECT_EQ(table.rowCount(), 18);
  EXPECT_EQ(table.cell(1, 3), "1");

  const auto rows = LoadSlipRows(dir.file("fehlt.emt"));
  ASSERT_FALSE(rows);
  // In these messages, \r\r separates the finding from the closing sentence.
  EXPECT_EQ(rows.error().message,
            "Die Spielschein-Datei \"fehlt.emt\" wurde nicht gefunden.\r\rIch breche erst einmal ab.");
}

TEST_F(SlipFileTest, UnreadableOrHugeFileIsRefusedAndTheTableStays) {
  FillRow(table, 1, {"1", "2", "3", "4", "5", "6", "7"});
  const std::string huge = dir.file("riesig.emt");
  kwtest::WriteBytes(huge, {});
  // One byte over the limit is refused, and the message names both the file and its size.
  std::filesystem::resize_file(huge, kMaxSlipFileBytes + 1);  // sparse: costs no disk
  const auto r = LoadSlipFile(table, huge);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("riesig.emt"), std::string::npos);
  EXPECT_NE(r.error().message.find("zu groß"), std::string::npos);
  EXPECT_FALSE(LoadSlipRows(huge));

  std::filesystem::create_directory(dir.file("ordner.emt"));
  // A directory is refused as well; after both refusals the table still holds its 18 rows and row
  // 1.
  EXPECT_FALSE(LoadSlipFile(table, dir.file("ordner.emt")));
  EXPECT_EQ(table.rowCount(), 18);
  EXPECT_EQ(table.cell(7, 1), "7");
}

TEST_F(SlipFileTest, RoundTripIsByteIdentical) {
  Bytes bytes;
  // 113 is odd, so i * 113 + 5 runs through all 256 byte values once every 256 steps, and each
  // value appears seven times.
  for (int i = 0; i < 7 * 256; ++i) bytes.push_back(static_cast<std::uint8_t>((i * 113 + 5) & 0xFF));
  kwtest::WriteBytes(path, bytes);
  ASSERT_TRUE(LoadSlipFile(table, path));
  // 256 records plus the header.
  ASSERT_EQ(table.rowCount(), 257);
  const std::string copy = dir.file("Kopie.emt");
  ASSERT_TRUE(SaveSlipFile(table, copy));
  EXPECT_EQ(kwtest::ReadBytes(copy), bytes);

  auto rows = LoadSlipRows(path);
  ASSERT_TRUE(rows);
  // Going through the rows without a table must give the same bytes.
  ASSERT_TRUE(SaveSlipRows(*rows, copy));
  EXPECT_EQ(kwtest::ReadBytes(copy), bytes);
}

}  // namespace
// A damaged slip was once evaluated as if it held no win (0,00 €); a FIFO given as a slip hung
// the program. Each is refused, naming the file and the row.
TEST_F(SlipFileTest, RowsToEvaluateAreWholeAndValidOrRefusedNamingFileAndRow) {
  // The ending of every message about damaged content; an empty file ends as a plain refusal
  // instead.
  const std::string end = "\r\rSie ist vermutlich beschädigt; ich werte sie nicht aus.";
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;  // empty: accepted
  };
  const Case cases[] = {
      {"two sound rows", {2, 7, 12, 22, 38, 4, 7, 46, 47, 48, 49, 50, 12, 1}, ""},
      {"one byte", {2}, "Die Spielschein-Datei \"Samstag.emt\" endet mit einem unvollständigen Datensatz: Reihe 1 hat nur 1 Byte statt 7." + end},
      {"torn second row", {2, 7, 12, 22, 38, 4, 7, 1, 2, 3}, "Die Spielschein-Datei \"Samstag.emt\" endet mit einem unvollständigen Datensatz: Reihe 2 hat nur 3 Bytes statt 7." + end},
      {"empty", {}, "Die Spielschein-Datei \"Samstag.emt\" enthält keine Tippreihe.\r\rIch breche erst einmal ab."},
      {"number 0", {2, 7, 12, 22, 38, 4, 7, 0, 2, 3, 4, 5, 1, 2}, "In Reihe 2 der Spielschein-Datei \"Samstag.emt\" steht die Zahl 0, erlaubt sind 1 bis 50." + end},
      {"number 51", {51, 7, 12, 22, 38, 4, 7}, "In Reihe 1 der Spielschein-Datei \"Samstag.emt\" steht die Zahl 51, erlaubt sind 1 bis 50." + end},
      {"star 255", {1, 2, 3, 4, 5, 255, 7}, "In Reihe 1 der Spielschein-Datei \"Samstag.emt\" steht die Sternzahl 255, erlaubt sind 1 bis 12." + end},
      {"number twice", {1, 2, 3, 4, 3, 6, 7}, "In Reihe 1 der Spielschein-Datei \"Samstag.emt\" steht die Zahl 3 zweimal." + end},
      {"star twice", {1, 2, 3, 4, 5, 9, 9}, "In Reihe 1 der Spielschein-Datei \"Samstag.emt\" steht die Sternzahl 9 zweimal." + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kwtest::WriteBytes(path, c.bytes);
    const auto rows = LoadCheckedSlipRows(path);
    if (c.message.empty()) {
      ASSERT_TRUE(rows) << rows.error().message;
      // An accepted file gives one row per 7 bytes.
      EXPECT_EQ(rows->size(), c.bytes.size() / 7);
    } else {
      ASSERT_FALSE(rows);
      EXPECT_EQ(rows.error().message, c.message);
    }
  }

#ifndef _WIN32
  // Opening a FIFO for reading blocks while no writer has it open; mkfifo is POSIX, so this part
  // is left out on Windows.
  const std::string fifo = dir.file("Rohr.emt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& rows : {LoadCheckedSlipRows(fifo), LoadSlipRows(fifo)}) {
    ASSERT_FALSE(rows);  // returns at once instead of waiting for a writer
    EXPECT_NE(rows.error().message.find("Rohr.emt"), std::string::npos) << rows.error().message;
  }
#endif
}

}  // namespace kw
