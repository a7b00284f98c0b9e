/*
 * Drives the tip entry window TFEingabe through its own widgets, checking its layout, the number
 * buttons, key filtering, the transfer of typed rows into the slip grid, text and workbook import,
 * saving, printing, the stored settings and how other windows reach it. SetUp creates a fresh
 * window for each test, and TearDown destroys it and clears the printer hook. Message boxes and
 * file dialogs are scripted before the action that opens them, through MessageBox::setNextAnswer
 * and FileDialog::setNextPath. MessageBox::shown then records each box that appeared, in order, so
 * a test can check both the count and the wording.
 */
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include "core/file_io.h"
#include "core/records.h"
#include "core/settings_ini.h"
#include "core/slip_file.h"
#include "core/program.h"
#include "ui/main/main_window.h"
#include "ui/entry/tip_entry_window.h"
#include "ui/settings_help/calendar_window.h"
#include "ui/common/file_dialog.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/common/printer_setup.h"
#include "ui/common/tip_table_model.h"
#include "ui/ui_fixture.h"

using kw::ui::Command;
using kw::ui::FileDialog;
using kw::ui::MessageBox;
using kw::ui::TFEingabe;

namespace kwtest {
namespace {

// Compared by whole equality, so any change in wording fails the test, including the \r\r
// paragraph breaks.
const QString kBlanksQuestion = QString::fromUtf8(
    "Dienen die vorhandenen Leerzeichen der Trennung der Zahlen?\r\rWenn Sie mit \"Nein\" antworten, sind sie "
    "überflüssig und werden gelöscht.\r\rWenn Sie mit \"Ja\" antworten, werden die Leerzeichen in Kommata umgewandelt.");
const QString kNoSevenInLine1 = QString::fromUtf8(
    "In Zeile 1 kann ich keine sieben Zahlen ausmachen.\r\rBitte geben Sie Ihre Tippzahlen, 5 aus 50 und 2 aus 12 "
    "zeilenweise, jeweils durch Kommata getrennt ein.\r\rIch breche erst einmal ab.");

// Reads n[0] to n[6]: the first five go into GZ and the last two into SZ, each narrowed to
// uint8_t, so callers pass exactly seven values of at most 255.
kw::TSchein Slip(std::vector<int> n) {
  kw::TSchein s;
  for (std::size_t i = 0; i < 5; ++i) s.GZ[i] = static_cast<std::uint8_t>(n[i]);
  for (std::size_t i = 0; i < 2; ++i) s.SZ[i] = static_cast<std::uint8_t>(n[5 + i]);
  return s;
}

class EingabeTest : public UiTest {
 protected:
  // The base SetUp runs first so that context() is ready before the window is built from it.
  void SetUp() override {
    UiTest::SetUp();
    window = std::make_unique<TFEingabe>(context());
  }
  void TearDown() override {
    window.reset();
    // The hook installed by the printing test captures that test's locals by reference, so it must
    // not outlive the test.
    kw::ui::PrinterSetup::setTestHook({});
    UiTest::TearDown();
  }

  template <class T>
  T* child(const char* name) const {
    // Searches all descendants by object name; the failure message carries the name, so a renamed
    // widget is reported by name.
    auto* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void click(const char* name) const { child<QPushButton>(name)->click(); }
  QString text() const { return window->M1->toPlainText(); }
  // The rows of a grid as "1: 2 7 12 22 38 | 4 7", the way one reads them off the screen.
  static QStringList Rows(const kw::ui::TipTableModel* model) {
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
      // Column 0 holds the row number, columns 1 to 5 the main numbers and 6 to 7 the stars; an
      // emptied row renders as "1:      |  ".
      auto cell = [&](int c) { return model->index(r, c).data().toString(); };
      rows << QStringLiteral("%1: %2 %3 %4 %5 %6 | %7 %8")
                  .arg(cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7));
    }
    return rows;
  }
  QStringList slipRows() const { return Rows(window->slipModel()); }
  void transfer(const QString& typed, bool append) {
    window->M1->setPlainText(typed);
    // The radio button must be set before the click because the transfer reads it: RG1Item1
    // appends and RG1Item0 overwrites.
    child<QRadioButton>(append ? "RG1Item1" : "RG1Item0")->setChecked(true);
    click("BTransfer");
  }
  std::string iniFile() const { return dataDir() + kw::kIniFileName; }

