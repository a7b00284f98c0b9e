/*
 * Exercises the full-system builder TFSysTool. Number buttons and typing fill the tip field M1 and
 * the star field M2; BKombisBilden builds every combination in the background, and after
 * waitForBuild the rows appear in the Rows text and the M3 list while the Panel labels show the
 * counts. The tests also cover counting without building, appending with CB1, refused input, the
 * transfer into the tip entry window's field and placement beside that window. Some tests build a
 * standalone TFSysTool, while others use the catalogue's instance, which is wired to the entry
 * window.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include "analysis/full_system.h"
#include "ui/entry/tip_entry_window.h"
#include "ui/generation/full_system_window.h"
#include "ui/common/message_box.h"
#include "ui/ui_fixture.h"

namespace kwtest {
namespace {

using kw::ui::MessageBox;
using kw::ui::TFSysTool;

// Joins from through to with commas, for example Range(1, 3) is "1,2,3"; it is empty when from is
// greater than to.
QString Range(int from, int to) {
  QStringList out;
  for (int n = from; n <= to; ++n) out << QString::number(n);
  return out.join(QLatin1Char(','));
}

QString Text(const char* s) { return QString::fromUtf8(s); }

class SysToolTest : public UiTest {
 protected:
  static void Click(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  // Sends the press and the release straight to target, so focus does not matter.
  static void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

  static void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
      // A newline becomes Return with the text "\r"; any other character becomes the key of its
      // upper-case code, so 'a' sends Qt::Key_A with the text "a".
      const int key = c == QLatin1Char('\n') ? int{Qt::Key_Return} : int{c.toUpper().unicode()};
      Key(target, key, c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c));
    }
  }

  static QStringList ResultLines(const TFSysTool& w) {
    // Empty lines are skipped so that a trailing newline does not count as a row.
    return w.Rows->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // The text field of the program's tip entry window, wired to the builder as at start.
  QPlainTextEdit* EntryField(const QString& text) {
    // Changes the field in the entry window that the catalogue created, which is the window the
    // wired builder writes to.
    QPlainTextEdit* field = catalogue().tipEntry()->M1;
    field->setPlainText(text);
    return field;
  }

  static void Build(TFSysTool& w, const QString& tips, const QString& stars) {
    w.M1->setPlainText(tips);
    w.M2->setPlainText(stars);
    w.BKombisBilden->click();
    // A build that waitForBuild does not report as finished fails here.
    EXPECT_TRUE(w.waitForBuild());
  }
};

TEST_F(SysToolTest, ButtonsAndKeysFillTheTwoFields) {
  TFSysTool w;
  EXPECT_EQ(w.windowTitle(), Text("Vollsystem-Reihen bilden"));
  // lotS1 to lotS50 append tip numbers to M1, and lotS51 to lotS62 are stars 1 to 12 in M2, so
  // clicking 62 down to 51 writes 12 down to 1.
  for (int n = 1; n <= 50; ++n) Click(w, QStringLiteral("lotS%1").arg(n).toLatin1().constData());
  EXPECT_EQ(w.M1->toPlainText(), Range(1, 50));
  for (int n = 62; n >= 51; --n) Click(w, QStringLiteral("lotS%1").arg(n).toLatin1().constData());
  EXPECT_EQ(w.M2->toPlainText(), Text("12,11,10,9,8,7,6,5,4,3,2,1"));

  // Between them BitBtn1 and BitBtn2 empty both fields; BitBtn3 writes all twelve stars.
  Click(w, "BitBtn1");
  Click(w, "BitBtn2");
  EXPECT_TRUE(w.M1->toPlainText().isEmpty());
  EXPECT_TRUE(w.M2->toPlainText().isEmpty());
  Click(w, "BitBtn3");
  EXPECT_EQ(w.M2->toPlainText(), Text("1,2,3,4,5,6,7,8,9,10,11,12"));
  Click(w, "lotS17");
  EXPECT_EQ(w.M2->toPlainText(), Text("1,2,3,4,5,6,7,8,9,10,11,12"));  // a number button fills M1 only
  EXPECT_EQ(w.M1->toPlainText(), Text("17"));

  // Typing: digits and commas only; letters, blanks and Enter are swallowed.
  w.M1->clear();
  // The blank, the newline, the letter and the semicolon are all swallowed, so "1a2, 3\n;4"
  // becomes "12,34".
  Type(w.M1, Text("1a2, 3\n;4"));
  EXPECT_EQ(w.M1->toPlainText(), Text("12,34"));
  Key(w.M1, Qt::Key_Backspace);
  Key(w.M1, Qt::Key_Tab, QStringLiteral("\t"));
  EXPECT_EQ(w.M1->toPlainText(), Text("12,3"));
  w.M2->moveCursor(QTextCursor::End);
  // The cursor sits at the end, and no separator is added: x and the blank are dropped, so "5,6"
  // joins the "12" as "125,6".
  Type(w.M2, Text("x5,6 "));
  EXPECT_EQ(w.M2->toPlainText(), Text("1,2,3,4,5,6,7,8,9,10,11,125,6"));

  auto* star = w.findChild<QPushButton*>(QStringLiteral("lotS60"));
  auto* number = w.findChild<QPushButton*>(QStringLiteral("lotS9"));
  ASSERT_TRUE(star && number);
  // The two-digit star button lotS60 is wider than lotS59 at 18 rather than 15 pixels, and both
  // are smaller than the number buttons.
  EXPECT_EQ(star->size(), QSize(18, 20));
  EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("lotS59"))->size(), QSize(15, 20));
  EXPECT_EQ(number->size(), QSize(21, 21));
}

TEST_F(SysToolTest, BuildsTheExampleAndTheClearButtonEmptiesTheList) {
  TFSysTool w;
  EXPECT_FALSE(w.CB1->isEnabled());
  // With 6 tips and 3 stars there are C(6,5) = 6 fives times C(3,2) = 3 star pairs, giving 18
  // rows. Fives run in lexicographic order on the outside and star pairs on the inside.
  Build(w, Text("1,2,3,4,5,6"), Text("1,2,3"));
  EXPECT_TRUE(MessageBox::shown().empty());
  const QStringList lines = ResultLines(w);
  ASSERT_EQ(lines.size(), 18);
  EXPECT_EQ(lines.mid(0, 4), Texts({"1,2,3,4,5,1,2", "1,2,3,4,5,1,3", "1,2,3,4,5,2,3", "1,2,3,4,6,1,2"}));
  EXPECT_EQ(lines.back(), Text("2,3,4,5,6,2,3"));
  const QAbstractItemModel* shown = w.M3->model();
  ASSERT_EQ(shown->rowCount(), 18);
  EXPECT_EQ(shown->index(0, 0).data().toString(), Text("1,2,3,4,5,1,2"));
  EXPECT_EQ(shown->index(17, 0).data().toString(), Text("2,3,4,5,6,2,3"));
  // Panel11 counts the fives, Panel13 the star parts and Panel12 the total, here 6, 3 and 18.
  EXPECT_EQ(w.Panel11->text(), Text("6"));
  EXPECT_EQ(w.Panel13->text(), Text("3"));
  EXPECT_EQ(w.Panel12->text(), Text("18"));
  EXPECT_EQ(w.Panel10->text(), Text("18 Tippreihen wurden gebildet."));
  EXPECT_EQ(w.LInfo->text(), QString());
  EXPECT_EQ(w.Pro1->maximum(), 5);
  EXPECT_EQ(w.Pro1->value(), 5);
  EXPECT_TRUE(w.CB1->isEnabled());

  // Copying the marked rows, in list order.
  QItemSelection marked;
  // Marked out of order, but the copy follows list order: rows 1, 2 and then 5.
  marked.select(shown->index(5, 0), shown->index(5, 0));
  marked.select(shown->index(1, 0), shown->index(2, 0));
  w.M3->selectionModel()->select(marked, QItemSelectionModel::Select);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
  QApplication::sendEvent(w.M3, &copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Text("1,2,3,4,5,1,3\n1,2,3,4,5,2,3\n1,2,3,4,6,2,3"));

  w.LInfo->setText(Text("alt"));
  // BDelM3 empties the list, the info line and the heading, and disables CB1 again.
  Click(w, "BDelM3");
  EXPECT_TRUE(w.Rows->text().isEmpty());
  EXPECT_TRUE(w.LInfo->text().isEmpty());
  EXPECT_TRUE(w.Panel10->text().isEmpty());
  EXPECT_FALSE(w.CB1->isEnabled());
}

TEST_F(SysToolTest, WithoutStarsTheBuilderAsksFirst) {
  TFSysTool w;
  Build(w, Text("3,4,5,6,7,8"), Text("1,2"));  // something that must survive the refusals
  const QString before = w.Rows->text();
  ASSERT_EQ(ResultLines(w).size(), 6);

  for (auto answer : {MessageBox::No, MessageBox::Cancel}) {
    MessageBox::clearShown();
    MessageBox::setNextAnswer(answer);
    // The tips contain a duplicate 1 and an invalid 60, and there are no stars, so the question
    // comes first; No and Cancel both keep the previous list.
    Build(w, Text("1,1,2,3,4,5,60"), QString());
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Confirmation);
    EXPECT_EQ(MessageBox::shown()[0].buttons, MessageBox::YesNoCancel);
    EXPECT_EQ(MessageBox::lastText(), Text(kw::kNoStarsQuestion));
    EXPECT_EQ(w.Rows->text(), before);
    EXPECT_EQ(w.Panel12->text(), Text("6"));
    EXPECT_TRUE(w.LInfo->text().isEmpty());
  }

  MessageBox::clearShown();
  MessageBox::setNextAnswer(MessageBox::Yes);
  // After Yes, rows of five are built without stars: the five valid numbers make one row with 0
  // star parts, and the two rejected numbers are reported.
  Build(w, Text("1,1,2,3,4,5,60"), QString());
  EXPECT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(w.Rows->text(), Text("1,2,3,4,5"));
  EXPECT_EQ(w.Panel10->text(), Text("Eine Tippreihe wurde gebildet."));
  EXPECT_EQ(w.LInfo->text(), Text("2 doppelte bzw. ungültige Tippzahlen wurden ignoriert"));
  EXPECT_EQ(w.Panel11->text(), Text("1"));
  EXPECT_EQ(w.Panel13->text(), Text("0"));
  EXPECT_EQ(w.Panel12->text(), Text("1"));
  EXPECT_EQ(w.Pro1->maximum(), 1);
}

TEST_F(SysToolTest, CountingShowsTheNumbersOnlyAndAsksNothing) {
  TFSysTool w;
  w.show();
  Build(w, Text("1,2,3,4,5,6"), Text("7"));
  const QString before = w.Rows->text();
  ASSERT_EQ(before, Text("1,2,3,4,5,7\n1,2,3,4,6,7\n1,2,3,5,6,7\n1,2,4,5,6,7\n1,3,4,5,6,7\n2,3,4,5,6,7"));
  MessageBox::clearShown();

  struct Case {
    QString stars;
    const char *fives, *parts, *total;
  };
  // All 50 tips give C(50,5) = 2118760 fives. Without stars the total equals that with 0 parts;
  // with 12 stars there are C(12,2) = 66 pairs, giving 139838160. "4, 4\n13" keeps only one valid
  // star, which counts as one part.
  const Case cases[] = {{QString(), "2118760", "0", "2118760"},
                        {Range(1, 12), "2118760", "66", "139838160"},
                        {Text("4, 4\n13"), "2118760", "1", "2118760"}};
  for (const auto& c : cases) {
    w.M1->setPlainText(Range(1, 50));
    w.M2->setPlainText(c.stars);
    // BKombisCalc only counts: the list and its heading stay as they were.
    Click(w, "BKombisCalc");
    EXPECT_TRUE(MessageBox::shown().empty()) << MessageBox::lastText().toStdString();
    EXPECT_EQ(w.Panel11->text(), Text(c.fives));
    EXPECT_EQ(w.Panel13->text(), Text(c.parts));
    EXPECT_EQ(w.Panel12->text(), Text(c.total));
    EXPECT_EQ(w.Rows->text(), before);
    EXPECT_TRUE(w.M3->isVisible());
    EXPECT_EQ(w.Panel10->text(), Text("6 Tippreihen wurden gebildet."));
  }
  // The info line comes from the last case, where the second 4 and the 13 were ignored.
  EXPECT_EQ(w.LInfo->text(), Text("2 doppelte bzw. ungültige Sternzahlen wurden ignoriert."));
}

TEST_F(SysToolTest, AppendSwitchAddsToTheListAndTheHeadingCountsAllLines) {
  TFSysTool w;
  Build(w, Text("1,2,3,4,5,6"), Text("1,2,3"));
  ASSERT_EQ(ResultLines(w).size(), 18);
  w.CB1->setChecked(true);
  // The duplicate 11 leaves five tips and one star, so one row is appended; Panel12 counts only
  // this build, while the heading counts all 19 lines.
  Build(w, Text("7,8,9,10,11,11"), Text("5"));
  QStringList lines = ResultLines(w);
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines.front(), Text("1,2,3,4,5,1,2"));
  EXPECT_EQ(lines.back(), Text("7,8,9,10,11,5"));
  EXPECT_EQ(w.Panel10->text(), Text("19 Tippreihen wurden gebildet."));
  EXPECT_EQ(w.Panel12->text(), Text("1"));
  EXPECT_EQ(w.LInfo->text(), Text("1 doppelte bzw. ungültige Tippzahl wurde ignoriert"));

  w.CB1->setChecked(false);
  // With CB1 off the list is replaced; the repeated 5 is dropped, leaving one pair 5,6 for the six
  // fives.
  Build(w, Text("7,8,9,10,11,12"), Text("5,6,5"));
  lines = ResultLines(w);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines.front(), Text("7,8,9,10,11,5,6"));
  EXPECT_EQ(w.Panel10->text(), Text("6 Tippreihen wurden gebildet."));
  EXPECT_EQ(w.LInfo->text(), Text("1 doppelte bzw. ungültige Sternzahl wurde ignoriert."));
}

TEST_F(SysToolTest, RefusedInputLeavesTheListAlone) {
  TFSysTool w;
  struct Case {
    QString tips, stars;
    std::vector<const char*> messageParts;
    const char* counted;  // the total shown afterwards; null: counters untouched
  };
  // The cases are: an empty field, too few tips, a trailing comma, a semicolon in the stars, 29
  // tips with no stars (C(29,5) = 118755) and the full set. The last two are refused for their
  // size yet still leave their computed total in Panel12.
  const Case cases[] = {
      {QString(), Text("1,2"), {kw::kEmptyTipNumbersMessage}, nullptr},
      {Text("1,2,3,4"), Text("1,2"), {kw::kTooFewTipNumbersMessage}, nullptr},
      {Text("1,2,3,4,5,"), Text("1,2"), {"Tippzahlen", "leerer Eintrag"}, nullptr},
      {Text("1,2,3,4,5"), Text("1;2"), {"Sternzahlen", "\"1;2\" keine ganze Zahl"}, nullptr},
      {Range(1, 29), QString(), {"118.755 Tippreihen", "weniger Tippzahlen oder weniger Sternzahlen"}, "118755"},
      {Range(1, 50), Range(1, 12), {"139.838.160 Tippreihen"}, "139838160"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tips.toStdString() + " / " + c.stars.toStdString());
    // Each case starts from a fresh list of 6 rows, which must survive the refusal.
    Build(w, Text("1,2,3,4,5,6"), Text("4"));
    ASSERT_EQ(ResultLines(w).size(), 6);
    MessageBox::clearShown();
    Build(w, c.tips, c.stars);
    ASSERT_EQ(MessageBox::shown().size(), 1u);  // over the limit: refused before any question
    EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
    for (const char* part : c.messageParts)
      EXPECT_TRUE(MessageBox::lastText().contains(Text(part))) << MessageBox::lastText().toStdString();
    EXPECT_EQ(ResultLines(w).size(), 6);
    EXPECT_EQ(w.Panel10->text(), Text("6 Tippreihen wurden gebildet."));
    EXPECT_EQ(w.Panel12->text(), Text(c.counted ? c.counted : "6"));
  }
}

TEST_F(SysToolTest, TipNumbersAreCleanedInTheirField) {
  TFSysTool w;
  // Blanks are removed, newlines become commas and the double comma collapses, and M1 is rewritten
  // with the cleaned list; the stars "2\n3" give the single pair 2,3.
  Build(w, Text("1, 2 ,3\n4,5,,6"), Text("2\n3"));
  EXPECT_EQ(w.M1->toPlainText(), Text("1,2,3,4,5,6"));
  EXPECT_EQ(ResultLines(w).size(), 6);
  EXPECT_EQ(ResultLines(w).front(), Text("1,2,3,4,5,2,3"));

  Build(w, Text("1,2,3,4,5,,,"), Text("2"));  // one pass leaves an empty item: refused once...
  EXPECT_TRUE(MessageBox::lastText().contains(Text("leerer Eintrag")));
  // The field keeps the once-cleaned text, with three trailing commas reduced to two.
  EXPECT_EQ(w.M1->toPlainText(), Text("1,2,3,4,5,,"));
}

TEST_F(SysToolTest, TransferIntoTheTipEntryField) {
  // The catalogue's builder is wired to the entry window, so BTransfer can write into its field.
  TFSysTool& w = *catalogue().fullSystemBuilder();
  Build(w, Text("1,2,3,4,5,6"), Text("8,9"));
  const QString rows = w.Rows->text();
  ASSERT_EQ(ResultLines(w).size(), 6);

  struct Case {
    const char* field;
    std::vector<MessageBox::Answer> answers;
    QString expected;
    std::vector<const char*> questions;
  };
  const char* append = "angehängt werden sollen";
  const char* replace = "gelöscht werden sollen";
  // An empty field takes the rows without a question, and a field with text is asked about
  // appending first. Yes there appends after a newline, which is added if missing; No or Cancel
  // leads to the question about replacing, where Yes replaces and anything else keeps the text.
  const Case cases[] = {
      {"", {}, rows, {}},
      {"2,7,12,22,38,4,7", {MessageBox::Yes}, Text("2,7,12,22,38,4,7\n") + rows, {append}},
      {"2,7,12,22,38,4,7\n", {MessageBox::Yes}, Text("2,7,12,22,38,4,7\n") + rows, {append}},
      {"alt", {MessageBox::No, MessageBox::Yes}, rows, {append, replace}},
      {"alt", {MessageBox::Cancel, MessageBox::Yes}, rows, {append, replace}},
      {"alt", {MessageBox::No, MessageBox::No}, Text("alt"), {append, replace}},
      {"alt", {MessageBox::Cancel, MessageBox::Cancel}, Text("alt"), {append, replace}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    QPlainTextEdit* field = EntryField(Text(c.field));
    MessageBox::clearShown();
    // The answers are queued and used in the order the questions come.
    for (auto a : c.answers) MessageBox::setNextAnswer(a);
    Click(w, "BTransfer");
    EXPECT_EQ(field->toPlainText(), c.expected);
    ASSERT_EQ(MessageBox::shown().size(), c.questions.size());
    for (std::size_t i = 0; i < c.questions.size(); ++i) {
      EXPECT_EQ(MessageBox::shown()[i].kind, MessageBox::Confirmation);
      EXPECT_EQ(MessageBox::shown()[i].buttons, MessageBox::YesNoCancel);
      EXPECT_TRUE(MessageBox::shown()[i].text.contains(Text(c.questions[i])));
      EXPECT_TRUE(MessageBox::shown()[i].text.contains(Text("\"Tippreihen-Eingabe\"")));
    }
    EXPECT_EQ(w.Rows->text(), rows);
  }
}

TEST_F(SysToolTest, TransferWithoutEntryWindowOrRowsChangesNothing) {
  TFSysTool w;
  // A standalone builder has no entry window, so the transfer shows an error naming that window
  // and the one built row stays.
  Build(w, Text("1,2,3,4,5"), Text("1,2"));
  Click(w, "BTransfer");
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_TRUE(MessageBox::lastText().contains(Text("\"Tippreihen-Eingabe\"")));
  EXPECT_EQ(w.Rows->text(), Text("1,2,3,4,5,1,2"));

  // Wired to the entry window, but with nothing built.
  TFSysTool& wired = *catalogue().fullSystemBuilder();
  QPlainTextEdit* field = EntryField(Text("2,7,12,22,38,4,7"));
  // With the list emptied the transfer fails before any question, so the two queued Yes answers go
  // unused and the field stays.
  Click(wired, "BDelM3");
  MessageBox::clearShown();
  MessageBox::setNextAnswer(MessageBox::Yes);
  MessageBox::setNextAnswer(MessageBox::Yes);
  Click(wired, "BTransfer");
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].kind, MessageBox::Error);
  EXPECT_EQ(field->toPlainText(), Text("2,7,12,22,38,4,7"));
}

TEST_F(SysToolTest, OpensOnceBesideTheEntryWindow) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  kw::ui::TFEingabe& entry = *catalogue().tipEntry();
  entry.resize(718, 425);
  struct Case {
    QPoint entryAt;
    int expectedTop;
    bool beside;  // else flush with the right edge of the screen
  };
  const int right = screen.x() + screen.width();
  // The top is the entry window's top minus 117 when that is at least 1, otherwise 20: 300 gives
  // 183, 118 gives 1, and 117 and 40 give 20. The x position is the entry's x plus 734 when the
  // builder fits there; with the entry 1010 pixels from the right edge only 276 remain, so the
  // builder goes flush with the right edge.
  const Case cases[] = {
      {{right - 1100, screen.y() + 300}, screen.y() + 183, true},
      {{right - 1010, screen.y() + 117}, screen.y() + 20, false},
      {{right - 2000, screen.y() + 118}, screen.y() + 1, true},
      {{right - 700, screen.y() + 40}, screen.y() + 20, false},
  };
  QWidget* first = nullptr;
  for (const auto& c : cases) {
    entry.move(c.entryAt);
    entry.BWeiter->click();
    QWidget* w = TopLevel("FSysTool");
    ASSERT_NE(w, nullptr);
    if (!first) {
      first = w;
      // Text placed in the first instance must still be there at the end, which shows the window
      // is reused and not rebuilt.
      qobject_cast<TFSysTool*>(w)->M1->setPlainText(Text("4,8,15,16,23,42"));
    }
    EXPECT_EQ(w, first);  // created once, found again afterwards
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->y(), c.expectedTop);
    if (c.beside)
      EXPECT_EQ(w->x(), c.entryAt.x() + 734);
    else
      EXPECT_EQ(w->frameGeometry().right() + 1, right);
    EXPECT_LE(w->frameGeometry().width(), 300);  // narrow enough to stand beside the entry window
    // Closing leaves the same window to be found again on the next BWeiter click.
    w->close();
  }
  EXPECT_EQ(qobject_cast<TFSysTool*>(first)->M1->toPlainText(), Text("4,8,15,16,23,42"));
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName() == QStringLiteral("FSysTool");
  EXPECT_EQ(windows, 1);
}

}  // namespace
}  // namespace kwtest
