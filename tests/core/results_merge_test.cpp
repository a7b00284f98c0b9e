/*
 * Tests MergeResults, which folds rows of parsed result files into the stored draws and quota
 * records; a row holds a draw, amounts per winning class, or both. It also tests
 * MergeIntoDataFolder, which rereads both data files from disk, merges, and writes both files or
 * neither. The helpers start all 13 classes at kUnknownCents, so only the listed classes count as
 * given. A contradiction refuses the whole import unless MergeRule::KeepStored is passed, which
 * keeps the stored value and counts the difference. Quota records are realigned to one per draw,
 * and held draw records keep their places.
 */
#include "core/results_merge.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "support/draws.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

using kwtest::MakeDraw;

// Draw days Friday 15.03., Tuesday 19.03. and Friday 22.03.2024; kFri + 1 below is the Saturday in
// between.
const double kFri = EncodeDate(2024, 3, 15);
const double kTue = EncodeDate(2024, 3, 19);
const double kFri2 = EncodeDate(2024, 3, 22);

// A row carrying only a draw: hasAmounts stays false and every class is unknown, so the merge
// takes no amounts from it.
ResultsRow DrawRow(std::size_t line, const TGewZahlen& d) {
  ResultsRow r;
  r.line = line;
  r.date = d.datum;
  r.hasDraw = true;
  r.draw = d;
  r.cents.fill(kUnknownCents);
  return r;
}

// Class k goes to index k - 1, e.g. {13, 436} sets cents[12]. An empty list gives a line with a
// date but nothing to merge.
ResultsRow AmountRow(std::size_t line, double date, std::initializer_list<std::pair<int, std::int64_t>> amounts) {
  ResultsRow r;
  r.line = line;
  r.date = date;
  r.hasAmounts = true;
  r.cents.fill(kUnknownCents);
  for (const auto& [k, cents] : amounts) r.cents[static_cast<std::size_t>(k - 1)] = cents;
  return r;
}

// An archive row: the draw and its amounts.
ResultsRow FullRow(std::size_t line, const TGewZahlen& d, std::initializer_list<std::pair<int, std::int64_t>> amounts) {
  // Starts from the amounts row for the draw's own date, so both parts name the same day.
  ResultsRow r = AmountRow(line, d.datum, amounts);
  r.hasDraw = true;
  r.draw = d;
  return r;
}

// The expected stored record for a day; cents(k) takes the class number 1 to 13, as in AmountRow.
TQuoten Amounts(double date, std::initializer_list<std::pair<int, std::int64_t>> amounts) {
  TQuoten q;
  q.datum = date;
  q.q.fill(kUnknownCents);
  for (const auto& [k, cents] : amounts) q.cents(k) = cents;
  return q;
}

ResultsFile File(const char* name, std::vector<ResultsRow> rows) {
  return ResultsFile{name, ResultsLayout::OperatorArchive, std::move(rows)};
}

TEST(MergeResults, NewDrawsGoToTheirPlaceAndKnownOnesAddNothing) {
  Stores stored;
  stored.draws = {MakeDraw(2024, 3, 15, {1, 2, 3, 4, 5}, {1, 2}), MakeDraw(2024, 3, 22)};
  const TGewZahlen before = MakeDraw(2024, 3, 12, {7, 8, 9, 10, 11}, {3, 4});
  const TGewZahlen between = MakeDraw(2024, 3, 19, {20, 21, 22, 23, 24}, {5, 6});
  TGewZahlen sameInOtherOrder = stored.draws[0];
  sameInOtherOrder.GZ = {5, 4, 3, 2, 1};
  sameInOtherOrder.SZ = {2, 1};
  const std::vector<ResultsFile> files = {
      File("a.csv", {DrawRow(2, between), DrawRow(3, sameInOtherOrder)}),
      File("b.csv", {DrawRow(2, before), DrawRow(3, between)}),  // `between` again: counted once
  };
  // The expected order is by date: 12.03. goes in front of the stored 15.03., and 19.03. goes
  // between 15.03. and 22.03. The reordered copy of the stored draw counts as known, so numbers
  // compare regardless of order. `between` is new only for a.csv and already known in b.csv, so
  // each file adds one draw.
  const auto out = MergeResults(stored, files, {});
  ASSERT_TRUE(out) << out.error().message;
  ASSERT_EQ(out->draws.size(), 4u);
  EXPECT_EQ(out->draws[0], before);
  EXPECT_EQ(out->draws[1], stored.draws[0]);  // stored as it was, not in the file's order
  EXPECT_EQ(out->draws[2], between);
  EXPECT_EQ(out->draws[3], stored.draws[1]);
  EXPECT_EQ(out->newDraws, 2);
  EXPECT_EQ(out->files[0].newDraws, 1);
  EXPECT_EQ(out->files[1].newDraws, 1);
  EXPECT_TRUE(out->drawsChanged);
  // Nothing stored and no amount came: no quota file to write.
  EXPECT_TRUE(out->quotas.empty());
  EXPECT_FALSE(out->quotasChanged);
  EXPECT_EQ(MergeCountText(out->files[0]), "1 Ziehung neu, 0 Quoten ergänzt");
  // Singular for one draw, plural otherwise, with a dot as thousands separator: 1974 becomes
  // "1.974".
  EXPECT_EQ(MergeCountText({"x", 1974, 25232}), "1.974 Ziehungen neu, 25.232 Quoten ergänzt");
}

