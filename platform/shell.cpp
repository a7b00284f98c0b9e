/*
 * Opens addresses with the desktop and starts a calculator. OpenWebLink accepts only absolute http
 * or https addresses with a host, checked by WebAddress, and hands that same parsed QUrl to the
 * desktop, while OpenUrl takes any text that fromUserInput makes valid. A hook set by
 * SetOpenUrlHook replaces the desktop in both.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kw::platform {

namespace {
std::function<bool(const std::string&)>& UrlHook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

// The desktop gets exactly the address that was checked, never the text parsed again.
QUrl WebAddress(const std::string& url) {
  // Tolerant parsing accepts sloppy input; the scheme and host checks below then decide.
  const QUrl target(QString::fromStdString(url), QUrl::TolerantMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || target.isRelative() || target.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return {};
  return target;
}
}  // namespace

void SetOpenUrlHook(std::function<bool(const std::string& url)> hook) { UrlHook() = std::move(hook); }

bool OpenUrl(const std::string& url) {
  if (UrlHook()) return UrlHook()(url);
  const QUrl target = QUrl::fromUserInput(QString::fromStdString(url));
  if (!target.isValid()) return false;
  return QDesktopServices::openUrl(target);
}

bool IsWebAddress(const std::string& url) { return !WebAddress(url).isEmpty(); }

LinkResult OpenWebLink(const std::string& url) {
  const QUrl target = WebAddress(url);
  if (target.isEmpty()) return LinkResult::Refused;
  const bool opened = UrlHook() ? UrlHook()(url) : QDesktopServices::openUrl(target);
  return opened ? LinkResult::Opened : LinkResult::Failed;
}

std::string RefusedLinkMessage(const std::string& url) {
  // A script in a link can be long; the start shows what it is.
  QString shown = QString::fromStdString(url);
  // Longer text is cut: 500 characters show as the first 300 followed by an ellipsis.
  if (shown.size() > 300) shown = shown.left(300) + QChar(0x2026);
  return "Diese Verknüpfung öffne ich nicht: Es werden nur Internetadressen (http, https) geöffnet.\r\r" +
         shown.toStdString();
}

bool StartCalculator() {
#ifdef Q_OS_WIN
  const char* const candidates[] = {"calc.exe"};
#else
  // Tried in order; the first one found on the search path and started wins.
  const char* const candidates[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"};
#endif
  for (const char* name : candidates) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // Started detached, so the calculator does not depend on this process.
    if (!program.isEmpty() && QProcess::startDetached(program, {})) return true;
  }
  return false;
}

}  // namespace kw::platform
