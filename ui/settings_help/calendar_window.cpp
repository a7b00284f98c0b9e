/*
 * Builds the calendar window: a German-locale month calendar with weeks starting on Monday and
 * today's date selected, above a bar with a right-aligned close button.
 */
#include "ui/settings_help/calendar_window.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"

namespace kw::ui {

namespace {
}

// There is no delete-on-close attribute, so closing only hides the window and the selected date is
// still there when it is shown again.
TFKal::TFKal(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FKal"));
  setFont(ProgramFont());
  setWindowTitle(Q(WindowCaption("- Kalender")));

  MC1 = new QCalendarWidget(this);
  MC1->setObjectName(QStringLiteral("MC1"));
  MC1->setLocale(QLocale(QLocale::German, QLocale::Germany));
  MC1->setFirstDayOfWeek(Qt::Monday);
  MC1->setGridVisible(true);
  MC1->setMinimumSize(614, 396);
  MC1->setSelectedDate(QDate::currentDate());

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("PUnten"));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(8, 6, 8, 6);
  BitBtn8 = new QPushButton(QStringLiteral("Sch&ließen"), bar);
  BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
  BitBtn8->setMinimumSize(90, 27);
  barLayout->addStretch();
  barLayout->addWidget(BitBtn8);
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The calendar takes all extra height; adjustSize then fits the window to the calendar's minimum
  // of 614 by 396 plus the bar.
  layout->addWidget(MC1, 1);
  layout->addWidget(bar);

  InstallHelpKey(this);
  adjustSize();
}

}  // namespace kw::ui
