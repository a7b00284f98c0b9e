// Start-up: splash first, then the data folder and the windows, then "Weiter" lets the user in.
#include <QApplication>
#include <exception>

#include "core/file_io.h"
#include "core/folder_lock.h"
#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"
#include "ui/common/data_store.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/window_catalogue.h"

// The splash is shown and painted, and pending events are handled before the data folder is
// prepared, so it is visible during the slow start-up steps.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kugelwerk"));
  kw::ui::UseGermanQtTexts();

  auto* splash = new kw::ui::TFStart;
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  kw::IgnoreFileSizeSignal();
  kw::SetLockOwnerName("Kugelwerk");
  const kw::ui::DataFolder folder = kw::ui::PrepareDataFolder();
  kw::SetLockWaitFromSettings(folder.path);
  // A folder problem is reported, but start-up continues with the path PrepareDataFolder returned.
  if (folder.problem) kw::ui::MessageBox::showError(splash, *folder.problem);
  kw::ui::DataStore store(folder.path);
  kw::ui::WindowCatalogue catalogue(store);
  try {
    // Appears only through the splash's cross-fade.
    catalogue.createWindows();
  } catch (const std::exception& e) {
    // On failure the splash is told that initialisation ended without a main window before the
    // error is shown. The program then exits with 1 and never enters the event loop.
    splash->setInitialisationDone(nullptr);
    kw::ui::MessageBox::show(splash, kw::ui::MessageBox::Error, QString::fromLocal8Bit(e.what()));
    return 1;
  }
  // Hands the main window to the splash and raises the splash above the windows createWindows
  // made.
  splash->setInitialisationDone(catalogue.mainWindow());
  splash->raise();
  return QApplication::exec();
}