  std::unique_ptr<TFEingabe> window;
};

TEST_F(EingabeTest, WindowCarriesItsNamesCaptionsAndNumberButtons) {
  EXPECT_EQ(window->objectName(), QStringLiteral("FEingabe"));
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Kugelwerk 1.7.1.1 - Tippreihen-Eingabe"));
  const std::pair<const char*, const char*> captions[] = {
      {"BTransfer", "Über-\ntragen"}, {"BTransfer1", "Über-\ntragen"}, {"BDel", "Alles\nlöschen"},
      {"BOpen1", "Spielschein-\nDatei öffnen"}, {"BitBtn3", "Speichern"}, {"BitBtn4", "Löschen"},
      {"BitBtn2", "Öffnen..."}, {"BitBtn5", "Öffnen..."}, {"BWeiter", "Weiter"}, {"BitBtn8", "Sch&ließen"},
  };
  for (const auto& [name, caption] : captions) EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromUtf8(caption));
  EXPECT_EQ(child<QCheckBox>("cb1")->text(), QString::fromUtf8("Reihen mit Übertragung prüfen"));
  QStringList pages;
  for (int i = 0; i < window->PC1->count(); ++i) pages << window->PC1->tabText(i);
  EXPECT_EQ(pages, Texts({"Manuell", "Spielschein", "Import", "System"}));

  // The 50 buttons form 5 rows of 10 on Tab1. For example, n = 23 is row i = 3 and column j = 3,
  // so x = 23*3-17 = 52 and y = 23*3+55 = 124, with a size of 21 by 21.
  ASSERT_EQ(window->lotE.size(), 50u);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 10; ++j) {
      const int n = (i - 1) * 10 + j;
      auto* b = child<QPushButton>(QStringLiteral("lotE%1").arg(n).toLatin1().constData());
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->text(), QString::number(n));
      EXPECT_EQ(b->geometry(), QRect(23 * j - 17, 23 * i + 55, 21, 21)) << n;
      EXPECT_EQ(b->parentWidget(), window->Tab1) << n;
    }
}

// The long hints wrap inside the window's designed width instead of widening it and being cut.
TEST_F(EingabeTest, EveryPageFitsTheDesignedWidth) {
  window->show();
  // Each page is checked as the current one because the size hint depends on the visible page.
  for (int i = 0; i < window->PC1->count(); ++i) {
    window->PC1->setCurrentIndex(i);
    EXPECT_LE(window->minimumSizeHint().width(), 718) << window->PC1->tabText(i).toStdString();
  }
}

TEST_F(EingabeTest, NumberButtonsCloseALineAfterTheSeventhNumber) {
  struct Case {
    const char* before;
    std::vector<int> clicks;
    const char* after;
  };
  // The seventh number on a line ends it with a newline instead of a comma, and the next click
  // starts a new line, such as "9,".
  const Case cases[] = {
      {"", {2, 7, 12, 22, 38, 4, 7}, "2,7,12,22,38,4,7\n"},
      {"", {2, 7, 12, 22, 38, 4, 7, 9}, "2,7,12,22,38,4,7\n9,"},
      {"1,2,", {3}, "1,2,3,"},
      {"1,2,3,4,5,6,", {50}, "1,2,3,4,5,6,50\n"},
      // A line finished by hand is not extended into an eighth field or a longer number.
      {"1,2,3,4,5,6,7", {9}, "1,2,3,4,5,6,7\n9,"},
  };
  for (const Case& c : cases) {
    window->M1->setPlainText(QString::fromUtf8(c.before));
    // lotE is 0-based, so the button for number n sits at index n-1.
    for (int n : c.clicks) window->lotE[static_cast<std::size_t>(n - 1)]->click();
    EXPECT_EQ(text(), QString::fromUtf8(c.after)) << c.before;
  }
}

TEST_F(EingabeTest, TypingKeepsOnlyDigitsCommasBlanksAndEditingKeys) {
  window->show();
  window->M1->setFocus();
  // Each event carries key code 0 and only its text, so the filter has to judge by the text: a, ;,
  // x, . and é are dropped while the blank is kept.
  for (const QChar ch : QString::fromUtf8("1a,;2 x.9é")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(window->M1, &press);
  }
  EXPECT_EQ(text(), QStringLiteral("1,2 9"));
  // Backspace removes the 9, leaving "1,2 ", and Return then adds the newline.
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  QApplication::sendEvent(window->M1, &backspace);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(window->M1, &enter);
  EXPECT_EQ(text(), QStringLiteral("1,2 \n"));
}

