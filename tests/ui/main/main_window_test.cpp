/*
 * Exercises the main evaluation window TFAuswertung against the data folder of the UiTest fixture.
 * The window loads the draw history, quota and settings files in its constructor, so tests write
 * any files they need before they construct it. Menu import, drag and drop and the evaluation
 * button are driven directly, and FileDialog::setNextPaths supplies the paths the next file dialog
 * returns. Messages are recorded by MessageBox and read back in order through shown() and
 * lastText(); clearShown empties that record between steps. A second group checks how the binary
 * settings record is read at start.
 */
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "core/draw_history.h"
#include "core/settings_record.h"
#include "core/program.h"
#include "core/quota_store.h"
#include "support/temp_dir.h"
#include "ui/main/main_window.h"
#include "ui/main/draw_list_model.h"
#include "ui/common/file_dialog.h"
#include "ui/common/message_box.h"
#include "ui/ui_fixture.h"

using kw::ui::FileDialog;
using kw::ui::MessageBox;
using kw::ui::TFAuswertung;

namespace kwtest {
namespace {

// Adds nothing of its own; the data folder, store, context and draw helpers all come from UiTest.
class AuswertungTest : public UiTest {};

// Reads a cell's display text through the grid's model, so the check sees what the view shows. Row
// 0 is the first data row, because the header row is not part of the model.
QString Cell(const TFAuswertung& w, int row, int column) {
  return w.G1->model()->index(row, column).data().toString();
}

TEST_F(AuswertungTest, FirstStartWithoutFilesShowsTheEmptyDesign) {
  // The fixture creates the data folder before any window is built, and the store already points
  // at that same folder.
  EXPECT_TRUE(QDir(QString::fromStdString(dataDir())).exists());
  EXPECT_EQ(store().dataDir(), dataDir());

  TFAuswertung w(context());
  w.show();
  EXPECT_EQ(w.objectName(), QStringLiteral("FAuswertung"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Zentrale"));
  EXPECT_TRUE(MessageBox::shown().empty());

  // Header row above the designed empty rows: 24 rows in all.
  EXPECT_EQ(w.G1->model()->rowCount() + 1, 24);
  // Header captions and pixel widths pair up by column index, from the date column to the second
  // star column.
  const QStringList headers = Texts({"Datum", "GZ 1", "GZ 2", "GZ 3", "GZ 4", "GZ 5", "S 1", "S 2"});
  const int widths[] = {67, 32, 32, 32, 32, 32, 30, 30};
  ASSERT_EQ(w.G1->model()->columnCount(), 8);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(w.G1->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(w.G1->columnWidth(c), widths[c]);
  }
  EXPECT_EQ(w.G1->verticalHeader()->defaultSectionSize(), 16);
  // The designed rows are blank, so even the first date cell reads empty.
  EXPECT_TRUE(Cell(w, 0, 0).isEmpty());

  // All three date lists start empty with nothing selected, which is why their placeholder text
  // shows.
  for (QComboBox* list : {w.Combo1, w.ComboBox1, w.Combo2}) {
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), QStringLiteral("wählen..."));
  }
  EXPECT_TRUE(w.PInfo->isVisible());
  EXPECT_TRUE(w.CBAlle->isChecked());
  // Combo2 stays disabled until CBbis is checked, as ToDateFollowsItsCheckBox shows.
  EXPECT_FALSE(w.Combo2->isEnabled());
  // Compared with the core helper for the same draw list, so the test holds whatever wording that
  // helper uses for an empty history.
  EXPECT_EQ(w.LGa1->text(), QString::fromStdString(kw::HistoryHeadingText(store().draws())));
}

TEST_F(AuswertungTest, SmallHistoryFillsListsAndHeading) {
  // Each draw lists five main numbers and then two star numbers, in the order the grid columns
  // show them.
  writeDraws({Draw(15, 3, 2024, {3, 9, 20, 30, 44, 2, 11}), Draw(19, 3, 2024, {1, 12, 23, 34, 50, 5, 12})});
  TFAuswertung w(context());
  EXPECT_TRUE(MessageBox::shown().empty());
  EXPECT_EQ(w.LGa1->text(), QStringLiteral("2 Gewinnreihen vom 15.03.2024 bis 19.03.2024"));

  ASSERT_EQ(w.G1->model()->rowCount(), 2);
  const QStringList row0 = Texts({"15.03.2024", "3", "9", "20", "30", "44", "2", "11"});
  const QStringList row1 = Texts({"19.03.2024", "1", "12", "23", "34", "50", "5", "12"});
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Cell(w, 0, c), row0[c]);
    EXPECT_EQ(Cell(w, 1, c), row1[c]);
  }
  // Each list holds the draw dates oldest first and selects the newest, which is index 1 with two
  // draws.
  for (QComboBox* list : {w.Combo1, w.ComboBox1, w.Combo2}) {
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("15.03.2024"));
    EXPECT_EQ(list->currentIndex(), 1);
  }
  // PeriodFrom and PeriodTo follow the selected indices: both start at the newest draw, and
  // choosing index 0 in ComboBox1 moves PeriodFrom to 0.
  EXPECT_EQ(w.PeriodFrom, 1);
  EXPECT_EQ(w.PeriodTo, 1);
  w.ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(w.PeriodFrom, 0);
}

