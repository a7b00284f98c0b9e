/*
 * Tests the settings window TFOptionen: its texts and empty state without a settings file, how a
 * stored record fills the controls, and how saving writes one fixed-size record from them. It also
 * covers the update sources kept in the ini file, write failures, the question on closing, and how
 * long the modified mark lasts. Further tests cover the ten-entry slip list, opening added files
 * in the main window, the free row count edit, and opening the window modally and only once. The
 * helpers create slip files in the data folder and read the saved record back. Dialogs are
 * scripted through MessageBox's shown list and next answer and FileDialog's next path.
 */
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "core/file_io.h"
#include "core/settings_ini.h"
#include "core/settings_record.h"
#include "core/slip_file.h"
#include "core/program.h"
#include "ui/main/main_window.h"
#include "ui/settings_help/settings_window.h"
#include "ui/common/file_dialog.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/ui_fixture.h"
#include "update/server_config.h"

using kw::ui::MessageBox;
using kw::ui::TFOptionen;

namespace kwtest {
namespace {

// The exact question the window shows on closing while something may be unsaved.
const QString kModifiedQuestion = QStringLiteral("Haben Sie alles gespeichert, was zu speichern ist?");

class OptionenTest : public UiTest {
 protected:
  // An existing slip file in the data folder; its full path.
  std::string slip(const std::string& name) const {
    // Writes an empty file so that the path exists when the window checks for missing files.
    const std::string path = dataDir() + name;
    WriteBytes(path, {});
    return path;
  }
  std::string settingsFile() const { return dataDir() + kw::kSettingsFileName; }
  kw::SettingsRecord savedRecord() const {
    // Records a failure if the file is absent or unreadable, yet still returns the record it read.
    const auto load = kw::ReadSettingsFile(settingsFile());
    EXPECT_TRUE(load.present && !load.error);
    return load.record;
  }
  static QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  // Sends one key press per character with key code 0 and only the text, so the widget's own input
  // handling decides what it accepts.
  static void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(widget, &press);
    }
  }
};