TEST_F(EingabeTest, TransferAppendsAfterTheSlipOrOverwritesIt) {
  transfer(QStringLiteral("1,2,3,4,5,1,2\n6,7,8,9,10,3,4\n11,12,13,14,15,5,6\n16,17,18,19,20,7,8\n21,22,23,24,25,9,10"),
           false);
  ASSERT_EQ(slipRows().size(), 5);

  // The appended rows are numbered on from 6, and each is sorted within its groups:
  // 38,2,22,7,12,7,4 shows as "2 7 12 22 38 | 4 7". mid(4) starts at row 5 so that the old last
  // row is checked too.
  transfer(QStringLiteral("38,2,22,7,12,7,4\n50,49,48,47,46,12,11\n"), true);
  EXPECT_EQ(slipRows().mid(4), Texts({"5: 21 22 23 24 25 | 9 10", "6: 2 7 12 22 38 | 4 7", "7: 46 47 48 49 50 | 11 12"}));
  EXPECT_EQ(text(), QStringLiteral("38,2,22,7,12,7,4\n50,49,48,47,46,12,11\n"));  // the text stays

  // Overwrite mode replaces all seven rows with the single new one.
  transfer(QStringLiteral("2,7,12,22,38,4,7"), false);
  EXPECT_EQ(slipRows(), Texts({"1: 2 7 12 22 38 | 4 7"}));
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(EingabeTest, BlanksQuestionDecidesHowTheTextIsRead) {
  struct Case {
    MessageBox::Answer answer;
    const char* textAfter;
    QStringList rows;
    QString error;  // empty: no error message
  };
  // The typed text has a double blank. Yes turns the blanks into commas, and the double blank
  // becomes a single comma. No deletes them, leaving one long number, so a second message follows.
  // Cancel keeps the blanks but still ends with a single blank where the double one was.
  const Case cases[] = {
      {MessageBox::Yes, "2,7,12,22,38,4,7", Texts({"1: 2 7 12 22 38 | 4 7"}), {}},
      {MessageBox::No, "2712223847", {}, kNoSevenInLine1},
      {MessageBox::Cancel, "2 7 12 22 38 4 7", {}, {}},
  };
  for (const Case& c : cases) {
    // Empties the slip so that rows from the previous case are not counted.
    window->BitBtn4Click();
    MessageBox::clearShown();
    MessageBox::setNextAnswer(c.answer);
    transfer(QStringLiteral("2  7 12 22 38 4 7"), false);

    const auto& shown = MessageBox::shown();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kBlanksQuestion);
    EXPECT_EQ(shown[0].kind, MessageBox::Confirmation);
    EXPECT_EQ(shown[0].buttons, MessageBox::YesNoCancel);
    ASSERT_EQ(shown.size(), c.error.isEmpty() ? 1u : 2u) << c.answer;
    if (!c.error.isEmpty()) {
      EXPECT_EQ(shown[1].text, c.error);
    }
    EXPECT_EQ(text(), QString::fromUtf8(c.textAfter)) << c.answer;
    // Keeps only rows whose first cell holds a digit, which skips the blank row a cleared grid
    // still shows.
    const QStringList filled = slipRows().filter(QRegularExpression(QStringLiteral("^\\d+: \\d")));
    EXPECT_EQ(filled, c.rows) << c.answer;
  }
}