TEST(MergeResults, AmountsFillClassesThatHaveNone) {
  Stores stored;
  stored.draws = {MakeDraw(2024, 3, 15), MakeDraw(2024, 3, 19)};
  stored.quotas = {Amounts(kFri, {{1, 0}, {2, 5000}})};  // nobody won class 1: 0 is known
  const std::vector<ResultsFile> files = {
      File("q.csv", {AmountRow(2, kFri, {{1, 0}, {2, 5000}, {3, 700}}), AmountRow(3, kTue, {{13, 436}})}),
      File("r.csv", {AmountRow(2, kTue, {{13, 436}, {12, 949}})}),
  };
  // On 15.03., classes 1 and 2 equal the stored values and add nothing, while class 3 is filled
  // (1). On 19.03., q.csv fills class 13 (1), which gives q.csv a count of 2. r.csv's class 13 is
  // then known and equal, so only its class 12 counts (1), for 3 in all. 19.03. gets a new record
  // because it has a draw.
  const auto out = MergeResults(stored, files, {});
  ASSERT_TRUE(out) << out.error().message;
  ASSERT_EQ(out->quotas.size(), 2u);
  EXPECT_EQ(out->quotas[0], Amounts(kFri, {{1, 0}, {2, 5000}, {3, 700}}));
  EXPECT_EQ(out->quotas[1], Amounts(kTue, {{12, 949}, {13, 436}}));
  EXPECT_EQ(out->files[0].filledAmounts, 2);
  EXPECT_EQ(out->files[1].filledAmounts, 1);
  EXPECT_EQ(out->filledAmounts, 3);
  EXPECT_TRUE(out->quotasChanged);
  EXPECT_FALSE(out->drawsChanged);
}

// An import refuses everything at the first contradiction, naming file, line and date.
TEST(MergeResults, ContradictionsRefuseAnImport) {
  Stores stored;
  stored.draws = {MakeDraw(2024, 3, 15, {1, 2, 3, 4, 5}, {1, 2})};
  stored.quotas = {Amounts(kFri, {{2, 5000}})};
  const TGewZahlen other = MakeDraw(2024, 3, 15, {1, 2, 3, 4, 6}, {1, 2});
  const TGewZahlen tuesday = MakeDraw(2024, 3, 19);
  TGewZahlen tuesdayOther = tuesday;
  tuesdayOther.SZ = {3, 4};
  struct Case {
    const char* name;
    std::vector<ResultsFile> files;
    std::string message;
  };
  const Case cases[] = {
      {"another draw than the stored one", {File("a.csv", {DrawRow(7, other)})},
       "\"a.csv\", Zeile 7 (15.03.2024): Die Ziehung 1 2 3 4 6 + 1 2 weicht von der gespeicherten Ziehung dieses "
       "Tages ab (1 2 3 4 5 + 1 2)."},
      {"two files that disagree", {File("a.csv", {DrawRow(2, tuesday)}), File("b.csv", {DrawRow(4, tuesdayOther)})},
       "\"b.csv\", Zeile 4 (19.03.2024): Die Ziehung 3 9 20 30 44 + 3 4 weicht von der Ziehung in \"a.csv\", Zeile "
       "2 ab (3 9 20 30 44 + 2 11)."},
      {"another amount than the stored one", {File("q.csv", {AmountRow(3, kFri, {{2, 5001}})})},
       "\"q.csv\", Zeile 3 (15.03.2024): Die Quote der Gewinnklasse 2 mit 50,01 € weicht vom gespeicherten Betrag "
       "50,00 € ab."},
      {"amounts without their draw", {File("q.csv", {AmountRow(5, kTue, {{13, 436}})})},
       "\"q.csv\", Zeile 5 (19.03.2024): Zu diesen Quoten gibt es keine Ziehung. Bitte importieren Sie die "
       "Gewinnzahlen dieses Tages mit."},
  };
  // Each case merges against the same stored data. A refusal gives no result, only the message
  // with the quoted file name, line and date.
  for (const Case& c : cases) {
    const auto out = MergeResults(stored, c.files, {});
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.error().message, c.message) << c.name;
  }
  // A line of a day without a draw but also without any amount is no contradiction.
  EXPECT_TRUE(MergeResults(stored, {File("q.csv", {AmountRow(5, kTue, {})})}, {}));
}