TEST_F(AuswertungTest, EmptyHistoryFileShowsOnlyTheHeaderRow) {
  // A zero-byte history file counts as an empty history rather than as damage: no message, and the
  // grid gets no rows, not even the designed empty ones.
  WriteBytes(dataDir() + kw::kDrawsFileName, {});
  TFAuswertung w(context());
  EXPECT_EQ(w.G1->model()->rowCount(), 0);
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(AuswertungTest, DamagedHistoryIsReportedAndTheProgramGoesOn) {
  // The third draw carries the main number 77, which the loader treats as damage.
  auto broken = Draw(22, 3, 2024, {1, 2, 3, 4, 77, 1, 2});
  writeDraws({Draw(15, 3, 2024, {3, 9, 20, 30, 44, 2, 11}), Draw(19, 3, 2024, {1, 12, 23, 34, 50, 5, 12}), broken});
  TFAuswertung w(context());
  // Exactly one error appears, and loading keeps the draws read before the bad one.
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("beschädigt")));
  // The draws before the damage are there and usable.
  EXPECT_EQ(w.G1->model()->rowCount(), 2);
  EXPECT_EQ(w.Combo1->count(), 2);
  EXPECT_EQ(w.LGa1->text(), QStringLiteral("2 Gewinnreihen vom 15.03.2024 bis 19.03.2024"));
}

// With no draw at all, the program said to choose a draw that did not exist.
TEST_F(AuswertungTest, AnEmptyHistorySaysSoAndImportsDrawsFromTheFileMenu) {
  TFAuswertung w(context());
  // The demo slip gives the evaluation something to work on, so the refusal that follows comes
  // from the missing draws alone.
  w.BDemoClick();
  w.BAuswertenClick();
  w.waitForEvaluation();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Noch keine Gewinnreihen vorhanden"))) << MessageBox::lastText().toStdString();
  // Marks five main numbers and two stars before saving; saving is refused with the same message.
  w.ToggleMain(1), w.ToggleMain(2), w.ToggleMain(3), w.ToggleMain(4), w.ToggleMain(5), w.ToggleStar(1), w.ToggleStar(2);
  w.BSave1Click();
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Noch keine Gewinnreihen vorhanden")));
  MessageBox::clearShown();

  // "Datei" - "Importieren...", after "Spielschein-Datei öffnen...".
  ASSERT_NE(w.MenuImport, nullptr);
  EXPECT_EQ(w.MenuImport->text(), QStringLiteral("Importieren..."));
  // The entry's parent widget holds its actions in menu order, so the action just before it can be
  // checked.
  const auto entries = qobject_cast<QWidget*>(w.MenuImport->parent())->actions();
  const auto at = entries.indexOf(w.MenuImport);
  ASSERT_GT(at, 0);
  EXPECT_EQ(entries[at - 1]->objectName(), QStringLiteral("MenuOpenSlip"));

  // A bad line refuses all files with the tool's message; nothing is written.
  const std::string bad = "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\n13.02.2004;1\n";
  WriteBytes(home.file("bad.csv"), std::vector<std::uint8_t>(bad.begin(), bad.end()));
  FileDialog::setNextPaths({QString::fromStdString(HistoryDataFile("draws.csv")), QString::fromStdString(home.file("bad.csv"))});
  w.MenuImport->trigger();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("\"bad.csv\", Zeile 2"))) << MessageBox::lastText().toStdString();
  // Nothing was applied, so no history file exists in the data folder yet.
  EXPECT_FALSE(std::filesystem::exists(dataDir() + kw::kDrawsFileName));

  // Draws and amounts together, in any order.
  FileDialog::setNextPaths({QString::fromStdString(HistoryDataFile("quotas.csv")),
                            QString::fromStdString(HistoryDataFile("draws.csv"))});
  // The quota file is chosen before the draws it belongs to, yet the summary still credits it with
  // its quotas, so the outcome does not depend on file order. The summary lists files in the
  // chosen order, separated by \r, and writes large counts with a dot as thousands separator.
  w.MenuImport->trigger();
  EXPECT_EQ(MessageBox::shown().back().kind, MessageBox::Information);
  EXPECT_EQ(MessageBox::lastText(), QStringLiteral("Import abgeschlossen.\r\rquotas.csv: 0 Ziehungen neu, 25.232 Quoten "
                                                   "ergänzt\rdraws.csv: 1.974 Ziehungen neu, 0 Quoten ergänzt"));
  // Each of the 1974 imported draws ends up with one quota entry.
  EXPECT_EQ(store().draws().size(), 1974u);
  EXPECT_EQ(store().quotas().size(), 1974u);
  EXPECT_EQ(w.Combo1->count(), 1974);
  EXPECT_EQ(w.LGa1->text(), QStringLiteral("1974 Gewinnreihen vom 13.02.2004 bis 21.08.2026"));
}

