/*
 * Opens Qt's file dialogs, or in test mode takes the chosen paths from a queue shared by all
 * calls, one queued entry per call. Filters are converted from the program's pipe-separated form
 * to Qt's. saveFile appends the default extension in both modes.
 */
#include "ui/common/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <deque>

namespace kw::ui {

namespace {
struct TestState {
  bool on = false;
  std::deque<QStringList> paths;
};
// One function-local state serves every call in the process.
TestState& Test() {
  static TestState state;
  return state;
}

QStringList NextTestPaths() {
  // An empty queue answers as if the user had cancelled.
  if (Test().paths.empty()) return {};
  QStringList paths = Test().paths.front();
  Test().paths.pop_front();
  return paths;
}

QString NextTestPath() {
  const QStringList paths = NextTestPaths();
  // Single-path calls take the first path of the next entry; any other paths in that entry are
  // dropped.
  return paths.isEmpty() ? QString() : paths.front();
}
}  // namespace

QString FileDialog::qtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts are read in pairs; a trailing part without a partner is ignored. "A|*.a;*.b" gives "A
  // (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QString FileDialog::openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
  if (Test().on) return NextTestPath();
  return QFileDialog::getOpenFileName(parent, title, folder, qtFilter(filter));
}

QStringList FileDialog::openFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
  if (Test().on) return NextTestPaths();
  return QFileDialog::getOpenFileNames(parent, title, folder, qtFilter(filter));
}

QString FileDialog::saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                             const QString& defaultExtension) {
  QString path = Test().on ? NextTestPath() : QFileDialog::getSaveFileName(parent, title, folder, qtFilter(filter));
  QString extension = defaultExtension;
  if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  // Only a name with no suffix gets the extension, so "tip" becomes "tip.emt" while "tip.txt"
  // stays as it is.
  if (!path.isEmpty() && !extension.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + extension;
  return path;
}

void FileDialog::setTestMode(bool on) {
  Test().on = on;
  // Switching the mode also empties the queue, so paths left over from one test never reach the
  // next.
  Test().paths.clear();
}

// An empty path is queued as an empty list, which the next call returns as a cancel.
void FileDialog::setNextPath(const QString& path) { Test().paths.push_back(path.isEmpty() ? QStringList() : QStringList{path}); }

void FileDialog::setNextPaths(const QStringList& paths) { Test().paths.push_back(paths); }

}  // namespace kw::ui