// An update keeps what is stored where a source differs and says where; a later source only
// adds what the earlier lacked.
TEST(MergeResults, AnUpdateKeepsTheStoredValues) {
  Stores stored;
  stored.draws = {MakeDraw(2024, 3, 15, {1, 2, 3, 4, 5}, {1, 2})};
  stored.quotas = {Amounts(kFri, {{2, 5000}})};
  const TGewZahlen tuesday = MakeDraw(2024, 3, 19);
  TGewZahlen tuesdayOther = tuesday;
  tuesdayOther.GZ = {1, 9, 20, 30, 44};
  const std::vector<ResultsFile> files = {
      File("archiv.csv", {FullRow(2, MakeDraw(2024, 3, 15, {1, 2, 3, 4, 6}, {1, 2}), {{3, 700}}),  // wrong draw
                          FullRow(3, tuesday, {{13, 436}})}),
      File("uk.csv", {DrawRow(2, tuesdayOther), DrawRow(3, MakeDraw(2024, 3, 22))}),
  };
  const auto out = MergeResults(stored, files, {MergeRule::KeepStored});
  ASSERT_TRUE(out) << out.error().message;
  ASSERT_EQ(out->draws.size(), 3u);
  EXPECT_EQ(out->draws[0], stored.draws[0]);
  EXPECT_EQ(out->draws[1], tuesday);
  EXPECT_EQ(out->quotas[0], stored.quotas[0]) << "the amounts of a differing draw are not taken";
  EXPECT_EQ(out->quotas[1].cents(13), 436);
  EXPECT_EQ(out->files[1].newDraws, 1);
  EXPECT_EQ(out->differing, 2);
  EXPECT_EQ(out->differingText,
            "2 Angaben weichen von Ihren ab, die erste: Die Ausspielung vom 15.03.2024 steht in \"archiv.csv\" mit "
            "anderen Zahlen als bei Ihnen (dort 1 2 3 4 6 + 1 2, bei Ihnen 1 2 3 4 5 + 1 2). Ihre Daten bleiben "
            "unverändert.");

  // Only the amounts asked for: new draws stay out, and amounts go only to known draws.
  const auto amountsOnly = MergeResults(stored, files, {MergeRule::KeepStored, false, true});
  ASSERT_TRUE(amountsOnly);
  EXPECT_EQ(amountsOnly->draws, stored.draws);
  // Only 15.03. is a known draw, and its row's amount went with its differing draw, so nothing is
  // filled and a single quota record remains.
  EXPECT_EQ(amountsOnly->quotas.size(), 1u);
  EXPECT_EQ(amountsOnly->filledAmounts, 0);
}

