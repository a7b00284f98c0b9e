/*
 * Builds the about window as a fixed-size top-level widget whose labels, contact panel and buttons
 * sit at absolute coordinates over a background that paintEvent draws. The mail line has no click
 * signal of its own, so the window filters that label's mouse events and turns a left-button
 * release into an attempt to open a new mail message. If that fails, a message box shows the
 * address instead. The window deletes itself when closed, and closeEvent clears its object name at
 * once.
 */
#include "ui/settings_help/about_box.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/program.h"
#include "platform/shell.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"

namespace kw::ui {

namespace {


// Each contact line is a bold 9-point label parented to the panel; plain-text format keeps
// characters such as '<' from being read as markup.
QLabel* ContactLine(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(BoldFont(9));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The subject is the program title, appended as it stands after the address.
QString TFInfo::MailLink() {
  return QStringLiteral("mailto:") + QString::fromLatin1(kMakerMailAddress) + QStringLiteral("?subject=") +
         QString::fromUtf8(kProgramTitle);
}

TFInfo::TFInfo(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FInfo"));
  // With this attribute every close destroys the window, so each opening builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(ProgramFont());
  setWindowTitle(QStringLiteral("- Programm-Info"));
  // The size is fixed because all children sit at absolute geometries that fit the 400 by 300
  // painted area.
  setFixedSize(400, 300);

  LTitle = new QLabel(QString::fromUtf8(kProgramTitle), this);
  LTitle->setObjectName(QStringLiteral("LTitle"));
  LTitle->setFont(BoldFont(20));
  LTitle->setStyleSheet(QStringLiteral("color: #FFE9A8;"));
  LTitle->setGeometry(24, 18, 300, 40);

  LVersion = new QLabel(QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion), this);
  LVersion->setObjectName(QStringLiteral("LVersion"));
  LVersion->setFont(BoldFont(9));
  LVersion->setStyleSheet(QStringLiteral("color: white;"));
  LVersion->setGeometry(26, 58, 300, 20);

  PKontakt = new QFrame(this);
  PKontakt->setObjectName(QStringLiteral("PKontakt"));
  // The id selector limits the rounded, almost opaque white background (alpha 225 of 255) to the
  // panel itself, so the child labels do not each get one.
  PKontakt->setStyleSheet(QStringLiteral("#PKontakt { background: rgba(255, 255, 255, 225); border-radius: 6px; }"));
  PKontakt->setGeometry(24, 96, 352, 150);
  auto* lines = new QVBoxLayout(PKontakt);
  lines->setContentsMargins(14, 10, 14, 10);
  lines->setSpacing(2);
  LName = ContactLine(PKontakt, "LName", QStringLiteral("Das Kugelwerk-Team"));
  LStrasse = ContactLine(PKontakt, "LStrasse", QStringLiteral("Fragen, Wünsche, Fehlerberichte:"));
  LPLZOrt = ContactLine(PKontakt, "LPLZOrt", QStringLiteral("Wir antworten per E-Mail."));
  LTelefon = ContactLine(PKontakt, "LTelefon", QStringLiteral("Telefon: keine Hotline"));
  LFax = ContactLine(PKontakt, "LFax", QStringLiteral("Fax: –"));
  LMail = ContactLine(PKontakt, "LMail", QStringLiteral("E-Mail: ") + QString::fromLatin1(kMakerMailAddress));
  QFont mailFont = LMail->font();
  mailFont.setUnderline(true);
  LMail->setFont(mailFont);
  LMail->setStyleSheet(QStringLiteral("color: blue;"));
  LMail->setCursor(Qt::PointingHandCursor);
  LMail->setToolTip(QStringLiteral("Eine E-Mail schreiben"));
  // The window receives the label's mouse events in eventFilter; the cursor, underline and blue
  // colour only make the label look like a link.
  LMail->installEventFilter(this);
  for (QLabel* label : {LName, LStrasse, LPLZOrt, LTelefon, LFax, LMail}) lines->addWidget(label);
  lines->addStretch();

  BitBtn8 = new QPushButton(QStringLiteral("Sch&ließen"), this);
  BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
  BitBtn8->setGeometry(286, 260, 90, 27);
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);

  BClose = new QToolButton(this);
  BClose->setObjectName(QStringLiteral("BClose"));
  BClose->setText(QStringLiteral("✕"));
  BClose->setToolTip(QStringLiteral("Schließen"));
  BClose->setAutoRaise(true);
  BClose->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: none; }"
                                       "QToolButton:hover { background: #C0392B; }"));
  // At 24 pixels wide from x 372, the button ends exactly at the right edge of the 400-pixel
  // window.
  BClose->setGeometry(372, 4, 24, 22);
  connect(BClose, &QToolButton::clicked, this, &QWidget::close);

  // With context 0, F1 looks the page up by the object name at each press, so "FInfo" gets page
  // 1011.
  InstallHelpKey(this);
}

bool TFInfo::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the mail line is consumed; presses, other buttons and events of
  // other objects go on to the base filter.
  if (watched == LMail && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    LMailClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFInfo::LMailClick() {
  // When the system cannot open the mailto link, the message box shows the address so the user can
  // write to it by hand.
  if (!kw::platform::OpenUrl(MailLink().toStdString()))
    MessageBox::show(this, MessageBox::Information,
                     QStringLiteral("Das E-Mail-Programm konnte nicht gestartet werden.\r\rSchreiben Sie bitte an ") +
                         QString::fromLatin1(kMakerMailAddress) + QLatin1Char('.'));
}

void TFInfo::closeEvent(QCloseEvent* event) {
  // Gone for the form-exists test at once, not only when the deferred deletion runs.
  setObjectName(QString());
  event->accept();
}

void TFInfo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(18, 32, 84));
  sky.setColorAt(1, QColor(46, 86, 160));
  p.fillRect(rect(), sky);
  // A few drawn balls in the top right corner.
  const struct {
    double x, y, r;
    QColor colour;
  } balls[] = {{330, 52, 26, QColor(230, 180, 40)}, {282, 40, 16, QColor(220, 90, 60)}, {360, 84, 12, QColor(90, 170, 90)}};
  for (const auto& b : balls) {
    // The gradient's centre is moved up and left of the ball's centre to give a highlight; for the
    // first ball, r 26 gives the centre (320.9, 41.6) and a radius of 33.8.
    QRadialGradient g(QPointF(b.x - b.r * 0.35, b.y - b.r * 0.4), b.r * 1.3);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.25, b.colour.lighter(130));
    g.setColorAt(1, b.colour.darker(160));
    // No pen, so the balls are drawn without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(b.x, b.y), b.r, b.r);
  }
}

}  // namespace kw::ui
