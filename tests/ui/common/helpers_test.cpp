// Message boxes, dialogs, hyphenated captions, the INI stop-gap and grid cell painting.
#include <QImage>
#include <QPainter>

#include "core/program.h"
#include "support/temp_dir.h"
#include "ui/common/file_dialog.h"
#include "ui/common/grid_cell.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/ui_fixture.h"

using kw::ui::FileDialog;
using kw::ui::MessageBox;

namespace kwtest {
namespace {

class HelpersTest : public UiTest {};

TEST_F(HelpersTest, MessageTextsBreakAtCarriageReturns) {
  // A lone carriage return becomes one line feed, so "\r\r" makes an empty line between the
  // sentences.
  EXPECT_EQ(MessageBox::displayText(QStringLiteral("Eins.\r\rIch breche ab.")), QStringLiteral("Eins.\n\nIch breche ab."));
  // A CRLF pair becomes a single line feed, not two.
  EXPECT_EQ(MessageBox::displayText(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
}

// setNextAnswer queues answers that are used first in, first out. Once the queue is empty, YesNo
// boxes get No, YesNoCancel boxes get Cancel and plain information boxes get Ok.
TEST_F(HelpersTest, PresetAnswersAreUsedInOrderThenTheSafeOne) {
  MessageBox::setNextAnswer(MessageBox::Yes);
  MessageBox::setNextAnswer(MessageBox::No);
  EXPECT_EQ(MessageBox::show(nullptr, MessageBox::Confirmation, std::string("Frage 1"), MessageBox::YesNo),
            MessageBox::Yes);
  EXPECT_EQ(MessageBox::show(nullptr, MessageBox::Confirmation, std::string("Frage 2"), MessageBox::YesNoCancel),
            MessageBox::No);
  // Nothing preset: never a Yes by accident.
  EXPECT_EQ(MessageBox::show(nullptr, MessageBox::Warning, std::string("Frage 3"), MessageBox::YesNo), MessageBox::No);
  EXPECT_EQ(MessageBox::show(nullptr, MessageBox::Warning, std::string("Frage 4"), MessageBox::YesNoCancel),
            MessageBox::Cancel);
  EXPECT_EQ(MessageBox::show(nullptr, MessageBox::Information, std::string("Info")), MessageBox::AnswerOk);
  // shown() records every box, answered by a preset answer or not, so all five calls appear.
  ASSERT_EQ(MessageBox::shown().size(), 5u);
  EXPECT_EQ(MessageBox::shown()[1].buttons, MessageBox::YesNoCancel);
  EXPECT_EQ(MessageBox::lastText(), QStringLiteral("Info"));
}

TEST_F(HelpersTest, FileDialogPresetsAndFilters) {
  // qtFilter turns "description|pattern" pairs into Qt's "description (pattern)" form.
  EXPECT_EQ(FileDialog::qtFilter(QString::fromUtf8(kw::kSlipFilter)), QStringLiteral("EM-Schein-Datei (*.emt)"));
  // Several pairs are joined with ";;", and the semicolons between patterns become spaces.
  EXPECT_EQ(FileDialog::qtFilter(QStringLiteral("Text|*.txt|Tabellen|*.xls;*.xlsx")),
            QStringLiteral("Text (*.txt);;Tabellen (*.xls *.xlsx)"));
  FileDialog::setNextPath(QStringLiteral("/x/Samstag"));
  // Presets are also queued. An empty path makes the next dialog behave as if it were cancelled,
  // which is why openFile returns an empty string.
  FileDialog::setNextPath(QString());
  // saveFile appends the default extension when the chosen path has none.
  EXPECT_EQ(FileDialog::saveFile(nullptr, {}, {}, {}, QStringLiteral("emt")), QStringLiteral("/x/Samstag.emt"));
  EXPECT_TRUE(FileDialog::openFile(nullptr, {}, {}, {}).isEmpty());
  FileDialog::setNextPath(QStringLiteral("/x/Killer"));
  // A leading dot in the given extension is not doubled.
  EXPECT_EQ(FileDialog::saveFile(nullptr, {}, {}, {}, QStringLiteral(".emmk")), QStringLiteral("/x/Killer.emmk"));
}

TEST_F(HelpersTest, HyphenatedCaptionsBreakWhereTheyWereHyphenated) {
  using kw::ui::BreakAtHyphens;
  // A hyphen followed by a space is where a word was split, so the space becomes a line break.
  EXPECT_EQ(BreakAtHyphens(QStringLiteral("Sämtliche Dateien zu- sammen auswerten")),
            QStringLiteral("Sämtliche Dateien zu-\nsammen auswerten"));
  // A hyphen inside a word stays as it is.
  EXPECT_EQ(BreakAtHyphens(QStringLiteral("einen Demo-Schein.")), QStringLiteral("einen Demo-Schein."));
  // A hyphen with spaces on both sides also stays as it is.
  EXPECT_EQ(BreakAtHyphens(QStringLiteral("Reihen - ohne Sterne")), QStringLiteral("Reihen - ohne Sterne"));
}

// Column of the first and last inked pixel and the first inked row inside the cell.
struct Ink {
  // left and top start huge and right starts at -1, so the first inked pixel sets all three. A
  // blank image keeps these values, which leaves left greater than right.
  int left = 1 << 20, right = -1, top = 1 << 20;
};
// Every pixel that differs from the background counts as ink. The scan visits each pixel, row by
// row.
Ink InkOf(const QImage& image, QColor background) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != background) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
      }
  return ink;
}

TEST_F(HelpersTest, CellTextKeepsItsOffsets) {
  // An 80×16 cell is placed inside a 100×30 red image, so any paint outside the cell would show
  // against the red.
  const QRect cell(10, 5, 80, 16);
  for (auto align : {kw::ui::CellAlign::Left, kw::ui::CellAlign::Centre, kw::ui::CellAlign::Right}) {
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
      QPainter p(&image);
      kw::ui::CellStyle style{Qt::white, Qt::black, kw::ui::ProgramFont(), align};
      kw::ui::DrawCellText(p, cell, QStringLiteral("4,36 €"), style);
    }
    // Opaque cell, nothing outside it.
    EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(Qt::white));
    // The first pixel to the right of the cell must still be red.
    EXPECT_EQ(image.pixelColor(cell.right() + 1, cell.top()), QColor(Qt::red));
    QImage inside = image.copy(cell);
    // Coordinates are measured inside the copied cell, so 0 is the cell's own left or top edge.
    const Ink ink = InkOf(inside, Qt::white);
    EXPECT_GE(ink.top, 2);
    if (align == kw::ui::CellAlign::Left) {
      // Left alignment keeps a 2 to 4 pixel gap before the text.
      EXPECT_GE(ink.left, 2);
      EXPECT_LE(ink.left, 4);
    } else if (align == kw::ui::CellAlign::Right) {
      // For a width of 80, the last inked column must lie in 73..76. That leaves 3 to 6 pixels
      // free at the right.
      EXPECT_LE(ink.right, cell.width() - 1 - 3);
      EXPECT_GE(ink.right, cell.width() - 7);
    } else {
      // Centring is checked by the ink's midpoint. With left 20 and right 60 the sum is 80, which
      // matches the cell width within 4.
      EXPECT_LE(std::abs((ink.left + ink.right) - cell.width()), 4);
    }
  }
}

}  // namespace
}  // namespace kwtest