TEST(MergeResults, HeldRecordsAndQuotaRecordsKeepTheirPlaces) {
  Stores stored;
  stored.draws = {MakeDraw(2024, 3, 15), MakeDraw(2024, 3, 22)};
  HeldDrawRecord between, behind;
  between.before = 1;  // in front of 22.03.
  between.bytes.fill(0xAA);
  behind.before = 2;  // behind the last draw
  behind.bytes.fill(0xBB);
  stored.held = {between, behind};
  stored.quotas = {Amounts(kFri, {{1, 100}}), Amounts(kFri + 1, {{1, 200}}),  // a Saturday: no draw takes it
                   Amounts(EncodeDate(2024, 3, 26), {{13, 436}})};             // typed ahead of the history
  // Two draws arrive: 12.03. in front of everything and 19.03. between the stored ones.
  const auto out = MergeResults(stored, {File("a.csv", {DrawRow(2, MakeDraw(2024, 3, 12)), DrawRow(3, MakeDraw(2024, 3, 19))})}, {});
  ASSERT_TRUE(out) << out.error().message;
  // held[i].before is the index of the draw the record precedes. Both inserted draws lie ahead of
  // 22.03., so 1 becomes 3, and 2 (past the end) becomes 4.
  ASSERT_EQ(out->draws.size(), 4u);
  ASSERT_EQ(out->held.size(), 2u);
  EXPECT_EQ(out->held[0].before, 3u);  // still in front of 22.03.
  EXPECT_EQ(out->held[1].before, 4u);  // still behind it
  // One record per draw, then the day kept ahead; the Saturday leaves, and is counted.
  ASSERT_EQ(out->quotas.size(), 5u);
  // Index 1 is 15.03. because 12.03. now comes first; index 4 is the 26.03. record kept after the
  // four draw records.
  EXPECT_EQ(out->quotas[1], stored.quotas[0]);
  EXPECT_EQ(out->quotas[4], stored.quotas[2]);
  // A new draw without amounts gets a record of unknown classes.
  EXPECT_EQ(out->quotas[0].cents(1), kUnknownCents);
  EXPECT_EQ(out->droppedQuotaRecords, 1);
}

// Gives each test its own temporary folder, with the DataSet pointed at it and the paths of the
// two data files inside.
struct Folder {
  kwtest::TempDir dir;
  DataSet data;
  Folder() { data.DataDir = dir.path(); }
  std::string draws() const { return dir.file(kDrawsFileName); }
  std::string quotas() const { return dir.file(kQuotasFileName); }
};

TEST(MergeIntoDataFolder, WritesBothFilesFromWhatIsOnDiskNow) {
  Folder f;
  DataSet onDisk{f.data.DataDir, {MakeDraw(2024, 3, 15)}, {}, {}, false};
  ASSERT_TRUE(SaveDraws(onDisk));
  kwtest::WriteBytes(f.quotas(), EncodeFloatQuotaFile({Amounts(kFri, {{2, 5000}})}));
  // This process read nothing yet; another writer put a draw there meanwhile.
  f.data.Draws = {};
  const std::vector<ResultsFile> files = {File("a.csv", {FullRow(2, MakeDraw(2024, 3, 19), {{13, 436}})})};
  // The merge starts from the files on disk, not from the empty f.data.Draws. The result holds the
  // disk's 15.03. plus 19.03., and f.data ends up equal to what was written.
  const auto out = MergeIntoDataFolder(f.data, files, {});
  ASSERT_TRUE(out) << out.error().message;
  ASSERT_EQ(f.data.Draws.size(), 2u);
  DataSet reread{f.data.DataDir, {}, {}, {}, false};
  ASSERT_TRUE(ReadDraws(reread));
  ASSERT_TRUE(ReadQuotasAligned(reread));
  EXPECT_EQ(reread.Draws, f.data.Draws);
  EXPECT_EQ(reread.Quotas, f.data.Quotas);
  EXPECT_EQ(f.data.Quotas[0].cents(2), 5000);
  EXPECT_EQ(f.data.Quotas[1].cents(13), 436);
  // The quota file was read in the old float layout and is written back in the Cents layout.
  EXPECT_EQ(DecodeQuotaFile(kwtest::ReadBytes(f.quotas()))->layout, QuotaLayout::Cents);
}