TEST_F(EingabeTest, RefusedTransferLeavesTheSlipAlone) {
  struct Case {
    bool check;
    const char* typed;
    const char* message;
  };
  // Cases: empty text; a star of 13, outside 1 to 12; and, with checking off, semicolons that
  // reach the integer conversion, whose own message is shown unchanged.
  const Case cases[] = {
      {true, "", "Das Textfeld ist leer. Es gibt nichts zu übertragen.\r\rIch breche erst einmal ab."},
      {true, "1,2,3,4,5,6,13",
       "In Zeile 1 ist die 7. Zahl, die 13, keine gültige Sternzahl.\r\rDie beiden Sternzahlen sind aus der "
       "Zahlenreihe 1 bis 12 zu wählen.\r\rIch breche erst einmal ab."},
      {false, "2;7;12;22;38;4;7", "'2;7;12;22;38;4;7' ist kein gültiger Integerwert"},
  };
  // A single seeded row shows that even an append adds nothing when the transfer is refused.
  transfer(QStringLiteral("1,2,3,4,5,1,2"), false);
  for (const Case& c : cases) {
    MessageBox::clearShown();
    window->cb1->setChecked(c.check);
    transfer(QString::fromUtf8(c.typed), true);
    EXPECT_EQ(MessageBox::lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(slipRows().first(), QStringLiteral("1: 1 2 3 4 5 | 1 2"));
    EXPECT_EQ(slipRows().size(), 1);
  }
}

TEST_F(EingabeTest, OpenedSlipIsCopiedIntoTheTextBelowWhatIsThere) {
  const std::string path = dataDir() + "Freitag.emt";
  ASSERT_TRUE(kw::SaveSlipRows({Slip({2, 7, 12, 22, 38, 4, 7}), Slip({1, 2, 3, 4, 5, 6, 7}), Slip({10, 20, 30, 40, 50, 1, 12})},
                               path)
                  .ok());
  // Before any slip file has been opened, the table on the second page is empty and the transfer
  // is refused.
  click("BTransfer1");
  EXPECT_EQ(MessageBox::lastText(),
            QString::fromUtf8("Die Tabelle ist leer. Es gibt nichts zu übertragen.\r\rIch breche erst einmal ab."));

  FileDialog::setNextPath(QString::fromStdString(path));
  // Opening switches to Tab2 and loads the three saved rows into openedSlipModel.
  click("BOpen1");
  EXPECT_EQ(window->PC1->currentWidget(), window->Tab2);
  EXPECT_EQ(Rows(window->openedSlipModel()).size(), 3);

  window->M1->setPlainText(QStringLiteral("5,6,7,8,9,1,2"));
  click("BTransfer1");
  // The copied rows go below the existing text, each ending in a newline; a newline is first added
  // after the old text, which lacked one.
  EXPECT_EQ(text(), QStringLiteral("5,6,7,8,9,1,2\n2,7,12,22,38,4,7\n1,2,3,4,5,6,7\n10,20,30,40,50,1,12\n"));
  // What came over transfers like typed rows.
  transfer(text(), false);
  // One typed row plus the three copied ones.
  EXPECT_EQ(slipRows().size(), 4);
}

TEST_F(EingabeTest, TextFileReplacesTheText) {
  const std::string path = dataDir() + "tipps.txt";
  // CRLF line ends; the first line uses semicolons and the second uses blanks. The loaded text
  // drops the CR and replaces "old" entirely.
  WriteBytes(path, {'2', ';', '7', ';', '1', '2', ';', '2', '2', ';', '3', '8', ';', '4', ';', '7', '\r', '\n',
                    '1', ' ', '2', ' ', '3', ' ', '4', ' ', '5', ' ', '6', ' ', '7', '\r', '\n'});
  window->M1->setPlainText(QStringLiteral("old"));
  FileDialog::setNextPath(QString::fromStdString(path));
  click("BitBtn2");
  EXPECT_EQ(text(), QStringLiteral("2;7;12;22;38;4;7\n1 2 3 4 5 6 7\n"));

  // With checking on, which is the default, the semicolons become commas without a question; only
  // the blanks raise one, and it is answered Yes here.
  MessageBox::setNextAnswer(MessageBox::Yes);
  transfer(text(), false);
  EXPECT_EQ(slipRows(), Texts({"1: 2 7 12 22 38 | 4 7", "2: 1 2 3 4 5 | 6 7"}));

  // A file that went away: a message, and the text stays.
  FileDialog::setNextPath(QString::fromStdString(dataDir() + "weg.txt"));
  MessageBox::clearShown();
  click("BitBtn2");
  // The missing file yields a single error box, and the text keeps the commas written by the
  // transfer above.
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_EQ(text(), QStringLiteral("2,7,12,22,38,4,7\n1,2,3,4,5,6,7\n"));
}

TEST_F(EingabeTest, UnreadableWorkbookIsReportedAndTheTextStays) {
  const std::string path = dataDir() + "tipps.xlsx";
  // The bytes do not form a ZIP archive, so the workbook reader must fail. Scr1 is set to 3 so the
  // test can see that PTab still shows the chosen sheet afterwards.
  WriteBytes(path, {'k', 'e', 'i', 'n', ' ', 'Z', 'I', 'P'});
  window->M1->setPlainText(QStringLiteral("1,2,3,4,5,6,7"));
  window->Scr1->setValue(3);
  FileDialog::setNextPath(QString::fromStdString(path));
  click("BitBtn5");
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_FALSE(MessageBox::shown()[0].text.isEmpty());
  EXPECT_EQ(text(), QStringLiteral("1,2,3,4,5,6,7"));
  EXPECT_EQ(child<QLabel>("PTab")->text(), QStringLiteral("3"));
}

// Real workbooks from both formats: the plain tip sheet, and the sheet whose note in column AZ
// makes every row 52 cells wide; both end as one tip row per worksheet row.
TEST_F(EingabeTest, WorkbookSheetBecomesOneTipRowPerLine) {
  const QStringList tips = Texts({"1: 2 7 12 22 38 | 4 7", "2: 1 2 3 4 5 | 1 2", "3: 10 20 30 40 50 | 11 12"});
  struct Case {
    const char* path;
    int sheet;
  };
  // Scr1 selects which worksheet is read; sheets 1 and 5 are tried in each of the two formats.
  const Case cases[] = {
      {KW_WORKBOOK_DIR "/tipps.xlsx", 1},
      {KW_WORKBOOK_DIR "/tipps.xlsx", 5},
      {KW_WORKBOOK_FIXTURES "/tipps.xls", 1},
      {KW_WORKBOOK_FIXTURES "/tipps.xls", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " sheet " + std::to_string(c.sheet));
    window->M1->clear();
    window->Scr1->setValue(c.sheet);
    MessageBox::clearShown();
    FileDialog::setNextPath(QString::fromUtf8(c.path));
    click("BitBtn5");
    EXPECT_TRUE(MessageBox::shown().empty());
    // Three non-empty lines means one line per sheet row, with no extra lines for the wide rows.
    EXPECT_EQ(text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << text().toStdString();
    transfer(text(), false);
    EXPECT_EQ(slipRows(), tips);
  }
}

TEST_F(EingabeTest, SaveButtonsAndTheTipCentreEntryWriteTheSlip) {
  kw::ui::Navigation* nav = window->navigation();
  // The same save is reached three ways: the button, the BitBtn9 action and the tip centre menu
  // entry. Each first meets an empty slip and is refused, then writes a file named after the
  // trigger, such as "&Tippcenter.emt".
  const std::pair<const char*, std::function<void()>> triggers[] = {
      {"BitBtn3", [&] { click("BitBtn3"); }},
      {"BitBtn9", [&] { child<QAction>("BitBtn9")->trigger(); }},
      {"&Tippcenter", [&] { nav->menuAction(Command::TipCentre)->trigger(); }},
  };
  for (const auto& [name, trigger] : triggers) {
    window->BitBtn4Click();
    MessageBox::clearShown();
    trigger();
    EXPECT_EQ(MessageBox::lastText(), QString::fromUtf8("Es gibt nichts zu speichern.\r\rIch breche erst einmal ab."))
        << name;

    transfer(QStringLiteral("38,2,22,7,12,7,4\n1,2,3,4,5,6,7"), false);
    const std::string path = dataDir() + name + ".emt";
    FileDialog::setNextPath(QString::fromStdString(path));
    trigger();
    // Seven raw bytes per row, with the five sorted main numbers followed by the two stars and no
    // header: 38,2,22,7,12,7,4 becomes 2,7,12,22,38,4,7.
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{2, 7, 12, 22, 38, 4, 7, 1, 2, 3, 4, 5, 6, 7})) << name;
  }
  EXPECT_EQ(nav->menuAction(Command::TipCentre)->text(), QStringLiteral("&Tippcenter"));
}