// Files dropped on the main window: result files are imported together, slip files open.
TEST_F(AuswertungTest, DroppedFilesAreImportedOrOpened) {
  TFAuswertung w(context());
  // Wraps the paths as local file URLs and sends an enter event and then a drop event; the enter
  // event must be accepted for the drop to be taken.
  const auto drop = [&w](const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &dropped);
    QApplication::processEvents();  // the import follows the drop
    // The mime data is deleted only after both events and the queued import have been handled.
    delete mime;
  };
  // Two result files dropped together go through a single import.
  drop({QString::fromStdString(HistoryDataFile("draws.csv")), QString::fromStdString(HistoryDataFile("quotas.csv"))});
  ASSERT_FALSE(MessageBox::shown().empty());
  EXPECT_TRUE(MessageBox::lastText().startsWith(QStringLiteral("Import abgeschlossen."))) << MessageBox::lastText().toStdString();
  EXPECT_EQ(store().draws().size(), 1974u);
  EXPECT_EQ(w.Combo1->count(), 1974);

  // A slip file is opened as a new page in PC1 instead of being imported.
  const std::string slip = dataDir() + "Freitag.emt";
  WriteBytes(slip, kw::EncodeRecords(std::vector<kw::TSchein>{{{1, 2, 3, 4, 5}, {1, 2}}}));
  const int pages = w.PC1->count();
  drop({QString::fromStdString(slip)});
  EXPECT_EQ(w.PC1->count(), pages + 1);
}

// An unreadable quota file once made every evaluation pay standard amounts without a word.
TEST_F(AuswertungTest, AnUnreadableQuotaFileIsReportedOnceAtStart) {
  writeDraws({Draw(15, 3, 2024, {3, 9, 20, 30, 44, 2, 11})});
  WriteBytes(dataDir() + kw::kQuotasFileName, {});
  // The empty quota file is grown 64 bytes past kMaxQuotaFileBytes, so the start-up reading
  // refuses it.
  std::filesystem::resize_file(dataDir() + kw::kQuotasFileName, kw::kMaxQuotaFileBytes + 64);
  TFAuswertung w(context());
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  // A warning rather than an error: the program goes on with standard amounts.
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Warning);
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("EMQuoten.emq"))) << MessageBox::lastText().toStdString();
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("Standardquoten")));
  // The evaluation itself says nothing more.
  w.BAuswertenClick();
  w.waitForEvaluation();
  // The second message asks for a slip, because none is loaded.
  EXPECT_EQ(MessageBox::shown().size(), 2u);  // only "choose a slip", not the quota file again
  EXPECT_FALSE(MessageBox::lastText().contains(QStringLiteral("EMQuoten.emq")));
}

TEST_F(AuswertungTest, AllFilesChoiceSurvivesARestartAndKeepsOtherSettings) {
  const std::string ini = dataDir() + kw::kIniFileName;
  // An ini file with an unrelated [Eingabe] key, which must survive every rewrite of the file.
  WriteBytes(ini, {'[', 'E', 'i', 'n', 'g', 'a', 'b', 'e', ']', '\n', 'X', '=', '5', '\n'});
  {
    TFAuswertung w(context());
    EXPECT_TRUE(w.CBAlle->isChecked());
    // Closing writes the check box state to the ini, and each scope destroys its window before the
    // next one reads the file.
    w.CBAlle->setChecked(false);
    w.close();
  }
  {
    TFAuswertung w(context());
    EXPECT_FALSE(w.CBAlle->isChecked());
    w.CBAlle->setChecked(true);
    w.close();
  }
  TFAuswertung w(context());
  EXPECT_TRUE(w.CBAlle->isChecked());
  const auto bytes = ReadBytes(ini);
  const std::string text(bytes.begin(), bytes.end());
  // The foreign section keeps its key, and the [Auswertung] section holds Alle=1 after the box was
  // checked again.
  EXPECT_NE(text.find("[Eingabe]\nX=5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Auswertung]\nAlle=1\n"), std::string::npos) << text;
}

