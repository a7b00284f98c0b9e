/*
 * Tests the help viewer against the help files built beside the test program. It covers the page
 * each window's F1 reaches, pages by number including one that does not exist, links and
 * back/forward history, and the contents list that the help engine fills. It also covers full-text
 * search, the help commands in the main, splash and other windows, use beside a modal dialog, and
 * the reporting or repair of missing and damaged help files. The fixture points the viewer at the
 * build folder before each test and clears that folder afterwards. Tests reach the viewer that the
 * commands opened through HelpViewer::existing().
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QtHelp/QHelpContentWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"
#include "ui/settings_help/help_viewer.h"
#include "ui/settings_help/help.h"
#include "ui/common/navigation.h"
#include "ui/ui_fixture.h"

using kw::ui::Command;
using kw::ui::HelpViewer;
using kw::ui::Navigation;
using kw::ui::NavigationTable;
using kw::ui::TFAuswertung;

namespace kwtest {
namespace {

// The built help lies beside the test program, as it lies beside the program.
class HelpTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Set before any help command opens the viewer, since the viewer takes its help files from
    // this folder.
    HelpViewer::setSourceFolder(QCoreApplication::applicationDirPath());
  }
  void TearDown() override {
    // Cleared so that no later test inherits this folder or a folder a test set itself, such as
    // the one without help files.
    HelpViewer::setSourceFolder(QString());
    UiTest::TearDown();
  }

  // The tests check this for null after the first help command before they use it.
  static HelpViewer* viewer() { return HelpViewer::existing(); }

  // Searches and waits for the indexer and the search thread by their signals.
  static QStringList searchFor(HelpViewer* v, const QString& text) {
    // The spy is attached before search() so that a signal emitted during the call is still
    // caught. Only when nothing has arrived yet does it wait, for up to 60 seconds, for indexing
    // and searching.
    QSignalSpy finished(v, &HelpViewer::searchFinished);
    v->search(text);
    if (finished.isEmpty()) {
      EXPECT_TRUE(finished.wait(60000)) << "no search result for " << text.toStdString();
    }
    // After a timeout the titles are still returned, so the caller's own expectations show what
    // was found.
    return v->resultTitles();
  }
};

// One row of the F1 table: a window name, the context number it must map to, and a word that
// page's document title must contain.
struct WindowPage {
  const char* window;   // objectName of the window
  int context;          // its help page
  const char* heading;  // found in that page's title
};

// Several windows share one page, e.g. FQuoten, FQlinks and FSysTool all give 1010, so the heading
// word differs per row while the number repeats.
const WindowPage kWindowPages[] = {
    {"FStart", 1001, "Inhalt"},
    {"FAuswertung", 1002, "Zentrale"},
    {"FEingabe", 1003, "Tippreihen-Eingabe"},
    {"FTippcenter", 1006, "Tipp-Center"},
    {"FSysTest", 1007, "Tippreihen-Analyse"},
    {"FGenerator", 1008, "Zufallsgenerator"},
    {"FNueberK", 1009, "n über k"},
    {"FKal", 1009, "Kalender"},
    {"FQuoten", 1010, "Quoten"},
    {"FQlinks", 1010, "Quoten-Favoriten"},
    {"FSysTool", 1010, "Vollsystem"},
    {"FStatistik1", 1011, "Statistik"},
    {"FChart1", 1011, "Charts"},
    {"FOptionen", 1011, "Einstellungen"},
    {"FUpdate", 1011, "Updates"},
    {"FInfo", 1011, "Info"},
    {"FBEDruck", 1001, "Inhalt"},  // the slip printing window has no page of its own
};

TEST_F(HelpTest, EveryWindowReachesItsPageInTheBuiltHelp) {
  for (const WindowPage& c : kWindowPages) {
    SCOPED_TRACE(c.window);
    // The name-to-page mapping alone is checked before F1 goes through the navigation.
    EXPECT_EQ(kw::ui::HelpContextOf(QString::fromLatin1(c.window)), c.context);
    // F1 in a window of that name built on the shared navigation.
    QMainWindow window;
    window.setObjectName(QString::fromLatin1(c.window));
    // The Navigation gets an empty table, so the page it opens can only come from the window's
    // objectName.
    Navigation navigation(&window, NavigationTable{}, commands());
    ASSERT_TRUE(navigation.run(Command::WindowHelp));
    ASSERT_NE(viewer(), nullptr);
    // An empty message means the page was found; otherwise the message is printed with the
    // failure.
    EXPECT_TRUE(viewer()->message().isEmpty()) << viewer()->message().toStdString();
    EXPECT_EQ(viewer()->currentContext(), c.context);
    EXPECT_TRUE(viewer()->Browser->documentTitle().contains(QString::fromUtf8(c.heading)))
        << viewer()->Browser->documentTitle().toStdString();
    // Catches a page whose title is right but which renders no text.
    EXPECT_FALSE(viewer()->Browser->toPlainText().trimmed().isEmpty());
  }
}

TEST_F(HelpTest, PageByNumberAndUnknownNumber) {
  kw::ui::ShowHelpPage(1002);
  HelpViewer* v = viewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->objectName(), QStringLiteral("FHelp"));
  EXPECT_EQ(v->currentUrl(), HelpViewer::PageUrl(1002));
  EXPECT_TRUE(v->Browser->toPlainText().contains(QStringLiteral("Auswerten")));

  // No page for 1004: the viewer says so and keeps working.
  EXPECT_FALSE(v->showPage(1004));
  EXPECT_TRUE(v->message().contains(QStringLiteral("1004")));
  EXPECT_TRUE(v->Browser->toPlainText().contains(QStringLiteral("1004")));
  EXPECT_EQ(v->currentContext(), 0);
  EXPECT_TRUE(v->showPage(1007));
  EXPECT_TRUE(v->message().isEmpty());
  EXPECT_EQ(v->currentContext(), 1007);
}

TEST_F(HelpTest, LinksBetweenPagesAndHistory) {
  kw::ui::ShowHelpPage(1001);
  HelpViewer* v = viewer();
  ASSERT_NE(v, nullptr);
  // The contents page links every other page.
  for (int context : {1002, 1003, 1006, 1007, 1008, 1009, 1010, 1011}) {
    SCOPED_TRACE(context);
    ASSERT_TRUE(v->showPage(1001));
    // Emitting anchorClicked with a relative page URL acts as a click on a link in the page,
    // without needing screen coordinates.
    emit v->Browser->anchorClicked(QUrl(QStringLiteral("%1.html").arg(context)));
    EXPECT_EQ(v->currentContext(), context);
  }
  // Back from 1011 reaches the contents page shown just before it, and forward returns to 1011.
  EXPECT_TRUE(v->BZurueck->isEnabled());
  v->BZurueck->click();
  EXPECT_EQ(v->currentContext(), 1001);
  v->BVor->click();
  EXPECT_EQ(v->currentContext(), 1011);

  // The contents list, filled by the engine in the background, opens the pages and follows them.
  auto* contents = qobject_cast<QHelpContentWidget*>(v->contentsList);
  ASSERT_NE(contents, nullptr);
  // The engine fills the contents in the background, so this polls for up to 30 seconds until the
  // entry for 1006 exists before the tree is read.
  ASSERT_TRUE(QTest::qWaitFor([contents] { return contents->indexOf(HelpViewer::PageUrl(1006)).isValid(); }, 30000));
  // Row 0 is the top entry and its children are the pages in the help's own order, which is not
  // number order: Zufallsgenerator (1008) comes before Tipp-Center (1006).
  const QModelIndex root = contents->model()->index(0, 0);
  QStringList titles;
  for (int row = 0; row < contents->model()->rowCount(root); ++row)
    titles << contents->model()->index(row, 0, root).data().toString();
  EXPECT_EQ(titles, Texts({"Zentrale", "Tippreihen-Eingabe", "Zufallsgenerator", "Tipp-Center", "Tippreihen-Analyse",
                           "Quoten und Vollsysteme", "Statistik, Einstellungen, Updates", "n über k und Kalender"}));
  emit contents->clicked(contents->indexOf(HelpViewer::PageUrl(1006)));
  EXPECT_EQ(v->currentContext(), 1006);
  // The other direction: opening a page by number moves the contents selection to that page's
  // entry.
  v->showPage(1009);
  EXPECT_EQ(contents->currentIndex(), contents->indexOf(HelpViewer::PageUrl(1009)));
}

TEST_F(HelpTest, SearchListsThePagesWithTheWordAndOpensThem) {
  kw::ui::ShowHelpSearch();
  HelpViewer* v = viewer();
  ASSERT_NE(v, nullptr);
  // The search command switches the navigation tabs to the page that holds the result list.
  EXPECT_EQ(v->PCNavigation->currentWidget(), v->LBErgebnis->parentWidget());

  const QStringList hits = searchFor(v, QStringLiteral("Treffergarantie"));
  ASSERT_FALSE(hits.isEmpty());
  const auto analysis = hits.indexOf(QStringLiteral("Tippreihen-Analyse"));
  ASSERT_GE(analysis, 0) << hits.join(QLatin1Char('|')).toStdString();
  // Both the current row and the click signal are set, as a real click in the list would do both.
  v->LBErgebnis->setCurrentRow(static_cast<int>(analysis));
  emit v->LBErgebnis->itemClicked(v->LBErgebnis->item(static_cast<int>(analysis)));
  EXPECT_EQ(v->currentContext(), 1007);

  // Each word lists exactly the pages that hold it (one with an umlaut, one in another case).
  const std::pair<const char*, QStringList> words[] = {
      {"Binomialkoeffizient", Texts({"n über k und Kalender"})},
      {"ausgeblieben", Texts({"Statistik, Charts, Einstellungen, Updates und Info"})},
      {"Quotenkiller", Texts({"Kugelwerk-Hilfe: Inhalt", "Zufallsgenerator"})},
      {"Zwischenablage", Texts({"Die Zentrale"})},
      {"Überschrieben", Texts({"Tippreihen-Eingabe"})},
  };
  // Hits are sorted before the comparison because their order is not fixed; the expected lists are
  // already written in sorted order.
  for (const auto& [word, pages] : words) {
    QStringList found = searchFor(v, QString::fromUtf8(word));
    found.sort();
    EXPECT_EQ(found, pages) << word;
  }
  // A word found on no page gives no hits, and the hit label still names the word searched for.
  EXPECT_TRUE(searchFor(v, QStringLiteral("Quatschwort")).isEmpty());
  EXPECT_TRUE(v->LTreffer->text().contains(QStringLiteral("Quatschwort")));
}

TEST_F(HelpTest, MainWindowHelpCommands) {
  TFAuswertung w(context());
  w.show();
  w.activateWindow();
  // The window must be really active, or the F1 key click below does not reach the window's help
  // key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  QTest::keyClick(&w, Qt::Key_F1);
  ASSERT_NE(viewer(), nullptr);
  // F1 in the main window opens 1002, the page kWindowPages gives FAuswertung.
  EXPECT_EQ(viewer()->currentContext(), 1002);

  w.findChild<QAction*>(QStringLiteral("MenuHelpContents"))->trigger();
  EXPECT_EQ(viewer()->currentContext(), 1001);

  // The tool bar help button must lead to the same page as F1.
  auto* button = w.findChild<QToolButton*>(QStringLiteral("BitBtn2"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  button->click();
  EXPECT_EQ(viewer()->currentContext(), 1002);

  // "&Hilfe benutzen" opens the search page.
  auto* useHelp = w.findChild<QAction*>(QStringLiteral("MenuHelpSearch"));
  ASSERT_TRUE(useHelp && useHelp->isEnabled());
  useHelp->trigger();
  EXPECT_EQ(viewer()->PCNavigation->currentWidget(), viewer()->LBErgebnis->parentWidget());
  EXPECT_TRUE(viewer()->isVisible());
}

TEST_F(HelpTest, SplashHelpKeyOpensContents) {
  // Another page is opened first, so that reaching 1001 afterwards proves the splash window's F1
  // acted.
  kw::ui::ShowHelpPage(1003);
  kw::ui::TFStart splash;
  // Cleared so that closing this window, which lives on the stack, does not delete it.
  splash.setAttribute(Qt::WA_DeleteOnClose, false);
  splash.show();
  splash.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
  QTest::keyClick(&splash, Qt::Key_F1);
  EXPECT_EQ(viewer()->currentContext(), 1001);
}

// F1 in a modal dialog opens its page, and the viewer can be used while the dialog stays open.
TEST_F(HelpTest, ViewerStaysUsableBesideAModalDialog) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("FOptionen"));
  // Application modality blocks input to other windows, which is what the click on the viewer
  // below has to get past.
  dialog.setWindowModality(Qt::ApplicationModal);
  // Gives the plain dialog the F1 handling. Its objectName FOptionen maps to page 1011.
  kw::ui::InstallHelpKey(&dialog);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_F1);
  HelpViewer* v = viewer();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->currentContext(), 1011);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
  // A click as the window system delivers it, which honours modality.
  QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {}, v->BInhalt->mapTo(v, v->BInhalt->rect().center()));
  EXPECT_EQ(v->currentContext(), 1001);
  // The dialog stays open while the viewer is used.
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(HelpTest, ContentsCommandAndHelpKeyInOtherWindows) {
  // These windows map to different pages, yet the contents command opens 1001 in every one of
  // them.
  for (const char* name : {"FQlinks", "FSysTool", "FKal", "FEingabe"}) {
    SCOPED_TRACE(name);
    QMainWindow window;
    window.setObjectName(QString::fromLatin1(name));
    NavigationTable table;
    // With this flag the menu gets the help search entry, whose text is checked next.
    table.helpSearchEntry = true;
    Navigation navigation(&window, table, commands());
    ASSERT_EQ(navigation.menuAction(Command::HelpSearch)->text(), QStringLiteral("In Hilfe &suchen..."));
    navigation.menuAction(Command::HelpContents)->trigger();
    EXPECT_EQ(viewer()->currentContext(), 1001);
  }
  // F1 opens the page also where the help button is hidden.
  {
    QMainWindow window;
    window.setObjectName(QStringLiteral("FStatistik1"));
    NavigationTable table;
    table.toolBar = {{Command::WindowHelp, "BitBtn2", "Hilfe"}};
    // The help command is on the tool bar but hidden, and F1 must still open the page: FStatistik1
    // gives 1011.
    table.hidden = {Command::WindowHelp};
    Navigation navigation(&window, table, commands());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(viewer()->currentContext(), 1011);
  }
  // A table may name its page itself.
  QMainWindow window;
  window.setObjectName(QStringLiteral("FAuswertung"));
  NavigationTable table;
  // A page named in the table wins over the name mapping: FAuswertung alone would give 1002, but
  // 1008 opens.
  table.helpContext = 1008;
  Navigation navigation(&window, table, commands());
  navigation.run(Command::WindowHelp);
  EXPECT_EQ(viewer()->currentContext(), 1008);
}

TEST_F(HelpTest, MissingHelpFileIsReportedAndNothingBreaks) {
  // A folder under the test home that holds no help files.
  HelpViewer::setSourceFolder(QString::fromStdString(home.path() + "ohne-hilfe"));
  TFAuswertung w(context());
  w.findChild<QAction*>(QStringLiteral("BitBtn2"))->trigger();
  HelpViewer* v = viewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  // Missing help is reported as unavailable, with the file named in the message and in the
  // browser, and context 0.
  EXPECT_FALSE(v->helpAvailable());
  EXPECT_TRUE(v->message().contains(QStringLiteral("\"Kugelwerk.qch\" wurde nicht gefunden")))
      << v->message().toStdString();
  EXPECT_TRUE(v->Browser->toPlainText().contains(QStringLiteral("nicht gefunden")));
  EXPECT_EQ(v->currentContext(), 0);

  // Every help command still answers, the search included.
  w.findChild<QAction*>(QStringLiteral("MenuHelpContents"))->trigger();
  w.findChild<QAction*>(QStringLiteral("MenuHelpSearch"))->trigger();
  // Even with no help, the search must emit its finished signal (otherwise searchFor's wait
  // fails), give no hits and still fill the hit label.
  EXPECT_TRUE(searchFor(v, QStringLiteral("Quoten")).isEmpty());
  EXPECT_FALSE(v->LTreffer->text().isEmpty());
  EXPECT_TRUE(v->message().contains(QStringLiteral("nicht gefunden")));
  // The commands keep using the same viewer instead of creating another.
  EXPECT_EQ(viewer(), v);
}

// The viewer works on a copy of the help in the data folder; a damaged copy must not break the
// help for good, and a damaged installed file must only give a message.
TEST_F(HelpTest, DamagedHelpFilesAreRepairedOrReported) {
  // built holds the installed help; work is the copy in the data folder that the viewer works on.
  const QString built = QCoreApplication::applicationDirPath();
  const QString work = QString::fromStdString(dataDir()) + QStringLiteral("Hilfe/");
  struct Case {
    const char* file;
    QByteArray content;
  };
  // Three kinds of damage to the working copy: junk in the pages file, junk in the collection
  // file, and an empty collection file.
  const Case cases[] = {
      {"Kugelwerk.qch", QByteArray("kaputt")},
      {"Kugelwerk.qhc", QByteArray("kaputt")},
      {"Kugelwerk.qhc", QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.content.toStdString());
    HelpViewer::setSourceFolder(built);
    kw::ui::ShowHelpPage(1003);
    ASSERT_EQ(viewer()->currentContext(), 1003);
    HelpViewer::setSourceFolder(built);  // as after a restart
    // The copy is overwritten after the viewer has used it. The next page request must then
    // recover, which shows as an empty message and the page reached.
    QFile damaged(work + QString::fromLatin1(c.file));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(c.content);
    damaged.close();
    kw::ui::ShowHelpPage(1002);
    EXPECT_TRUE(viewer()->message().isEmpty()) << viewer()->message().toStdString();
    EXPECT_EQ(viewer()->currentContext(), 1002);
  }

  // A damaged file in the program folder cannot be repaired: the viewer says so.
  const QString source = QString::fromStdString(home.path() + "programm/");
  ASSERT_TRUE(QDir().mkpath(source));
  ASSERT_TRUE(QFile::copy(built + QStringLiteral("/Kugelwerk.qhc"), source + QStringLiteral("Kugelwerk.qhc")));
  QFile pages(source + QStringLiteral("Kugelwerk.qch"));
  ASSERT_TRUE(pages.open(QIODevice::WriteOnly));
  pages.write("kaputt");
  pages.close();
  HelpViewer::setSourceFolder(source);
  kw::ui::ShowHelpPage(1002);
  ASSERT_NE(viewer(), nullptr);
  EXPECT_FALSE(viewer()->helpAvailable());
  // The message calls the help damaged, not missing.
  EXPECT_TRUE(viewer()->message().contains(QString::fromUtf8("beschädigt"))) << viewer()->message().toStdString();
}

}  // namespace
}  // namespace kwtest
