/*
 * Routes every page set-up request through ask(), which calls the test hook when one is set and
 * opens a QPageSetupDialog otherwise. Test mode installs a hook that takes one entry from the
 * setNextPdf queue per ask().
 */
#include "ui/common/printer_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <deque>
#include <utility>

namespace kw::ui {

namespace {
PrinterSetup::Hook& TestHook() {
  static PrinterSetup::Hook hook;
  return hook;
}
std::deque<std::pair<QString, QPageLayout::Orientation>>& PresetPdfs() {
  static std::deque<std::pair<QString, QPageLayout::Orientation>> next;
  return next;
}
}  // namespace

void PrinterSetup::setTestHook(Hook hook) { TestHook() = std::move(hook); }

// The queue is cleared whether test mode is turned on or off, so presets never carry over. Turning
// it off also drops any custom hook.
void PrinterSetup::setTestMode(bool on) {
  PresetPdfs().clear();
  if (!on) {
    setTestHook({});
    return;
  }
  setTestHook([](QWidget*, QPrinter& printer) {
    auto& next = PresetPdfs();
    if (next.empty()) return false;
    const auto [path, orientation] = next.front();
    next.pop_front();
    // An empty path still uses up its entry and cancels this ask().
    if (path.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(orientation);
    return true;
  });
}

void PrinterSetup::setNextPdf(const QString& path, QPageLayout::Orientation orientation) {
  PresetPdfs().emplace_back(path, orientation);
}

bool PrinterSetup::ask(QWidget* parent, QPrinter& printer) {
  // The hook's answer counts as the dialog's result.
  if (TestHook()) return TestHook()(parent, printer);
  QPageSetupDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PSD1"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kw::ui
