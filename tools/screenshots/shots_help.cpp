// The help viewer on the main window's page and on its search page with results.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QListWidget>
#include <QtHelp/QHelpContentWidget>
#include <functional>

#include "tools/screenshots/shots.h"
#include "ui/settings_help/help_viewer.h"
#include "ui/settings_help/help.h"

namespace {

// The contents list and the search run in threads of the help engine.
void SettleUntil(const std::function<bool()>& done) {
  // Gives up silently after 30 seconds. Callers find out by checking their own state afterwards.
  QDeadlineTimer deadline(30000);
  while (!done() && !deadline.hasExpired()) {
    // Each pass handles events for at most 50 ms and then sleeps 10 ms, so the wait neither blocks
    // nor spins.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
}

}  // namespace

KW_SCREENSHOTS("help") {
  using kw::ui::HelpViewer;
  // Reset to an empty folder at the end, so later code does not inherit this source folder.
  HelpViewer::setSourceFolder(QCoreApplication::applicationDirPath());
  kw::ui::ShowHelpPage(1002);
  HelpViewer* viewer = HelpViewer::existing();
  // Without an existing viewer, nothing can be grabbed, so the shot fails.
  if (!viewer) return false;
  viewer->resize(1000, 700);
  auto* contents = qobject_cast<QHelpContentWidget*>(viewer->contentsList);
  // If the cast fails, contents is null and the wait runs to its deadline. The picture is still
  // saved afterwards.
  SettleUntil([contents] { return contents && contents->model() && contents->model()->rowCount() > 0; });
  QCoreApplication::processEvents();
  bool ok = kw::shots::Save(*viewer, outDir + QStringLiteral("/hilfe-zentrale.png"));

  bool searched = false;
  // Connected before search() starts, so a quickly finished search cannot be missed.
  QObject::connect(viewer, &HelpViewer::searchFinished, viewer, [&searched] { searched = true; });
  viewer->search(QStringLiteral("Quoten"));
  SettleUntil([&searched] { return searched; });
  if (viewer->LBErgebnis->count() > 0) {
    viewer->LBErgebnis->setCurrentRow(0);
    // Emitting itemClicked opens the first result as a user's click would.
    emit viewer->LBErgebnis->itemClicked(viewer->LBErgebnis->item(0));
  }
  // If the search never finished, && skips the picture and the shot fails.
  ok &= searched && kw::shots::Save(*viewer, outDir + QStringLiteral("/hilfe-suche.png"));
  HelpViewer::setSourceFolder(QString());
  return ok;
}