// Looks a child up by objectName and records a failure naming it when none is found.
template <class T>
T* Child(QWidget& w, const char* name) {
  auto* child = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

TEST_F(OptionenTest, ShowsEveryTextAndTheDesignStateWithoutASettingsFile) {
  TFOptionen w(context());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Programmeinstellungen"));

  const std::pair<const char*, const char*> groups[] = {
      {"GBDateien", "Spielschein-Dateien öffnen..."},
      {"GBZufall", "Zufallsgenerator"},
      {"GBTippcenter", "Tippcenter"},
      {"GBUpdates", "Auf Aktualisierungen prüfen..."},
      {"RG1", "Zufallsreihen"},
  };
  for (const auto& [name, title] : groups) EXPECT_EQ(Child<QGroupBox>(w, name)->title(), QString::fromUtf8(title)) << name;

  const std::pair<const char*, const char*> labels[] = {
      {"LUeberschrift", "Einstellungen für den Programmstart"},
      {"LDateien", "Mit Start zu öffnende Dateien"},
      {"LZufall", "Wählen Sie die Anzahl  der gewünschten..."},
      {"LBZ", "Bankzahlen (BZ)"},
      {"LPlus", "plus"},
      {"LWZ", "Wahlzahlen (WZ)"},
      {"LGar", "Treffergarantie (TrG)"},
      {"LBudget", "Budget in Euro"},
      {"LFooter", "Speichern nicht vergessen!"},
  };
  for (const auto& [name, text] : labels) EXPECT_EQ(Child<QLabel>(w, name)->text(), QString::fromUtf8(text)) << name;

  const std::pair<const char*, const char*> boxes[] = {
      {"CBOpen", "Jetzt auch im Haupt-\nfenster öffnen"},
      {"CBStandardZuf", "Angabe merken und mit Start einlesen"},
      {"CBStandardZufDateien", "Standard-Dateien für Zufallsmanipulation einlesen"},
      {"CBFilter", "Einstellungen für Tippcenter merken und mit Start einlesen"},
      {"CBStandardTC", "Standard-Dateien für Tippcenter einlesen"},
      {"CBGewinnreihen", "Gewinnzahlen"},
      {"CBGewinnQuoten", "Gewinnquoten"},
      {"CBUpdates", "Programm-Updates"},
  };
  for (const auto& [name, text] : boxes) {
    auto* box = Child<QCheckBox>(w, name);
    EXPECT_EQ(box->text(), QString::fromUtf8(text)) << name;
    EXPECT_FALSE(box->isChecked()) << name;
  }

  const std::pair<const char*, const char*> buttons[] = {
      {"BHinzu", "Spielschein-\nDatei hinzufügen"}, {"BSave", "Speichern"}, {"BitBtn5", "Sch&ließen"}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(Child<QPushButton>(w, name)->text(), QString::fromUtf8(text)) << name;

  struct ListCase {
    const char* name;
    int count;
    const char* first;
    const char* second;
    const char* last;
  };
  const ListCase lists[] = {
      {"ComboBZ", 4, "egal", "0", "2"},
      {"ComboWZ", 45, "egal", "7", "50"},
      {"ComboGar", 5, "egal", "2", "5"},
      {"ComboBudget", 7, "egal", "bis 20", "über 1000"},
  };
  for (const ListCase& l : lists) {
    const QStringList items = Items(Child<QComboBox>(w, l.name));
    ASSERT_EQ(items.size(), l.count) << l.name;
    EXPECT_EQ(items[0], QString::fromUtf8(l.first)) << l.name;
    EXPECT_EQ(items[1], QString::fromUtf8(l.second)) << l.name;
    EXPECT_EQ(items.back(), QString::fromUtf8(l.last)) << l.name;
    // Index -1 with the placeholder shown: no entry is chosen until a record or the user picks
    // one.
    EXPECT_EQ(Child<QComboBox>(w, l.name)->currentIndex(), -1) << l.name;
    EXPECT_EQ(Child<QComboBox>(w, l.name)->placeholderText(), QStringLiteral("wählen...")) << l.name;
  }
  QStringList rg1;
  for (QAbstractButton* b : w.rg1Buttons->buttons()) rg1 << b->text();
  EXPECT_EQ(rg1, Texts({"5", "6", "10", "12", "20", "50", "frei:"}));
  // Without a record the radio group starts on its first button, index 0, while the combos stay
  // unchosen.
  EXPECT_EQ(w.rg1Index(), 0);
  EXPECT_EQ(w.l1->count(), 0);
  EXPECT_TRUE(w.EReihen->text().isEmpty());
}

TEST_F(OptionenTest, StoredRecordFillsTheControlsAndMissingFilesAreNotListed) {
  kw::SettingsRecord record;
  record.recentSlips[0] = slip("Mittwoch.emt");
  // Slot 1 points at a file never created. Only slots 0 and 2 are listed, each by its base name
  // without the extension.
  record.recentSlips[1] = dataDir() + "Weg.emt";  // deleted since
  record.recentSlips[2] = slip("Familie Sommer.emt");
  // Stored combo values are list indexes: ComboBZ 2 is the third item, "1" (egal, 0, 1, 2), and
  // ComboWZ 44 is the last of 45 items, "50".
  record.ComboBZ = 2;
  record.ComboWZ = 44;
  // Both kNoSelection and the out-of-range 99 below leave their combo at -1.
  record.ComboGar = kw::kNoSelection;
  record.ComboBudget = 99;  // damaged: nothing the list has
  // RG1 6 is the seventh button, "frei:".
  record.RG1 = 6;
  record.EReihen = 25;
  record.CBFilter = record.CBStandardZufDateien = record.CBUpdates = true;
  ASSERT_TRUE(store().saveSettings(record));

  TFOptionen w(context());
  EXPECT_EQ(Rows(w.l1), Texts({"Mittwoch", "Familie Sommer"}));
  EXPECT_EQ(w.ComboBZ->currentText(), QStringLiteral("1"));
  EXPECT_EQ(w.ComboWZ->currentText(), QStringLiteral("50"));
  EXPECT_EQ(w.ComboGar->currentIndex(), -1);
  EXPECT_EQ(w.ComboBudget->currentIndex(), -1);
  EXPECT_EQ(w.rg1Index(), 6);
  EXPECT_EQ(w.EReihen->text(), QStringLiteral("25"));
  // Boxes the record did not set stay unchecked.
  const std::pair<QCheckBox*, bool> boxes[] = {
      {w.CBFilter, true},         {w.CBStandardTC, false},  {w.CBStandardZuf, false}, {w.CBStandardZufDateien, true},
      {w.CBGewinnreihen, false}, {w.CBGewinnQuoten, false}, {w.CBUpdates, true}};
  for (const auto& [box, on] : boxes) EXPECT_EQ(box->isChecked(), on) << box->objectName().toStdString();

  // A negative stored count leaves the edit empty.
  record.EReihen = -3;
  ASSERT_TRUE(store().saveSettings(record));
  TFOptionen again(context());
  EXPECT_TRUE(again.EReihen->text().isEmpty());
}

TEST_F(OptionenTest, SavingWritesOneWholeRecordFromTheControls) {
  kw::SettingsRecord record;
  record.recentSlips[0] = dataDir() + "Weg.emt";  // missing, yet written back unchanged
  record.recentSlips[1] = slip("Mittwoch.emt");
  record.EReihen = 25;
  ASSERT_TRUE(store().saveSettings(record));
  TFOptionen w(context());
  // ComboBZ index 3 is the item "2". Index -1 on ComboWZ is saved as kNoSelection.
  w.ComboBZ->setCurrentIndex(3);
  w.ComboWZ->setCurrentIndex(-1);
  w.ComboGar->setCurrentIndex(4);
  w.ComboBudget->setCurrentIndex(6);
  // The button with id 4 is saved as RG1 4.
  w.rg1Buttons->button(4)->click();
  w.CBStandardTC->click();
  w.CBGewinnQuoten->click();
  w.EReihen->clear();
  w.BSave->click();

  // The file is exactly one record long.
  ASSERT_EQ(ReadBytes(settingsFile()).size(), kw::kSettingsRecordSize);
  const kw::SettingsRecord saved = savedRecord();
  // The missing file in slot 0 was not listed but is kept when saving.
  EXPECT_EQ(saved.recentSlips[0], dataDir() + "Weg.emt");
  EXPECT_EQ(saved.recentSlips[1], dataDir() + "Mittwoch.emt");
  EXPECT_EQ(saved.ComboBZ, 3);
  EXPECT_EQ(saved.ComboWZ, kw::kNoSelection);
  EXPECT_EQ(saved.ComboGar, 4);
  EXPECT_EQ(saved.ComboBudget, 6);
  EXPECT_EQ(saved.RG1, 4);
  EXPECT_EQ(saved.EReihen, 25);  // an empty edit keeps the stored count
  EXPECT_TRUE(saved.CBStandardTC && saved.CBGewinnQuoten);
  EXPECT_FALSE(saved.CBFilter || saved.CBStandardZuf || saved.CBStandardZufDateien || saved.CBGewinnreihen ||
               saved.CBUpdates);

  // The tool bar and the menu save the same way; saving twice gives the same bytes.
  const auto first = ReadBytes(settingsFile());
  auto* tool = w.findChild<QAction*>(QStringLiteral("BSpeichern"));
  ASSERT_TRUE(tool && w.MenuSave);
  EXPECT_EQ(w.MenuSave->text(), QStringLiteral("S&peichern"));
  tool->trigger();
  EXPECT_EQ(ReadBytes(settingsFile()), first);

  struct CountCase {
    const char* text;
    int stored;
  };
  // The cases run in order against the same window, so the empty text keeps the 7 saved by the
  // case before it. 0 is stored as a real count, unlike an empty edit.
  for (const CountCase c : {CountCase{"0", 0}, CountCase{"7", 7}, CountCase{"", 7}, CountCase{"999", 999}}) {
    w.EReihen->setText(QString::fromLatin1(c.text));
    w.MenuSave->trigger();
    EXPECT_EQ(savedRecord().EReihen, c.stored) << '"' << c.text << '"';
  }
  // None of these saves showed a message box.
  EXPECT_TRUE(MessageBox::shown().empty());
}

// The sources of draws and amounts: the official ones until the user writes others, one address
// a line; a bad address keeps everything unsaved.
TEST_F(OptionenTest, TheSourcesAreShownEditedAndSavedInTheIniFile) {
  TFOptionen w(context());
  const std::vector<std::string> defaults(kw::update::kDefaultSources.begin(), kw::update::kDefaultSources.end());
  EXPECT_EQ(w.sources(), defaults);
  EXPECT_EQ(w.EQuellen->toPlainText().split(QLatin1Char('\n')).size(), 3);
  // Saving the defaults unchanged writes no key: a later program may know newer addresses.
  w.BSave->click();
  EXPECT_FALSE(kw::IniFile::Load(dataDir() + kw::kIniFileName).hasKey("Update", "Quellen"));

  // Blank lines and surrounding spaces are dropped, and the remaining addresses are written as one
  // space-separated value, as the next check shows.
  w.EQuellen->setPlainText(QStringLiteral("https://spiegel.example/archiv.zip\n\n  http://127.0.0.1:8000/uk.csv "));
  w.BSave->click();
  EXPECT_TRUE(MessageBox::shown().empty());
  const kw::IniFile ini = kw::IniFile::Load(dataDir() + kw::kIniFileName);
  EXPECT_EQ(ini.read(kw::ini::kUpdateQuellen), "https://spiegel.example/archiv.zip http://127.0.0.1:8000/uk.csv");

  const auto before = ReadBytes(dataDir() + kw::kIniFileName);
  // One invalid address stops the whole save. The ini bytes stay the same, the store does not get
  // the CBUpdates tick either, and the window stays marked.
  w.EQuellen->setPlainText(QStringLiteral("ftp://falsch.example/archiv.zip"));
  w.CBUpdates->click();
  w.BSave->click();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("\"ftp://falsch.example/archiv.zip\" ist keine gültige "
                                                             "Adresse")))
      << MessageBox::lastText().toStdString();
  EXPECT_EQ(ReadBytes(dataDir() + kw::kIniFileName), before);
  EXPECT_FALSE(store().settings().CBUpdates);
  EXPECT_TRUE(w.isModified());

  // Empty: the draws and amounts come from the own download server.
  w.EQuellen->clear();
  w.BSave->click();
  // Saving an empty edit stores an empty source list, not the defaults.
  EXPECT_TRUE(kw::update::ReadServerSettings(kw::IniFile::Load(dataDir() + kw::kIniFileName)).sources.empty());
  // The defaults button puts the default sources back into the edit.
  w.BQuellenStandard->click();
  EXPECT_EQ(w.sources(), defaults);
}

