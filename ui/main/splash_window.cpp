/*
 * Prepares the data folder and runs the start-up splash. PrepareDataFolder creates the folder,
 * then places the shipped history and the demo slip, and keeps the first problem it meets. The
 * splash paints its picture and keeps "Weiter" disabled until setInitialisationDone hands it the
 * main window. Its first close is refused while an animation fades the main window in and the
 * splash out. When the animation ends it closes the splash a second time, and that close is
 * accepted.
 */
#include "ui/main/splash_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

#include "core/demo_slip.h"
#include "core/program.h"
#include "core/shipped_files.h"
#include "platform/paths.h"
#include "ui/common/artwork.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"

namespace kw::ui {

namespace {
// Milliseconds per step of the 255-step cross-fade, shared by every splash. At the default of 5
// the fade lasts 1275 ms; zero or less skips the animation.
int fadePauseMs = 5;
}

DataFolder PrepareDataFolder() {
  const auto dataDir = kw::platform::EnsureDataDirectory();
  DataFolder folder{dataDir.path, std::nullopt};
  // When the folder cannot be made, nothing is placed, but the path is still returned.
  if (!dataDir.error.empty()) {
    folder.problem = IoError(dataDir.error);
    return folder;
  }
  // As an installer would: the real history for a folder without one, and the demo slip.
  const std::string shipped = kw::platform::ShippedFilesDirectory();
  // Both placements run even when the first fails; the history's error wins, and the demo slip's
  // error is kept only when nothing went wrong before it.
  if (auto placed = PlaceShippedHistory(shipped, folder.path); !placed) folder.problem = placed.error();
  if (auto placed = PlaceDemoSlip(shipped, folder.path); !placed && !folder.problem) folder.problem = placed.error();
  return folder;
}

void TFStart::setFadePauseMs(int ms) { fadePauseMs = ms; }

// WA_DeleteOnClose means the accepted second close also destroys the splash and the fade animation
// it owns.
TFStart::TFStart(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FStart"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(ProgramFont());
  setWindowTitle(Q(kProgramTitle) + QLatin1Char(' ') + Q(kProgramVersion));
  setFixedSize(400, 300);
  picture_ = SplashPicture(QSize(400, 300));

  BWeiter = new QPushButton(QStringLiteral("Weiter"), this);
  BWeiter->setObjectName(QStringLiteral("BWeiter"));
  BWeiter->setGeometry(306, 262, 82, 26);
  // Disabled, with a wait cursor, until setInitialisationDone.
  BWeiter->setEnabled(false);
  BWeiter->setCursor(Qt::WaitCursor);
  connect(BWeiter, &QPushButton::clicked, this, &TFStart::BWeiterClick);
  InstallHelpKey(this, kHelpContents);
}

void TFStart::setInitialisationDone(QWidget* mainWindow) {
  mainWindow_ = mainWindow;
  BWeiter->setEnabled(true);
  BWeiter->setCursor(Qt::PointingHandCursor);
}

void TFStart::BWeiterClick() {
  BWeiter->hide();
  BWeiter->setEnabled(false);
  close();
}

void TFStart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

void TFStart::closeEvent(QCloseEvent* event) {
  // The splash stays until the main window has faded in over it, then closes again.
  if (!faded_ && crossFade()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TFStart::crossFade() {
  faded_ = true;
  // mainWindow_ is a QPointer, so it is null both when null was handed over and when the main
  // window has been destroyed since.
  if (!mainWindow_) return false;
  // Shown only now: without a compositing window manager opacity is ignored, and a window
  // shown earlier would stand fully visible behind the splash.
  mainWindow_->setWindowOpacity(0.0);
  mainWindow_->show();
  if (fadePauseMs <= 0) {
    mainWindow_->setWindowOpacity(1.0);
    return false;
  }
  auto* fade = new QVariantAnimation(this);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  // For example, 5 ms per step gives 255 × 5 = 1275 ms from opacity 0 to 1.
  fade->setDuration(255 * fadePauseMs);
  connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const double v = value.toDouble();
    if (mainWindow_) mainWindow_->setWindowOpacity(v);
    // The splash fades out in step, so the two opacities always add up to 1.
    setWindowOpacity(1.0 - v);
  });
  connect(fade, &QVariantAnimation::finished, this, &QWidget::close);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
  return true;
}

}  // namespace kw::ui
