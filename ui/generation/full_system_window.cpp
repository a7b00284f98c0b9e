/*
 * Runs the full-system builder window: clicks on 50 number buttons and 12 star buttons append
 * comma-separated values to two text fields. One shared routine either only shows the counts of a
 * planned system or builds its rows in a background job. Built rows go into FullSystemRowModel,
 * which keeps them as one string plus line offsets and feeds the read-only list. While a build
 * runs, setBuilding locks the fields and action buttons; the job's end callback unlocks them,
 * replaces or extends the list and fills the counters. Transfer emits the whole list as text, but
 * only when something is connected to rowsTransferred.
 */
#include "ui/generation/full_system_window.h"

#include <QMetaMethod>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/full_system.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"

namespace kw::ui {

namespace {

// Star buttons are numbered on from the 50 tip numbers, so they are named lotS51 to lotS62 while
// showing 1 to 12; the star is the button number minus 50, e.g. lotS53 shows 3.
constexpr int kFirstStarButton = 51;

// Shown by BTransferClick when no slot is connected to rowsTransferred.
const char* const kNoEntryWindowMessage =
    "Das Fenster \"Tippreihen-Eingabe\" ist nicht geöffnet, deshalb kann ich die Tippreihen nicht übertragen. "
    "Öffnen Sie es bitte über \"Tippreihen bilden\" und \"Eingabe\".\r\rIch breche erst einmal ab.";
// Shown by BTransferClick when the list has no rows.
const char* const kNothingToTransferMessage =
    "Es gibt noch keine Tippreihen zu übertragen. Bilden Sie bitte zuerst die Tippreihen."
    "\r\rIch breche erst einmal ab.";

// Read-only counter in a white box, right-aligned and starting at "0"; Run's count display
// overwrites the text.
QLabel* CounterPanel(QWidget* parent, const char* name) {
  auto* panel = new QLabel(QStringLiteral("0"), parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #9A9A9A; padding-right: 3px; }"));
  panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  panel->setFont(BoldFont(8));
  panel->setMinimumWidth(50);
  panel->setFixedHeight(19);
  return panel;
}

// Text field for comma-separated values; Tab leaves the field instead of inserting a tab, which
// the key filter relies on when it lets Tab through.
QPlainTextEdit* NumberField(QWidget* parent, const char* name, int height) {
  auto* field = new QPlainTextEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setFont(BoldFont(9));
  field->setFixedHeight(height);
  field->setTabChangesFocus(true);
  field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return field;
}

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setFixedSize(52, 20);
  return button;
}

// Passes through qlonglong so the 64-bit row counts are printed in full, not narrowed to int.
QString Decimal(std::int64_t v) { return QString::number(static_cast<qlonglong>(v)); }

}  // namespace

// Creates the background job before any control, since building(), waitForBuild() and Run() use
// it; the controls are then laid out top to bottom in one column.
TFSysTool::TFSysTool(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FSysTool"));
  setFont(ProgramFont());
  setWindowTitle(QStringLiteral("Vollsystem-Reihen bilden"));
  job_ = new BackgroundJob(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(3);

  auto* intro = new QLabel(
      QStringLiteral("Aus mindestens fünf Tippzahlen können hier Vollsysteme gebildet werden. Die Anzahl der "
                     "Sternzahlen kann zwischen null und zwölf liegen."),
      this);
  intro->setObjectName(QStringLiteral("LText"));
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* tipsLabel = new QLabel(QStringLiteral("Tippzahlen:"), this);
  tipsLabel->setFont(BoldFont(8));
  layout->addWidget(tipsLabel);
  auto* numberGrid = new QGridLayout;
  numberGrid->setSpacing(2);
  numberGrid->setContentsMargins(0, 0, 0, 0);
  QFont numberFont = ProgramFont();
  numberFont.setPointSize(9);
  // Ten buttons per grid row: number n sits at row (n-1)/10, column (n-1)%10, e.g. 23 at row 2,
  // column 2. A click appends n to M1.
  for (int n = 1; n <= 50; ++n) {
    auto* b = new QPushButton(QString::number(n), this);
    b->setObjectName(QStringLiteral("lotS%1").arg(n));
    b->setFixedSize(21, 21);
    b->setFont(numberFont);
    b->setStyleSheet(QStringLiteral("QPushButton { color: black; padding: 0px; }"));
    b->setFocusPolicy(Qt::NoFocus);
    numberGrid->addWidget(b, (n - 1) / 10, (n - 1) % 10);
    connect(b, &QPushButton::clicked, this, [this, n] { AppendNumber(M1, n); });
  }
  // The empty eleventh column takes the spare width, keeping the buttons packed to the left.
  numberGrid->setColumnStretch(10, 1);
  layout->addLayout(numberGrid);

  auto* tipsRow = new QHBoxLayout;
  M1 = NumberField(this, "M1", 42);
  BitBtn1 = SmallButton(this, "BitBtn1", QStringLiteral("leeren"), QStringLiteral("Tippzahlen löschen"));
  tipsRow->addWidget(M1, 1);
  tipsRow->addWidget(BitBtn1, 0, Qt::AlignTop);
  layout->addLayout(tipsRow);

  auto* starsLabel = new QLabel(QStringLiteral("Sternzahlen:"), this);
  starsLabel->setFont(BoldFont(8));
  layout->addWidget(starsLabel);
  auto* starRow = new QHBoxLayout;
  starRow->setSpacing(1);
  for (int n = kFirstStarButton; n <= kFirstStarButton + 11; ++n) {
    const int star = n - 50;
    auto* b = new QPushButton(QString::number(star), this);
    b->setObjectName(QStringLiteral("lotS%1").arg(n));
    // Stars 1 to 9 get a narrower button than the two-digit 10 to 12.
    b->setFixedSize(star <= 9 ? 15 : 18, 20);
    b->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0,0,128); padding: 0px; }"));
    b->setFocusPolicy(Qt::NoFocus);
    starRow->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, star] { AppendNumber(M2, star); });
  }
  starRow->addStretch(1);
  layout->addLayout(starRow);

  auto* starsFieldRow = new QHBoxLayout;
  M2 = NumberField(this, "M2", 42);
  auto* starButtons = new QVBoxLayout;
  starButtons->setSpacing(2);
  BitBtn3 = SmallButton(this, "BitBtn3", QStringLiteral("alle"), QStringLiteral("Alle zwölf Sternzahlen wählen"));
  BitBtn2 = SmallButton(this, "BitBtn2", QStringLiteral("leeren"), QStringLiteral("Sternzahlen löschen"));
  starButtons->addWidget(BitBtn3);
  starButtons->addWidget(BitBtn2);
  starButtons->addStretch(1);
  starsFieldRow->addWidget(M2, 1);
  starsFieldRow->addLayout(starButtons);
  layout->addLayout(starsFieldRow);

  auto* actionRow = new QHBoxLayout;
  BKombisCalc = new QPushButton(QStringLiteral("Anzahl Tippreihen"), this);
  BKombisCalc->setObjectName(QStringLiteral("BKombisCalc"));
  BKombisBilden = new QPushButton(QStringLiteral("Tippreihen\nbilden"), this);
  BKombisBilden->setObjectName(QStringLiteral("BKombisBilden"));
  BKombisBilden->setFont(BoldFont(8));
  for (QPushButton* b : {BKombisCalc, BKombisBilden}) {
    b->setFixedHeight(36);
    actionRow->addWidget(b, 1);
  }
  layout->addLayout(actionRow);

  // Two counters on one line, the total below them, right-aligned under the second.
  auto* counters = new QGridLayout;
  counters->setHorizontalSpacing(4);
  counters->setVerticalSpacing(2);
  Panel11 = CounterPanel(this, "Panel11");
  Panel13 = CounterPanel(this, "Panel13");
  Panel12 = CounterPanel(this, "Panel12");
  counters->addWidget(new QLabel(QStringLiteral("5er Kombis:"), this), 0, 0);
  counters->addWidget(Panel11, 0, 1);
  counters->addWidget(new QLabel(QStringLiteral("Stern-Kombis:"), this), 0, 2);
  counters->addWidget(Panel13, 0, 3);
  auto* totalLabel = new QLabel(QStringLiteral("Tippreihen gesamt:"), this);
  totalLabel->setFont(BoldFont(8));
  counters->addWidget(totalLabel, 1, 0, 1, 3, Qt::AlignRight);
  counters->addWidget(Panel12, 1, 3);
  counters->setColumnStretch(1, 1);
  counters->setColumnStretch(3, 1);
  layout->addLayout(counters);

  LInfo = new QLabel(this);
  LInfo->setObjectName(QStringLiteral("LInfo"));
  LInfo->setWordWrap(true);
  LInfo->setStyleSheet(QStringLiteral("color: #A00000;"));
  // Keeps room for two lines of info text even while the label is empty.
  LInfo->setMinimumHeight(LInfo->fontMetrics().height() * 2);
  LInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(LInfo);

  Panel10 = new QLabel(this);
  Panel10->setObjectName(QStringLiteral("Panel10"));
  Panel10->setFont(BoldFont(8));
  Panel10->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel10->setAlignment(Qt::AlignCenter);
  Panel10->setFixedHeight(21);
  layout->addWidget(Panel10);

  Rows = new FullSystemRowModel(this);
  M3 = new QListView(this);
  M3->setObjectName(QStringLiteral("M3"));
  M3->setModel(Rows);
  M3->setUniformItemSizes(true);
  // Several rows can be selected at once, and CopySelectedRows copies all of them.
  M3->setSelectionMode(QAbstractItemView::ExtendedSelection);
  M3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  M3->setFont(BoldFont(8));
  M3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  M3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  M3->setMinimumHeight(120);
  // The filter catches the copy shortcut on the list; see eventFilter.
  M3->installEventFilter(this);
  layout->addWidget(M3, 1);

  Pro1 = new QProgressBar(this);
  Pro1->setObjectName(QStringLiteral("Pro1"));
  Pro1->setTextVisible(false);
  Pro1->setFixedHeight(12);
  // Placeholder range until Run sets one from the number of five-number combinations.
  Pro1->setRange(0, 1);
  Pro1->setValue(0);
  layout->addWidget(Pro1);

  CB1 = new QCheckBox(QStringLiteral("Neue Tippreihen an vorhandene anhängen"), this);
  CB1->setObjectName(QStringLiteral("CB1"));
  // Appending only makes sense once rows exist; listChanged below turns the box on and off with
  // the list.
  CB1->setEnabled(false);
  layout->addWidget(CB1);

  auto* resultRow = new QHBoxLayout;
  resultRow->setSpacing(4);
  BDelM3 = new QPushButton(QStringLiteral("Liste\nlöschen"), this);
  BDelM3->setObjectName(QStringLiteral("BDelM3"));
  BTransfer = new QPushButton(QStringLiteral("Tippreihen\nübertragen"), this);
  BTransfer->setObjectName(QStringLiteral("BTransfer"));
  BTransfer->setFont(BoldFont(8));
  BitBtn8 = new QPushButton(QStringLiteral("Sch&ließen"), this);
  BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
  for (QPushButton* b : {BDelM3, BTransfer, BitBtn8}) b->setFixedHeight(36);
  resultRow->addWidget(BDelM3, 2);
  resultRow->addWidget(BTransfer, 3);
  resultRow->addWidget(BitBtn8, 2);
  layout->addLayout(resultRow);

  // Both fields get the key filter that admits only digits, commas and editing keys.
  for (QPlainTextEdit* field : {M1, M2}) field->installEventFilter(this);
  connect(BitBtn1, &QPushButton::clicked, M1, &QPlainTextEdit::clear);
  connect(BitBtn2, &QPushButton::clicked, M2, &QPlainTextEdit::clear);
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { M2->setPlainText(QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12")); });
  connect(BKombisCalc, &QPushButton::clicked, this, &TFSysTool::BKombisCalcClick);
  connect(BKombisBilden, &QPushButton::clicked, this, &TFSysTool::BKombisBildenClick);
  connect(BDelM3, &QPushButton::clicked, this, &TFSysTool::BDelM3Click);
  connect(BTransfer, &QPushButton::clicked, this, &TFSysTool::BTransferClick);
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
  // A reset (clear) empties the list and disables CB1; inserted rows enable it.
  const auto listChanged = [this] { CB1->setEnabled(!Rows->empty()); };
  connect(Rows, &QAbstractItemModel::modelReset, this, listChanged);
  connect(Rows, &QAbstractItemModel::rowsInserted, this, listChanged);

  InstallHelpKey(this);

  // Width 270, and the height the layout needs at that width, but at least 720.
  resize(270, std::max(720, layout->totalHeightForWidth(270)));
}

// Handles key presses for the list and the two fields; returning true swallows the key, false
// hands it on to the widget. Any other object or event goes to the base filter.
bool TFSysTool::eventFilter(QObject* watched, QEvent* event) {
  // Copying takes every selected row, not only the current one.
  if (watched == M3 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    CopySelectedRows();
    return true;
  }
  if ((watched == M1 || watched == M2) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only numbers and commas are typed; pasted text (clipboard shortcuts stay) is cleaned when
    // the rows are built. Keys without text (arrows, Delete, Home) move and edit as usual.
    for (auto standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
                          QKeySequence::Undo, QKeySequence::Redo})
      if (key->matches(standard)) return false;
    // Deleting keys and focus moves pass unchanged; Tab reaches the field only to leave it, since
    // NumberField sets tabChangesFocus.
    switch (key->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
      case Qt::Key_Tab:  // moves on to the next control
      case Qt::Key_Backtab: return false;
      default: break;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;
    // Only a single character is checked; longer text from one key press is swallowed, as is every
    // other character, e.g. a letter or a space.
    if (text.size() == 1) {
      const QChar c = text.front();
      if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c.unicode() == 7) return false;
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Appends at the end whatever the caret's position, with a comma before the number unless the
// field is empty: "3,17" plus 42 gives "3,17,42", and an empty field gives "42". Setting the
// cursor leaves the caret after the new number.
void TFSysTool::AppendNumber(QPlainTextEdit* field, int number) {
  QTextCursor cursor(field->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(field->document()->isEmpty() ? QString::number(number)
                                                 : QStringLiteral(",") + QString::number(number));
  field->setTextCursor(cursor);
}

// A flat list: only the invisible root has children, one per line offset.
int FullSystemRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

QVariant FullSystemRowModel::data(const QModelIndex& index, int role) const {
  // Only the display role has data; an index past the last row yields an empty QVariant.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return line(index.row());
}

// Reads from the line's start up to the next '\n', which exists for every valid row because append
// closes each block with one. With text_ "1 2\n3 4\n" and starts_ {0, 4}, line(1) takes bytes 4 to
// 7 and gives "3 4". Bytes are read as Latin-1.
QString FullSystemRowModel::line(qsizetype i) const {
  const std::size_t start = starts_[static_cast<std::size_t>(i)];
  const std::size_t end = text_.find('\n', start);
  return QString::fromLatin1(text_.data() + start, static_cast<qsizetype>(end - start));
}

QString FullSystemRowModel::text() const {
  // Drops the final '\n', so the text has no trailing newline; an empty model gives a null
  // QString.
  return text_.empty() ? QString() : QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size() - 1));
}

// Records one start per line, offset by the current text length, then adds the block and a closing
// '\n'. With text_ "a\n" and lines "b\nc", the starts are 2 and 4 and text_ becomes "a\nb\nc\n". A
// block with k newlines adds k + 1 rows.
void FullSystemRowModel::append(std::string_view lines) {
  if (lines.empty()) return;
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0;;) {
    starts.push_back(text_.size() + pos);
    const std::size_t end = lines.find('\n', pos);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  const int first = rowCount();
  // Qt needs the insertion announced before the data changes and closed after, with first and last
  // row inclusive.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(starts.size()) - 1);
  text_.append(lines);
  text_.push_back('\n');
  starts_.insert(starts_.end(), starts.begin(), starts.end());
  endInsertRows();
}

void FullSystemRowModel::clear() {
  // A reset tells the view to drop everything and fires modelReset, which disables CB1 in the
  // window.
  beginResetModel();
  text_.clear();
  starts_.clear();
  endResetModel();
}

// selectedRows comes in the order the rows were selected; sorting by row keeps the clipboard in
// list order. With nothing selected the clipboard is left as it was.
void TFSysTool::CopySelectedRows() const {
  QModelIndexList selected = M3->selectionModel()->selectedRows();
  std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  for (const QModelIndex& index : selected) lines << Rows->line(index.row());
  if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// Empties the list, the info text and the heading; the three counters keep their values. Run also
// calls it before a build that replaces the list.
void TFSysTool::BDelM3Click() {
  Rows->clear();
  LInfo->clear();
  Panel10->clear();
}

void TFSysTool::BKombisCalcClick() { Run(false); }

void TFSysTool::BKombisBildenClick() { Run(true); }

// building reports whether the job is still running; waitForBuild waits up to ms milliseconds and
// returns the job's answer.
bool TFSysTool::building() const { return job_->running(); }
bool TFSysTool::waitForBuild(int ms) { return job_->waitForDone(ms); }

// Locks the fields and action buttons during a build; the close button and CB1 are not in this
// list.
void TFSysTool::setBuilding(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{BKombisCalc, BKombisBilden, BDelM3, BTransfer, M1, M2})
    w->setEnabled(!on);
}

// Checks in order and stops at the first refusal: a build already running, an empty tip field, a
// plan the analysis rejects, too many rows, or anything but Yes to the no-stars question. Only the
// build path starts the job, and it returns true at once, before any row exists.
bool TFSysTool::Run(bool build) {
  if (job_->running()) return false;
  const QString tips = M1->toPlainText();
  if (tips.isEmpty()) {
    MessageBox::show(this, MessageBox::Error, Q(kEmptyTipNumbersMessage));
    return false;
  }
  const std::string tipText = tips.toStdString();
  const std::string cleaned = CleanNumberText(tipText);
  // The cleaned form is put back into M1 only when cleaning changed it, so an already clean field
  // is left untouched.
  if (cleaned != tipText) M1->setPlainText(Q(cleaned));
  const auto plan = PlanFullSystem(tipText, M2->toPlainText().toStdString());
  if (!plan) {
    MessageBox::showError(this, plan.error());
    return false;
  }
  // Copies the plan's counts, so the lambda can still fill the labels when the build ends after
  // Run has returned.
  const auto showCounts = [this, counts = *plan] {
    LInfo->setText(Q(counts.info));
    Panel11->setText(Decimal(counts.fiveRows));
    Panel13->setText(Decimal(counts.starParts));
    Panel12->setText(Decimal(counts.total));
  };
  // "Anzahl Tippreihen" stops here with just the counts.
  if (!build) {
    showCounts();
    return true;
  }
  if (plan->total > kMaxFullSystemRows) {
    // The counts help to choose fewer numbers; the list stays as it was.
    showCounts();
    MessageBox::show(this, MessageBox::Error, Q(TooManyRowsMessage(plan->total)));
    return false;
  }
  if (!plan->starsGiven &&
      MessageBox::show(this, MessageBox::Confirmation, Q(kNoStarsQuestion), MessageBox::YesNoCancel) != MessageBox::Yes)
    return false;

  const std::int64_t fives = plan->fiveRows;
  // The bar runs to one less than the number of five-number combinations, e.g. 252 combinations
  // give 0 to 251; a count of one or zero is used as the maximum as it is.
  Pro1->setRange(0, static_cast<int>(fives <= 1 ? fives : fives - 1));
  Pro1->setValue(0);
  setBuilding(true);
  // Shared by the work and finish callbacks: the work stores its result here and the finish
  // callback reads it after the job ends, so it must outlive Run.
  auto built = std::make_shared<std::optional<Result<FullSystemRows>>>();
  job_->start(
      QStringLiteral("Vollsystem"),
      [built, plan = *plan](JobControl& control) {
        *built = BuildFullSystem(plan, [&control](std::int64_t i) { control.progress(i); });
      },
      [this](std::int64_t i) { Pro1->setValue(static_cast<int>(i)); },
      [this, built, showCounts] {
        // Unlocks first, so a failed build also leaves the window usable.
        setBuilding(false);
        const Result<FullSystemRows>& rows = **built;
        if (!rows) {
          MessageBox::showError(this, rows.error());
          return;
        }
        // Without CB1 the new rows replace the list; with it they are added after the old ones.
        if (!CB1->isChecked()) BDelM3Click();
        Rows->append(rows->text);
        showCounts();
        // The heading counts every row in the list, including earlier ones kept by CB1.
        Panel10->setText(Q(BuiltHeading(Rows->lines())));
      });
  return true;
}

// Sends the rows only when a slot is connected to rowsTransferred and the list has rows; each
// failed check shows its own message. The emitted text has one row per line and no trailing
// newline.
void TFSysTool::BTransferClick() {
  if (!isSignalConnected(QMetaMethod::fromSignal(&TFSysTool::rowsTransferred))) {
    MessageBox::show(this, MessageBox::Error, Q(kNoEntryWindowMessage));
    return;
  }
  if (Rows->empty()) {
    MessageBox::show(this, MessageBox::Error, Q(kNothingToTransferMessage));
    return;
  }
  emit rowsTransferred(Rows->text());
}

void TFSysTool::placeBeside(QWidget* entry) {
  if (layout()) layout()->activate();  // its real width before the first show
  // Falls back to the primary screen when the entry window has none; the full screen geometry is
  // used, not its free area.
  QScreen* screen = entry->screen() ? entry->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  const QPoint at = entry->pos();
  // Right beside the entry window when the builder still fits on the screen, else flush with
  // the screen's right edge. A wider entry window pushes the builder further so it never
  // covers it; a wider builder stays whole on the screen.
  const int offset = std::max(734, entry->frameGeometry().width());
  const int width = std::max(276, frameGeometry().width());
  const int right = area.x() + area.width();
  // With the entry at x 100 and 700 wide, the offset is 734; a 276-wide builder goes to 834 on a
  // screen whose right edge is 1920, but to 748 on one ending at 1024.
  const int left = at.x() + offset + width < right ? at.x() + offset : right - width;
  // The builder's top is 117 pixels above the entry window's, unless that would reach the screen's
  // top; then it is 20 below the top. On a screen starting at 0, y 200 gives 83 and y 100 gives
  // 20.
  const int top = at.y() - 117 > area.y() ? at.y() - 117 : area.y() + 20;
  move(left, top);
}

}  // namespace kw::ui