TEST(MergeIntoDataFolder, ARefusalOrAnUnreadableFileChangesNothing) {
  Folder f;
  DataSet onDisk{f.data.DataDir, {MakeDraw(2024, 3, 15, {1, 2, 3, 4, 5}, {1, 2})}, {}, {}, false};
  ASSERT_TRUE(SaveDraws(onDisk));
  kwtest::WriteBytes(f.quotas(), EncodeQuotaFile({Amounts(kFri, {{2, 5000}})}));
  const auto drawBytes = kwtest::ReadBytes(f.draws()), quotaBytes = kwtest::ReadBytes(f.quotas());
  const auto unchanged = [&] {
    EXPECT_EQ(kwtest::ReadBytes(f.draws()), drawBytes);
    EXPECT_EQ(kwtest::ReadBytes(f.quotas()), quotaBytes);
  };
  // The good file comes first: the bad one after it still refuses both.
  const std::vector<ResultsFile> contradicting = {File("gut.csv", {DrawRow(2, MakeDraw(2024, 3, 19))}),
                                                  File("a.csv", {AmountRow(2, kFri, {{2, 4000}})})};
  f.data.Draws = onDisk.Draws;
  // a.csv's 40,00 € against the stored 50,00 € for class 2 refuses the import, so gut.csv's new
  // draw is not written either and the in-memory draws stay as they were.
  EXPECT_FALSE(MergeIntoDataFolder(f.data, contradicting, {}));
  unchanged();
  EXPECT_EQ(f.data.Draws, onDisk.Draws);

  const std::vector<ResultsFile> good = {File("gut.csv", {DrawRow(2, MakeDraw(2024, 3, 19))})};
  f.data.HistoryUnreadable = true;
  // A history marked unreadable at start refuses even a clean import, and the message says so.
  const auto notAtStart = MergeIntoDataFolder(f.data, good, {});
  ASSERT_FALSE(notAtStart);
  EXPECT_NE(notAtStart.error().message.find("beim Start nicht gelesen"), std::string::npos);
  unchanged();
  f.data.HistoryUnreadable = false;

  // A quota file of a newer version is never overwritten.
  auto newer = quotaBytes;
  // Byte 8 is read as the version, as the expected "Version 9" in the message shows. The draws
  // file is left alone as well.
  newer[8] = 9;
  kwtest::WriteBytes(f.quotas(), newer);
  const auto refused = MergeIntoDataFolder(f.data, good, {});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("Version 9"), std::string::npos) << refused.error().message;
  EXPECT_EQ(kwtest::ReadBytes(f.quotas()), newer);
  EXPECT_EQ(kwtest::ReadBytes(f.draws()), drawBytes);
}

TEST(MergeIntoDataFolder, AmountsLeavingTheFileStayInACopy) {
  Folder f;
  DataSet onDisk{f.data.DataDir, {MakeDraw(2024, 3, 15), MakeDraw(2024, 3, 22)}, {}, {}, false};
  ASSERT_TRUE(SaveDraws(onDisk));
  kwtest::WriteBytes(f.quotas(), EncodeQuotaFile({Amounts(kFri, {{1, 100}}), Amounts(kFri + 1, {{1, 200}})}));
  const auto before = kwtest::ReadBytes(f.quotas());
  // 22.03. gets class 13. The Saturday 16.03. record has no draw and leaves the file, so the old
  // file is first copied byte for byte to the name with ".sicherung" appended. The store keeps one
  // record per draw, two here.
  ASSERT_TRUE(MergeIntoDataFolder(f.data, {File("a.csv", {AmountRow(2, kFri2, {{13, 436}})})}, {}));
  EXPECT_EQ(kwtest::ReadBytes(f.quotas() + ".sicherung"), before);
  EXPECT_EQ(f.data.Quotas.size(), 2u);
}

// Both files or neither: a full disk while the amounts are written leaves the history too.
TEST(MergeIntoDataFolder, AFailedWriteLeavesBothFilesAndTheStoreAsTheyWere) {
  Folder f;
  DataSet onDisk{f.data.DataDir, {MakeDraw(2024, 3, 22)}, {}, {}, false};
  ASSERT_TRUE(SaveDraws(onDisk));
  kwtest::WriteBytes(f.quotas(), EncodeQuotaFile({Amounts(kFri2, {{1, 100}})}));
  const auto drawBytes = kwtest::ReadBytes(f.draws()), quotaBytes = kwtest::ReadBytes(f.quotas());
  ASSERT_TRUE(ReadDraws(f.data));
  const auto before = f.data.Draws;
  const std::vector<ResultsFile> files = {File("a.csv", {FullRow(2, MakeDraw(2024, 3, 19), {{13, 436}})})};
  // 32 bytes of history fit, the 240 of the amounts do not.
  testing::SimulateDiskFullAfter(40);
  const auto out = MergeIntoDataFolder(f.data, files, {});
  // Reset before asserting, so a failing ASSERT cannot leave the simulation active for later
  // tests.
  testing::SimulateDiskFullAfter(std::nullopt);
  ASSERT_FALSE(out);
  EXPECT_NE(out.error().message.find("kein Platz mehr frei"), std::string::npos) << out.error().message;
  EXPECT_EQ(kwtest::ReadBytes(f.draws()), drawBytes);
  EXPECT_EQ(kwtest::ReadBytes(f.quotas()), quotaBytes);
  EXPECT_EQ(f.data.Draws, before);
  // Any file ending in ".tmp~" would be a leftover of the interrupted write.
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
    EXPECT_FALSE(entry.path().string().ends_with(".tmp~")) << entry.path();
}

}  // namespace
}  // namespace kw