TEST_F(EingabeTest, PrintingAsksForThePrinterFirst) {
  // An empty slip is refused before the printer dialog is asked for.
  click("BDruck");
  EXPECT_EQ(MessageBox::lastText(), QString::fromUtf8("Es gibt nichts zu drucken.\r\rIch breche ab."));

  transfer(QStringLiteral("2,7,12,22,38,4,7"), false);
  const QString pdf = QString::fromStdString(home.path() + "slip.pdf");
  bool confirm = false;
  int asked = 0;
  // Stands in for the printer set-up dialog: it counts the calls, sends output to a PDF file and
  // returns confirm as the dialog's OK or Cancel.
  kw::ui::PrinterSetup::setTestHook([&](QWidget*, QPrinter& printer) {
    ++asked;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return confirm;
  });
  click("BDruck");
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFileInfo::exists(pdf));  // cancelled in the set-up dialog

  confirm = true;
  MessageBox::clearShown();
  // The Print menu command goes through the same set-up step, so asked rises to 2 and the PDF is
  // written.
  window->navigation()->menuAction(Command::Print)->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(EingabeTest, ClearButtonsEmptyTheSlipAndTheText) {
  transfer(QStringLiteral("2,7,12,22,38,4,7"), false);
  // BitBtn4 empties the rows, but the grid keeps one blank row and the text field is untouched;
  // only BDel clears the text.
  click("BitBtn4");
  EXPECT_EQ(slipRows().size(), 1);
  EXPECT_EQ(slipRows()[0], QStringLiteral("1:      |  "));
  EXPECT_EQ(text(), QStringLiteral("2,7,12,22,38,4,7"));
  click("BDel");
  EXPECT_TRUE(text().isEmpty());
}

