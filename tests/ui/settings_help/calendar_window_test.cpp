/*
 * Checks the calendar window: its caption, close button text, minimum calendar size and a start on
 * today's date. It checks that the main window's tool bar action and its menu entry both reach a
 * single calendar window. Closing that window only hides it, and the menu entry brings it back
 * un-minimized with its chosen date kept. Building the program's window catalogue alone creates
 * the calendar, hidden.
 */
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>

#include "ui/main/main_window.h"
#include "ui/settings_help/calendar_window.h"
#include "ui/common/navigation.h"
#include "ui/ui_fixture.h"

namespace kwtest {
namespace {

class KalTest : public UiTest {
 protected:
  // Counts top-level widgets whose objectName is FKal, so a command that made a second calendar
  // instead of reusing the first shows as a count above one.
  static int Count() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("FKal")) ++n;
    return n;
  }
};

TEST_F(KalTest, OpensOnTodayWithItsCaption) {
  kw::ui::TFKal w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kugelwerk 1.7.1.1 - Kalender"));
  EXPECT_EQ(w.MC1->selectedDate(), QDate::currentDate());
  EXPECT_EQ(w.BitBtn8->text(), QStringLiteral("Sch&ließen"));
  EXPECT_GE(w.MC1->minimumWidth(), 614);
  EXPECT_GE(w.MC1->minimumHeight(), 396);
}

TEST_F(KalTest, ToolBarAndMenuFindTheOneCalendarAndShowItAsTheUserLeftIt) {
  kw::ui::TFAuswertung& main = *catalogue().mainWindow();
  auto* tool = main.findChild<QAction*>(QStringLiteral("BKalender"));
  auto* menu = main.findChild<QAction*>(QStringLiteral("MenuCalendar"));
  ASSERT_TRUE(tool && menu && tool->isEnabled());
  tool->trigger();
  ASSERT_EQ(Count(), 1);
  auto* calendar = qobject_cast<kw::ui::TFKal*>(TopLevel("FKal"));
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isVisible());

  // A date chosen before closing must still be selected after the window is shown again at the
  // end.
  calendar->MC1->setSelectedDate(QDate(2024, 3, 19));
  calendar->BitBtn8->click();
  EXPECT_FALSE(calendar->isVisible());
  EXPECT_EQ(TopLevel("FKal"), calendar);  // closing only hides

  calendar->show();
  // Minimized before the menu command, so the checks below show that the command restores the
  // window and does not merely show it.
  calendar->showMinimized();
  ASSERT_TRUE(calendar->isMinimized());
  menu->trigger();
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_FALSE(calendar->isMinimized());
  EXPECT_EQ(calendar->MC1->selectedDate(), QDate(2024, 3, 19));
}

TEST_F(KalTest, StartUpCreatesTheCalendarHidden) {
  // Only building the catalogue, with no command run, must already create the calendar.
  catalogue();
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(TopLevel("FKal")->isVisible());
  EXPECT_NE(TopLevel("FOptionen"), nullptr);
}

}  // namespace
}  // namespace kwtest
