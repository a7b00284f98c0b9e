/*
 * Sets German formats and loads Qt's German translation, builds the program's fonts from the
 * application font, and turns a hyphen and space after a letter into a hyphen and line break.
 */
#include "ui/common/look.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QApplication>

namespace kw::ui {

bool UseGermanQtTexts() {
  // The default locale is German even when the translation fails to load.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Parented to the application so it lives while installed; a failed load deletes it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QFont ProgramFont() {
  QFont font = QApplication::font();
  // Every property set explicitly, so a bold group box title does not leak into its children.
  font.setFamily(font.family());
  font.setPointSize(8);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

QFont BoldFont(int pointSize) {
  QFont font = ProgramFont();
  font.setPointSize(pointSize);
  font.setBold(true);
  return font;
}

QString BreakAtHyphens(const QString& text) {
  QString out = text;
  // "verschwin- det" becomes "verschwin-\ndet"; " - " is left alone because a space, not a letter,
  // precedes the hyphen.
  for (qsizetype i = 1; i + 1 < out.size(); ++i)
    if (out[i] == QLatin1Char('-') && out[i + 1] == QLatin1Char(' ') && out[i - 1].isLetter())
      out[i + 1] = QLatin1Char('\n');
  return out;
}

}  // namespace kw::ui