TEST_F(AuswertungTest, ToDateFollowsItsCheckBox) {
  TFAuswertung w(context());
  w.CBbis->setChecked(true);
  EXPECT_TRUE(w.Combo2->isEnabled());
  w.CBbis->setChecked(false);
  EXPECT_FALSE(w.Combo2->isEnabled());
}

TEST_F(AuswertungTest, ControlsCarryTheirNames) {
  TFAuswertung w(context());
  // Object names that must exist somewhere below the window; findChild searches the whole tree.
  const char* names[] = {"Gr1", "Combo1", "Image3", "BNeu", "BSave1", "PZahlen", "PG2", "LGa1", "G1",
                         "Gr2", "POben", "BOpen1", "BEigene2", "PC1", "PInfo", "BEigene", "BDemo", "PObenRechts",
                         "ComboBox1", "CBbis", "Combo2", "CBAlle", "BAuswerten", "PCF1", "PMenu"};
  for (const char* name : names) EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(w.BNeu->text(), QStringLiteral("Neue\nZahlen"));
  EXPECT_EQ(w.BOpen1->text(), QStringLiteral("Spielschein-\nDatei öffnen"));
  EXPECT_EQ(w.BDemo->text(), QStringLiteral("Demo-\nSchein"));
  EXPECT_EQ(w.PZahlen->size(), QSize(319, 212));
}

TEST_F(AuswertungTest, RealHistoryLoadsEveryDraw) {
  // A history of thousands of draws through the lazy model.
  std::vector<kw::TGewZahlen> draws;
  // The numbers cycle with i and stay in range: main numbers run from 1 to 50 and stars from 1 to
  // 12, as at i=45 (46 to 50, stars 2 and 3).
  for (int i = 0; i < 2000; ++i) {
    auto d = Draw(13, 2, 2004, {1 + i % 46, 2 + i % 46, 3 + i % 46, 4 + i % 46, 5 + i % 46, 1 + i % 11, 2 + i % 11});
    // Alternating gaps of 3 and 4 days: i=1 adds 3.0, i=2 adds 7.0, i=3 adds 10.0, so dates
    // strictly increase.
    d.datum += 3.5 * i - (i % 2) * 0.5;
    draws.push_back(d);
  }
  writeDraws(draws);
  TFAuswertung w(context());
  EXPECT_TRUE(MessageBox::shown().empty()) << MessageBox::lastText().toStdString();
  EXPECT_EQ(w.G1->model()->rowCount(), 2000);
  // Combo1 selects the newest of the 2000 draws, and the last grid row shows the same date text
  // that the core helper gives for it.
  EXPECT_EQ(w.Combo1->currentIndex(), 1999);
  EXPECT_EQ(Cell(w, 1999, 0), QString::fromStdString(kw::DrawDateTexts(store().draws()).back()));
}

}  // namespace
}  // namespace kwtest

namespace kwtest {
namespace {

using AuswertungStartSettings = UiTest;

TEST_F(AuswertungStartSettings, PartialSettingsFileIsReportedOnceAndDefaultsApply) {
  // 100 bytes of value 1 make only part of a settings record: the problem is reported once, the
  // store marks the settings as absent, and defaults apply, such as an empty first recent slip.
  kwtest::WriteBytes(dataDir() + kw::kSettingsFileName, std::vector<std::uint8_t>(100, 1));
  TFAuswertung w(context());
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("Einstellungen.emo")));
  EXPECT_FALSE(store().settingsPresent());
  EXPECT_EQ(store().settings().recentSlips[0], "");
}

TEST_F(AuswertungStartSettings, WholeSettingsRecordIsRead) {
  kw::SettingsRecord record;
  // The path goes into recentSlips[0]; its spaces and non-ASCII letter must come back unchanged
  // after the file round trip.
  ASSERT_TRUE(kw::AddRecentSlip(record, "/home/spieler/Schein März.emt"));
  record.CBUpdates = true;
  ASSERT_TRUE(kw::WriteSettingsFile(dataDir() + kw::kSettingsFileName, record));
  TFAuswertung w(context());
  EXPECT_TRUE(MessageBox::shown().empty());
  EXPECT_TRUE(store().settingsPresent());
  EXPECT_EQ(store().settings().recentSlips[0], "/home/spieler/Schein März.emt");
  EXPECT_TRUE(store().settings().CBUpdates);
}

}  // namespace
}  // namespace kwtest
