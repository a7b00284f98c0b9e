// Opens each window offscreen on the real history and saves it as a PNG, to look at after a
// change. Every picture in docs/screenshots comes from here.
// Usage: kw_screenshots [output folder] [folder with draws.csv and quotas.csv]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/file_io.h"
#include "core/program.h"
#include "tools/screenshots/shots.h"
#include "ui/main/main_window.h"
#include "ui/quotas_update/quota_window.h"
#include "ui/main/splash_window.h"
#include "ui/analysis/statistics_window.h"
#include "ui/analysis/tip_row_analysis_window.h"
#include "ui/quotas_update/update_window.h"
#include "ui/common/data_store.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/window_catalogue.h"

namespace {

// Maps a shot name to its function. Registrar constructors in the other shot files fill it during
// static initialisation, which is why it is a function-local static that exists on first use.
// emplace keeps the first entry for a name, so a later duplicate is dropped. As a std::map, it
// runs the shots in name order.
std::map<std::string, std::function<bool(const QString&)>>& Registry() {
  static std::map<std::string, std::function<bool(const QString&)>> registry;
  return registry;
}

// Stays null through the empty-history pictures. main fills it once the folder has been emptied
// and resets it before returning.
std::unique_ptr<kw::ui::DataStore>& TheStore() {
  static std::unique_ptr<kw::ui::DataStore> store;
  return store;
}

// Filled lazily by Catalogue(). It is reset before the store it refers to.
std::unique_ptr<kw::ui::WindowCatalogue>& TheCatalogue() {
  static std::unique_ptr<kw::ui::WindowCatalogue> catalogue;
  return catalogue;
}

// The real history and prize amounts, imported as a user would.
bool ImportHistory(const QString& folder) {
  // Imports draws.csv and quotas.csv from the given folder through the store, so TheStore() must
  // already be set. On failure it prints the import's own message.
  const auto imported = TheStore()->importResults(
      {QString(folder + QStringLiteral("/draws.csv")).toStdString(), QString(folder + QStringLiteral("/quotas.csv")).toStdString()});
  if (!imported) std::fprintf(stderr, "%s\n", imported.error().message.c_str());
  return imported.ok();
}

}  // namespace

namespace kw::shots {

// Dereferences without a check, so it is valid only between the store's creation in main and its
// reset.
kw::ui::DataStore& Store() { return *TheStore(); }

// Built on the first call from Store(), so no shot may call this before main has created the
// store. All shot functions share one set of windows, so state left by one shot carries into the
// later ones.
kw::ui::WindowCatalogue& Catalogue() {
  if (!TheCatalogue()) {
    TheCatalogue() = std::make_unique<kw::ui::WindowCatalogue>(Store());
    TheCatalogue()->createWindows();
  }
  return *TheCatalogue();
}

// Showing the window and processing events lets layout and painting happen before the grab. A
// "saved"/"FAILED" line with the size is printed, and the result is whether the PNG was written.
bool Save(QWidget& window, const QString& path) {
  window.show();
  QApplication::processEvents();
  const bool ok = window.grab().save(path);
  std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(path), window.width(), window.height());
  return ok;
}

// Runs at static initialisation of each shot file, before main, adding that file's function to the
// registry.
Registrar::Registrar(const char* name, std::function<bool(const QString& outDir)> run) {
  Registry().emplace(name, std::move(run));
}

}  // namespace kw::shots

using kw::shots::Save;

int main(int argc, char* argv[]) {
  // Only falls back to the offscreen platform when the caller has not chosen one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The temporary directory lives until main returns. XDG_DATA_HOME is set before QApplication
  // exists.
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  kw::ui::UseGermanQtTexts();
  const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  const QString history = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KW_HISTORY_DIR);
  QDir().mkpath(outDir);
  // In test mode, messages are collected; they are printed after all shots.
  kw::ui::MessageBox::setTestMode(true);
  bool ok = true;

  {
    kw::ui::TFStart splash;
    // The splash lives on the stack, so delete-on-close must be off or a close would delete it a
    // second time.
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.setInitialisationDone(nullptr);
    ok &= Save(splash, outDir + QStringLiteral("/start.png"));
  }
  // A folder problem ends the run with exit code 1 before any store is built.
  const kw::ui::DataFolder folder = kw::ui::PrepareDataFolder();
  if (folder.problem) {
    std::fprintf(stderr, "%s\n", folder.problem->message.c_str());
    return 1;
  }
  // The start put the shipped history in; the first picture shows the design without any.
  std::remove((folder.path + kw::kDrawsFileName).c_str());
  std::remove((folder.path + kw::kQuotasFileName).c_str());
  {
    // No history yet.
    kw::ui::DataStore empty(folder.path);
    // The empty store and its catalogue are destroyed at the end of this block, before the real
    // store is opened on the same folder.
    kw::ui::WindowCatalogue catalogue(empty);
    catalogue.createWindows();
    ok &= Save(*catalogue.mainWindow(), outDir + QStringLiteral("/auswertung-leer.png"));
    // Zeros everywhere, and every draw day since 2004 with the standard amounts.
    ok &= Save(*catalogue.statistics(), outDir + QStringLiteral("/statistik-leer.png"));
    ok &= Save(*catalogue.quotaWindow(), outDir + QStringLiteral("/quoten-leer.png"));
    ok &= Save(*catalogue.tipAnalysis(), outDir + QStringLiteral("/tippreihen-analyse-leer.png"));
    ok &= Save(*catalogue.updateWindow(), outDir + QStringLiteral("/update-leer.png"));
  }
  TheStore() = std::make_unique<kw::ui::DataStore>(folder.path);
  if (!ImportHistory(history)) {
    std::fprintf(stderr, "cannot import the history of %s\n", qPrintable(history));
    return 1;
  }
  // ok &= always calls run, so one failed shot does not skip the ones after it.
  for (const auto& [name, run] : Registry()) ok &= run(outDir);
  for (const auto& shown : kw::ui::MessageBox::shown())
    std::printf("message: %s\n", qPrintable(kw::ui::MessageBox::displayText(shown.text)));
  // The catalogue was built from a reference to the store, so it is released first.
  TheCatalogue().reset();
  TheStore().reset();
  return ok ? 0 : 1;
}