TEST_F(OptionenTest, WriteFailureIsReportedAndTheChangesStayUnsaved) {
  TFOptionen w(context());
  w.show();
  // The settings file's place is taken by a folder.
  ASSERT_TRUE(std::filesystem::create_directory(settingsFile()));
  w.CBUpdates->click();
  w.BSave->click();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  // The failure appears as an error box.
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_TRUE(w.record().CBUpdates);  // the record being edited keeps the new value
  EXPECT_FALSE(store().settings().CBUpdates);  // the store holds what the file holds
  EXPECT_TRUE(w.isModified());
}

TEST_F(OptionenTest, ClosingAsksOnlyWhileSomethingMayBeUnsaved) {
  struct Case {
    const char* what;
    std::function<void(TFOptionen&)> act;
    bool asks;
    MessageBox::Answer answer;
    bool staysOpen;
  };
  // asks tells whether the question appears and answer is the scripted reply; staysOpen is the
  // visibility afterwards. Answering No keeps the window open, Yes lets it close.
  const Case cases[] = {
      {"untouched", [](TFOptionen&) {}, false, MessageBox::No, false},
      {"ticked, answer No", [](TFOptionen& w) { w.CBGewinnreihen->click(); }, true, MessageBox::No, true},
      {"ticked, answer Yes", [](TFOptionen& w) { w.CBGewinnreihen->click(); }, true, MessageBox::Yes, false},
      {"list chosen", [](TFOptionen& w) { w.ComboGar->activated(2); }, true, MessageBox::No, true},
      {"ticked then saved", [](TFOptionen& w) { w.CBUpdates->click(), w.BSave->click(); }, false, MessageBox::No, false},
      {"focus entered a group",
       [](TFOptionen& w) {
         // Focus moving from the close button into a control inside a group marks the window, with
         // no click at all.
         w.BitBtn5->setFocus();
         w.CBUpdates->setFocus();
       },
       true, MessageBox::No, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBox::clearShown();
    TFOptionen w(context());
    w.show();
    QApplication::setActiveWindow(&w);
    // Activation is settled before the check that the window starts unmarked.
    QApplication::processEvents();
    ASSERT_FALSE(w.isModified());
    c.act(w);
    // A reply is scripted only for the cases that expect the question.
    if (c.asks) MessageBox::setNextAnswer(c.answer);
    w.BitBtn5->click();
    EXPECT_EQ(MessageBox::shown().size(), c.asks ? 1u : 0u);
    if (c.asks && !MessageBox::shown().empty()) {
      EXPECT_EQ(MessageBox::shown()[0].text, kModifiedQuestion);
      EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Confirmation);
      EXPECT_EQ(MessageBox::shown()[0].buttons, MessageBox::YesNo);
    }
    EXPECT_EQ(w.isVisible(), c.staysOpen);
  }
}