TEST_F(EingabeTest, SettingsSurviveClosingAndCreatingAgain) {
  // Without a settings file the design values hold.
  EXPECT_EQ(window->rg1Buttons->checkedId(), 1);
  EXPECT_EQ(window->Scr1->value(), 1);
  EXPECT_TRUE(window->cb1->isChecked());

  child<QRadioButton>("RG1Item0")->setChecked(true);
  window->Scr1->setValue(4);
  window->cb1->setChecked(false);
  window->show();
  // BitBtn8 hides the window and writes the three settings to the ini file, which is read back
  // here.
  click("BitBtn8");
  EXPECT_FALSE(window->isVisible());
  const kw::IniFile ini = kw::IniFile::Load(iniFile());
  EXPECT_EQ(ini.read(kw::ini::kEingabeOver), 0);
  EXPECT_EQ(ini.read(kw::ini::kEingabeTabelle), 4);
  EXPECT_FALSE(ini.read(kw::ini::kEingabeProof));

  // A new window reads the ini file, and PTab shows the restored Scr1 value.
  window = std::make_unique<TFEingabe>(context());
  EXPECT_EQ(window->rg1Buttons->checkedId(), 0);
  EXPECT_EQ(window->Scr1->value(), 4);
  EXPECT_EQ(window->PTab->text(), QStringLiteral("4"));
  EXPECT_FALSE(window->cb1->isChecked());
}

TEST_F(EingabeTest, ClosingOnlyHidesAndKeepsTheWork) {
  window->show();
  transfer(QStringLiteral("2,7,12,22,38,4,7"), false);
  window->navigation()->menuAction(Command::Quit)->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(text(), QStringLiteral("2,7,12,22,38,4,7"));
  EXPECT_EQ(slipRows().first(), QStringLiteral("1: 2 7 12 22 38 | 4 7"));
}

TEST_F(EingabeTest, OtherWindowsOpenItThroughTheirMenus) {
  // Drops the fixture's window so that only the catalogue's entry window is left among the
  // top-level widgets.
  window.reset();
  TFEingabe* entry = catalogue().tipEntry();
  ASSERT_EQ(TopLevel("FEingabe"), entry);
  EXPECT_FALSE(entry->isVisible());  // created at start, shown on demand
  kw::ui::TFAuswertung& main = *catalogue().mainWindow();
  // Each of the three main window actions must show the one window that was created at start.
  for (const char* name : {"MenuNewSlip", "MenuTipEntry", "BEingabe"}) {
    entry->hide();
    auto* action = main.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(action->isEnabled()) << name;
    action->trigger();
    EXPECT_TRUE(entry->isVisible()) << name;
  }
  int entries = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) entries += w->objectName() == QStringLiteral("FEingabe");
  EXPECT_EQ(entries, 1);  // the same window, not a second one

  kw::ui::Navigation* nav = entry->navigation();
  // The window's own entry is disabled, and it has no printer set-up menu action at all.
  EXPECT_FALSE(nav->isEnabled(Command::TipEntry));  // its own entry
  EXPECT_TRUE(nav->isEnabled(Command::NewSlip));
  EXPECT_EQ(nav->menuAction(Command::PrinterSetup), nullptr);
  EXPECT_TRUE(nav->isEnabled(Command::Calculator));
  EXPECT_TRUE(nav->menuAction(Command::About)->isEnabled());

  // The calendar opens from the menu as from the tool bar.
  QWidget* calendar = catalogue().calendar();
  // The calendar is reached first through the menu command, then through the BKalender tool bar
  // action.
  nav->menuAction(Command::Calendar)->trigger();
  EXPECT_TRUE(calendar->isVisible());
  calendar->hide();
  entry->findChild<QAction*>(QStringLiteral("BKalender"))->trigger();
  EXPECT_TRUE(calendar->isVisible());
}

}  // namespace
}  // namespace kwtest