TEST_F(OptionenTest, MarkLastsUntilSavedOrShownAgain) {
  TFOptionen w(context());
  w.show();
  w.CBFilter->click();
  ASSERT_TRUE(w.isModified());
  // Coming back from another window (or from its own message box) keeps the mark ...
  kw::ui::TFAuswertung other(context());
  // Switching to another window and back must not clear the mark.
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  EXPECT_TRUE(w.isModified());
  // ... being opened again starts afresh.
  w.showModal();
  EXPECT_FALSE(w.isModified());
  w.CBFilter->click();
  w.hide();
  w.show();
  EXPECT_FALSE(w.isModified());
  // The "Beenden" entry closes the same way as the button.
  w.findChild<QAction*>(QStringLiteral("MenuQuit"))->trigger();
  EXPECT_FALSE(w.isVisible());
  // No question appears, since the mark was cleared when the window was shown again.
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(OptionenTest, FileListHoldsTenEntriesAndDeletingMovesTheRestUp) {
  TFOptionen w(context());
  // Each click on BHinzu takes the next scripted path from the file dialog; ten files fill the
  // list.
  for (int i = 1; i <= 10; ++i) {
    kw::ui::FileDialog::setNextPath(QString::fromStdString(slip("Schein " + std::to_string(i) + ".emt")));
    w.BHinzu->click();
  }
  ASSERT_EQ(w.l1->count(), 10);
  EXPECT_EQ(w.l1->item(9)->text(), QStringLiteral("Schein 10"));
  EXPECT_TRUE(MessageBox::shown().empty());

  // The eleventh file is refused with the list-full error, and nothing is added.
  kw::ui::FileDialog::setNextPath(QString::fromStdString(slip("Elf.emt")));
  w.BHinzu->click();
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_EQ(MessageBox::shown()[0].text, QString::fromUtf8(kw::kFileListFullMessage));
  EXPECT_EQ(w.l1->count(), 10);

  // Deleting row 2 (Schein 3) moves the later entries up one slot. Slot i then holds Schein i+1
  // for i < 2 and Schein i+2 from slot 2 on, so slot 2 is Schein 4 and slot 9 is empty.
  w.l1->setCurrentRow(2);
  w.BDel->click();
  // A reference into the window's record, so the later checks see its changes.
  const auto& slips = w.record().recentSlips;
  for (std::size_t i = 0; i < 9; ++i)
    EXPECT_EQ(slips[i], dataDir() + "Schein " + std::to_string(i < 2 ? i + 1 : i + 2) + ".emt") << i;
  EXPECT_TRUE(slips[9].empty());
  EXPECT_EQ(w.l1->item(2)->text(), QStringLiteral("Schein 4"));

  // The freed last slot takes the next file added.
  kw::ui::FileDialog::setNextPath(QString::fromStdString(slip("Neu.emt")));
  w.BHinzu->click();
  EXPECT_EQ(slips[9], dataDir() + "Neu.emt");
  EXPECT_EQ(w.l1->item(9)->text(), QStringLiteral("Neu"));
  EXPECT_TRUE(w.isModified());

  // Nothing changes on disk before saving; then exactly the list.
  EXPECT_FALSE(kw::FileExists(settingsFile()));
  w.BSave->click();
  // The saved list is exactly the list as edited.
  EXPECT_EQ(savedRecord().recentSlips, slips);
}

TEST_F(OptionenTest, DeletingARowRemovesItsOwnEntryWhenMissingFilesAreHidden) {
  kw::SettingsRecord stored;
  stored.recentSlips[0] = dataDir() + "Weg.emt";
  stored.recentSlips[1] = slip("A.emt");
  stored.recentSlips[2] = dataDir() + "Auch weg.emt";
  stored.recentSlips[3] = slip("B.emt");
  ASSERT_TRUE(store().saveSettings(stored));
  TFOptionen w(context());
  const kw::SettingsRecord& record = w.record();
  // The rows skip the missing files: row 0 is A in slot 1, and row 1 is B in slot 3.
  ASSERT_EQ(Rows(w.l1), Texts({"A", "B"}));
  w.l1->setCurrentRow(1);
  // Deleting B empties slot 3 only and leaves the missing entries in place.
  w.BDel->click();
  EXPECT_EQ(record.recentSlips[0], dataDir() + "Weg.emt");
  EXPECT_EQ(record.recentSlips[1], dataDir() + "A.emt");
  EXPECT_EQ(record.recentSlips[2], dataDir() + "Auch weg.emt");
  EXPECT_TRUE(record.recentSlips[3].empty());
  w.l1->setCurrentRow(0);
  w.findChild<QAction*>(QStringLiteral("l1Delete"))->trigger();  // the list's own menu
  // Deleting A from slot 1 moves the missing entry from slot 2 up into it.
  EXPECT_EQ(record.recentSlips[1], dataDir() + "Auch weg.emt");
  EXPECT_EQ(w.l1->count(), 0);
}

TEST_F(OptionenTest, DeletingWithoutAMarkedRowExplainsWhy) {
  struct Case {
    int rows;
    const char* message;
  };
  // With no rows the message says there is nothing to delete. With rows but none marked, it says
  // that no entry was marked.
  for (const Case c : {Case{0, "Es gibt nichts zu löschen."},
                       Case{2, "Es wurde kein Listeneintrag markiert.\r\rIch breche erst einmal ab."}}) {
    MessageBox::clearShown();
    kw::SettingsRecord record;
    for (int i = 0; i < c.rows; ++i) record.recentSlips[static_cast<std::size_t>(i)] = slip(std::to_string(i) + ".emt");
    ASSERT_TRUE(store().saveSettings(record));
    TFOptionen w(context());
    // No row is made current, so nothing is marked for BDel.
    w.BDel->click();
    ASSERT_EQ(MessageBox::shown().size(), 1u) << c.rows;
    EXPECT_EQ(MessageBox::shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
    EXPECT_EQ(w.l1->count(), c.rows);
  }
}

TEST_F(OptionenTest, AddedFileOpensInTheMainWindowOnlyWhenAsked) {
  // The windows as the program wires them: the settings window opens slips in the main window.
  TFOptionen& w = *catalogue().settingsWindow();
  kw::ui::TFAuswertung& main = *catalogue().mainWindow();
  const std::string a = dataDir() + "A.emt", b = dataDir() + "B.emt";
  // Each file holds one valid slip row, so the main window can open it.
  for (const std::string& path : {a, b}) ASSERT_TRUE(kw::SaveSlipRows({{{1, 2, 3, 4, 5}, {1, 2}}}, path).ok());
  kw::ui::FileDialog::setNextPath(QString::fromStdString(a));
  // A is added before CBOpen is ticked, so only B, added after, opens as a tab. The cancelled
  // dialog (empty path) adds nothing, which leaves two list rows.
  w.BHinzu->click();
  w.CBOpen->click();
  kw::ui::FileDialog::setNextPath(QString::fromStdString(b));
  w.BHinzu->click();
  kw::ui::FileDialog::setNextPath(QString());  // cancelled
  w.BHinzu->click();
  ASSERT_EQ(main.PC1->count(), 1);
  EXPECT_EQ(main.PC1->tabText(0), QStringLiteral("B"));
  EXPECT_EQ(w.l1->count(), 2);
}

TEST_F(OptionenTest, FreeRowCountTakesThreeDigitsAndSelectsFrei) {
  TFOptionen w(context());
  w.show();
  QApplication::setActiveWindow(&w);
  w.EReihen->setFocus();
  QApplication::processEvents();
  // Focus in the free count edit selects the "frei:" button, index 6.
  EXPECT_EQ(w.rg1Index(), 6);
  // Only digits pass, at most three of them: from "1a-2 34" the 1, 2 and 3 are taken and the 4 is
  // refused.
  TypeInto(w.EReihen, QStringLiteral("1a-2 34"));
  EXPECT_EQ(w.EReihen->text(), QStringLiteral("123"));
  w.BitBtn1->click();
  EXPECT_TRUE(w.EReihen->text().isEmpty());
}

TEST_F(OptionenTest, EveryWindowOpensItModallyAndOnlyOnce) {
  kw::ui::TFAuswertung& main = *catalogue().mainWindow();
  auto* tool = main.findChild<QAction*>(QStringLiteral("BOptionen"));
  auto* menu = main.findChild<QAction*>(QStringLiteral("MenuSettings"));
  ASSERT_TRUE(tool && menu);
  ASSERT_TRUE(tool->isEnabled());
  tool->trigger();
  // Both commands in a row must still leave a single FOptionen.
  menu->trigger();
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("FOptionen")) ++count;
  EXPECT_EQ(count, 1);
  auto* settings = qobject_cast<TFOptionen*>(TopLevel("FOptionen"));
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isVisible());
  EXPECT_EQ(settings->windowModality(), Qt::ApplicationModal);

  // In its own menu: its entry is grey, printing is not offered, the help search is.
  auto* nav = settings->navigation();
  // In the settings window its own settings command is grey, and printing has no menu entry.
  EXPECT_FALSE(nav->isEnabled(kw::ui::Command::Settings));
  EXPECT_EQ(nav->menuAction(kw::ui::Command::Print), nullptr);
  EXPECT_EQ(nav->menuAction(kw::ui::Command::HelpSearch)->text(), QStringLiteral("In Hilfe &suchen..."));
  EXPECT_EQ(nav->menuAction(kw::ui::Command::Quit)->text(), QStringLiteral("&Beenden"));
  // Closing hides the window, so the next command finds the same window.
  settings->close();
  EXPECT_FALSE(settings->isVisible());
  // Closing hides: the next opening finds the same window.
  tool->trigger();
  EXPECT_EQ(TopLevel("FOptionen"), settings);

  // Going to another window from here leaves the settings, so that window is not blocked.
  settings->findChild<QAction*>(QStringLiteral("BKalender"))->trigger();
  QWidget* calendar = TopLevel("FKal");
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_FALSE(settings->isVisible());
}

}  // namespace
}  // namespace kwtest
