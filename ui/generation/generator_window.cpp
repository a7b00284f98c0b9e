/*
 * The random generator window builds a tab widget with a start page, one page per generator group
 * and a rows page, then wires the widgets to the window's core_. Clicks on a group's selection
 * buttons are toggled in core_, and showSelection repaints that value's buttons on every group
 * page and its overview tile on the start page. The Start button asks core_ to generate rows with
 * random_, writes them into rowsModel_ and fills the frequency tiles from core_. The constructor
 * must run buildDesign before FormCreate, because FormCreate reads the settings into widgets that
 * buildDesign creates. Pattern files of a group are read and written through core_, and each read
 * refreshes every selection.
 */
#include "ui/generation/generator_window.h"

#include <algorithm>

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/program.h"
#include "core/slip_file.h"
#include "generation/random_source.h"
#include "ui/common/data_store.h"
#include "ui/common/file_dialog.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/common/tip_table_model.h"
#include "ui/common/named_widget.h"

namespace kw::ui {

namespace {

// Help context handed to the navigation table for this window.
constexpr int kHelpTopic = 1008;
// Window width used by pageChanged for the start and group pages; kRowsPageWidth applies only
// while the rows page is shown.
constexpr int kNarrowWidth = 417;
constexpr int kRowsPageWidth = 541;
// FormCreate adds the menu bar's height to this client height to get clientHeight_.
constexpr int kClientHeight = 372;
// Focusing EReihen checks this item. With seven items laid out i % 4, i / 4, item 6 sits at row 2,
// column 1, directly above the edit row placed at (3, 1).
constexpr int kFreeItem = 6;  // RG1 "frei:"
// Base colour of the EReihen edit.
const QColor kEditColour(0xFF, 0xE0, 0xC1);

// The handlers capture the raw window pointer, so Open Slip and Print from the shared navigation
// call this window's own BOpen1Click and PrintClick.
NavigationTable GeneratorTable(TFGenerator* window) {
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Programm beenden"},
      {Command::TipEntry, "BEingabe", "Tippreihen eingeben..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::TipCentre, "BitBtn6", "Tippcenter"},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::Calculator, "BCalc", "Taschenrechner"},
      {Command::Settings, "BOptionen", "Einstellungen für das Programm vornehmen..."},
      {Command::WindowHelp, "BitBtn5", "Hilfe"},
  };
  table.own = {Command::Generator};
  table.hidden = {Command::PrinterSetup};
  table.helpSearchEntry = true;
  table.helpContext = kHelpTopic;
  table.handlers[Command::OpenSlip] = [window] { window->BOpen1Click(); };
  table.handlers[Command::Print] = [window] { window->PrintClick(); };
  return table;
}

}  // namespace

// Navigation is created first, because the file and update menus looked up below come from it.
TFGenerator::TFGenerator(const WindowContext& context, RandomSource& random, QWidget* parent)
    : QMainWindow(parent), store_(context.store), random_(random) {
  setObjectName(QStringLiteral("FGenerator"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, GeneratorTable(this), context.commands);

  // "Tippreihen s&peichern..." belongs to this window's file menu only; the update menu is hidden here.
  if (auto* fileMenu = menuBar()->findChild<QMenu*>(QStringLiteral("MenuDatei"))) {
    auto* save = new QAction(QStringLiteral("Tippreihen s&peichern..."), this);
    save->setObjectName(QStringLiteral("MenuSaveRows"));
    // The save item goes in front of the Print action. If no "MenuDatei" menu exists, the window
    // gets no save menu item, but the BSave button still works.
    fileMenu->insertAction(navigation_->menuAction(Command::Print), save);
    connect(save, &QAction::triggered, this, [this] { BSaveClick(); });
  }
  if (auto* updates = menuBar()->findChild<QMenu*>(QStringLiteral("MenuAktualisierung")))
    updates->menuAction()->setVisible(false);

  buildDesign();
  FormCreate();
}

TFGenerator::~TFGenerator() = default;

// ---- design ---------------------------------------------------------------------------------

void TFGenerator::buildDesign() {
  // Tab order is Start, then one page per entry of GeneratorGroups in that order, then Tippreihen.
  PC1 = Make<QTabWidget>(this, "PC1");
  PC1->setDocumentMode(false);
  PC1->tabBar()->setExpanding(false);
  PC1->addTab(buildStartPage(), QStringLiteral("Start"));
  for (const GeneratorGroupInfo& info : GeneratorGroups()) PC1->addTab(buildGroupPage(info), Q(info.caption));
  PC1->addTab(buildRowsPage(), QStringLiteral("Tippreihen"));
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("PClient"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(PC1);
  setCentralWidget(central);
  // This is connected only after all tabs are added, so the currentChanged fired by the first
  // addTab does not call pageChanged before FormCreate has set clientHeight_.
  connect(PC1, &QTabWidget::currentChanged, this, &TFGenerator::pageChanged);
}

QWidget* TFGenerator::buildStartPage() {
  TabStart = new QWidget;
  TabStart->setObjectName(QStringLiteral("TabStart"));
  auto* layout = new QVBoxLayout(TabStart);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(3);

  LUeberschrift = PlainLabel(TabStart, "LUeberschrift",
                             QStringLiteral("Der Zufall lässt sich durch die Auswahl von Quotenkiller, Bankzahlen und "
                                            "Favoriten manipulieren. Sie dazu die Reiter oben."),
                             true);
  LUeberschrift->setFont(BoldFont());
  layout->addWidget(LUeberschrift);

  auto* choiceRow = new QHBoxLayout;
  choiceRow->setSpacing(8);
  auto* choice = new QVBoxLayout;
  choice->setSpacing(1);
  choice->addWidget(PlainLabel(TabStart, "LAnzahl", QStringLiteral("Wählen Sie die Anzahl  der gewünschten...")));
  RG1 = Make<QGroupBox>(TabStart, "RG1", QStringLiteral("Zufallsreihen"));
  rg1Buttons = new QButtonGroup(RG1);
  auto* grid = new QGridLayout(RG1);
  grid->setContentsMargins(8, 2, 8, 4);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(0);
  // Each radio's id is its position in kRowCountItems. BitBtn2Click passes checkedId to
  // RowCountOfChoice.
  for (int i = 0; i < static_cast<int>(kRowCountItems.size()); ++i) {
    auto* radio = new QRadioButton(Q(kRowCountItems[static_cast<std::size_t>(i)]), RG1);
    radio->setObjectName(QStringLiteral("RG1Item%1").arg(i));
    rg1Buttons->addButton(radio, i);
    // Two columns, filled downwards: four items, then three.
    grid->addWidget(radio, i % 4, i / 4);
  }
  // Item 0 is the default; FormCreate may check another item from the settings.
  rg1Buttons->button(0)->setChecked(true);
  auto* freeRow = new QHBoxLayout;
  freeRow->setSpacing(2);
  EReihen = Make<QLineEdit>(RG1, "EReihen");
  EReihen->setMaxLength(3);
  EReihen->setFixedWidth(40);
  // Zero to three digits are accepted, so the text may be empty; RowCountOfChoice judges it.
  EReihen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), EReihen));
  QPalette editPalette = EReihen->palette();
  editPalette.setColor(QPalette::Base, kEditColour);
  EReihen->setPalette(editPalette);
  // See eventFilter: focus on the edit selects the free item.
  EReihen->installEventFilter(this);
  BitBtn1 = FixedButton(RG1, "BitBtn1", QStringLiteral("x"), QSize(20, 20));
  BitBtn1->setToolTip(QStringLiteral("Anzahl löschen"));
  freeRow->addWidget(EReihen);
  freeRow->addWidget(BitBtn1);
  freeRow->addStretch();
  grid->addLayout(freeRow, 3, 1);
  choice->addWidget(RG1);
  choiceRow->addLayout(choice, 1);

  auto* startColumn = new QVBoxLayout;
  startColumn->addStretch();
  BitBtn2 = FixedButton(TabStart, "BitBtn2", QStringLiteral("Start"), QSize(96, 40));
  BitBtn2->setFont(BoldFont(10));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  BitBtn2->setDefault(true);
  startColumn->addWidget(BitBtn2);
  choiceRow->addLayout(startColumn);
  layout->addLayout(choiceRow);

  auto* overviewTitle = PlainLabel(TabStart, "LUeberblick", QStringLiteral("Überblick über die Zufallsmanipulation"));
  overviewTitle->setFont(BoldFont());
  layout->addWidget(overviewTitle);
  auto* overviewRow = new QHBoxLayout;
  PStart = Make<QFrame>(TabStart, "PStart");
  PStart->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Room for 10 by 5 tiles of 22 px plus the 2 px sunken frame on each side: 224 by 114. The star
  // panel below is 12 × 22 + 4 = 268 by 26.
  PStart->setFixedSize(10 * 22 + 4, 5 * 22 + 4);
  PStart2 = Make<QFrame>(TabStart, "PStart2");
  PStart2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PStart2->setFixedSize(12 * 22 + 4, 22 + 4);
  // Overview tiles of values no group holds show the plain face over these panel colours.
  PaintTile(PStart, PlainTile(ValueKind::Number));
  PaintTile(PStart2, PlainTile(ValueKind::Star));
  overview_ = MakeOverviewTiles(PStart, QSize(22, 22), PStart2, QSize(22, 22));
  overviewRow->addWidget(PStart, 0, Qt::AlignTop);
  auto* clearColumn = new QVBoxLayout;
  clearColumn->addStretch();
  BNoManu = FixedButton(TabStart, "BNoManu", QStringLiteral("Manupulationen\naufheben"), QSize(120, 38));
  clearColumn->addWidget(BNoManu, 0, Qt::AlignRight);
  overviewRow->addLayout(clearColumn, 1);
  layout->addLayout(overviewRow);
  layout->addWidget(PStart2);
  layout->addStretch();

  connect(BitBtn2, &QPushButton::clicked, this, &TFGenerator::BitBtn2Click);
  // The "x" button only empties the edit; the checked radio stays as it is.
  connect(BitBtn1, &QPushButton::clicked, EReihen, &QLineEdit::clear);
  connect(BNoManu, &QPushButton::clicked, this, &TFGenerator::BNoManuClick);
  return TabStart;
}

QWidget* TFGenerator::buildGroupPage(const GeneratorGroupInfo& info) {
  // The group's integer value goes into object names, into the selection buttons' tags and into
  // the pattern buttons' tags.
  const int g = static_cast<int>(info.group);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tab%1").arg(Q(info.caption)));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 4, 2, 4);
  layout->setSpacing(4);

  const QFont headingFont = BoldFont();
  const QSize numberButton(38, 30), starButton(33, 30);
  // Button areas are 10 × 38 = 380 by 5 × 30 = 150 for numbers and 12 × 33 = 396 by 30 for stars.
  const GroupPanel numbers = MakeGroupPanel(page, QStringLiteral("P50%1").arg(g), Q(info.numberHeading), info.tile,
                                            QSize(10 * numberButton.width(), 5 * numberButton.height()));
  const GroupPanel stars = MakeGroupPanel(page, QStringLiteral("P8%1").arg(g), Q(info.starHeading), info.tile,
                                          QSize(12 * starButton.width(), starButton.height()));
  const GeneratorGroup group = info.group;
  // lot_ holds each group's buttons by Index(group). The lambda captures the group, so every click
  // reaches lotClick with the page's own group.
  lot_.at(Index(group)) =
      MakeSelectionButtons(g, {numbers.panel, numberButton, numbers.buttonOrigin}, {stars.panel, starButton, stars.buttonOrigin},
                           [this, group](ValueKind kind, int v) { lotClick(group, kind, v); });
  layout->addWidget(numbers.panel, 0, Qt::AlignHCenter);
  layout->addWidget(stars.panel, 0, Qt::AlignHCenter);

  auto* files = new QHBoxLayout;
  files->setSpacing(4);
  const std::pair<int, const char*> actions[] = {
      {1, "Öffnen..."}, {2, "Standard\nöffnen"}, {3, "Speichern\nunter..."}, {4, "Als Standard\nspeichern"}};
  for (const auto& [action, caption] : actions) {
    // Example: g = 2 with action 3 gives tag 23 and name "Save21". PatternButtonClick decodes the
    // group from tag / 10 and the action from tag % 10.
    const int tag = g * 10 + action;
    const QString name = QStringLiteral("%1%2%3")
                             .arg(action <= 2 ? QStringLiteral("Open") : QStringLiteral("Save"))
                             .arg(g)
                             .arg(action <= 2 ? action : action - 2);
    auto* button = new QPushButton(Q(caption), page);
    button->setObjectName(name);
    button->setProperty("tag", tag);
    button->setFixedSize(96, 34);
    button->setIcon(style()->standardIcon(action <= 2 ? QStyle::SP_DialogOpenButton : QStyle::SP_DialogSaveButton));
    connect(button, &QPushButton::clicked, this, [this, tag] { PatternButtonClick(tag); });
    patternButtons_[tag] = button;
    files->addWidget(button);
  }
  files->addStretch();
  layout->addLayout(files);
  layout->addStretch();
  groupPages_.at(Index(group)) = page;
  return page;
}

QWidget* TFGenerator::buildRowsPage() {
  TabTippreihen = new QWidget;
  TabTippreihen->setObjectName(QStringLiteral("TabTippreihen"));
  auto* layout = new QHBoxLayout(TabTippreihen);
  layout->setContentsMargins(2, 4, 2, 4);
  layout->setSpacing(4);

  // The model is created before the view, and FormCreate sets up its table and attaches it to G1.
  rowsModel_ = new TipTableModel(26, this);
  G1 = Make<QTableView>(TabTippreihen, "G1");
  layout->addWidget(G1);

  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  frequencies_ = MakeFrequencyBoxes(TabTippreihen, right, QSize(26, 16), QSize(23, 16));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  BSave = FixedButton(TabTippreihen, "BSave", QStringLiteral("Speichern"), QSize(90, 38));
  BSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  BOpen1 = FixedButton(TabTippreihen, "BOpen1", QString(), QSize(96, 38));
  BitBtn4 = FixedButton(TabTippreihen, "BitBtn4", QStringLiteral("Löschen"), QSize(80, 38));
  BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  buttons->addWidget(BSave);
  buttons->addWidget(BOpen1);
  buttons->addWidget(BitBtn4);
  buttons->addStretch();
  right->addLayout(buttons);
  right->addStretch();
  layout->addLayout(right);
  layout->addStretch();

  connect(BSave, &QPushButton::clicked, this, &TFGenerator::BSaveClick);
  connect(BOpen1, &QPushButton::clicked, this, &TFGenerator::BOpen1Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TFGenerator::BitBtn4Click);
  return TabTippreihen;
}

// ---- creation -------------------------------------------------------------------------------

void TFGenerator::FormCreate() {
  // The table is set up first, because ShowTipTable sizes G1 from it. G1 is then fixed to its
  // minimum width, so the row layout cannot stretch the grid.
  rowsModel_->change([](TextTable& t) { SetUpTipTable(t); });
  ShowTipTable(G1, rowsModel_, 18);
  G1->setFixedWidth(G1->minimumWidth());
  BNoManu->setText(QStringLiteral("Manupulationen\naufheben"));
  BOpen1->setText(QStringLiteral("Spielschein-\nDatei öffnen"));
  setWindowTitle(Q(WindowCaption("- Zufallsgenerator")));
  // Example: with a 22 px menu bar the height is 394, unless the window's minimum size hint asks
  // for more.
  clientHeight_ = std::max(kClientHeight + menuBar()->sizeHint().height(), minimumSizeHint().height());
  // The start page is already current, so no currentChanged signal follows; pageChanged is called
  // directly to size the window.
  PC1->setCurrentWidget(TabStart);
  pageChanged(PC1->currentIndex());

  // Without stored settings, the count edit stays empty, item 0 stays checked and no standard
  // files are read.
  if (store_.settingsPresent()) {
    const SettingsRecord& settings = store_.settings();
    if (settings.CBStandardZuf) {
      // The edit takes three digits: a stored count beyond them is not shown cut short.
      if (settings.EReihen >= 0 && settings.EReihen <= kMaxGeneratedRows)
        EReihen->setText(QString::number(settings.EReihen));
      // A negative position, i.e. a stored choice outside the list, leaves the default item
      // checked.
      const int item = ListPosition(settings.RG1, kRowCountItems.size());
      if (item >= 0) rg1Buttons->button(item)->setChecked(true);
    }
    // Missing standard files are skipped without a word while the program starts.
    if (settings.CBStandardZufDateien)
      for (const GeneratorGroupInfo& info : GeneratorGroups())
        readPattern(info.group, store_.dataFile(info.standardFile), true);
  }
}

void TFGenerator::pageChanged(int index) {
  // Only the rows page gets the wider width; the height is the same on every page.
  FitToPage(this, PC1, index, PC1->widget(index) == TabTippreihen ? kRowsPageWidth : kNarrowWidth, clientHeight_);
}

// A size remembered from another page gives way to the width of the page shown.
void TFGenerator::showEvent(QShowEvent* event) {
  pageChanged(PC1->currentIndex());
  QMainWindow::showEvent(event);
}

bool TFGenerator::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed on, so the edit receives its focus as usual.
  if (watched == EReihen && event->type() == QEvent::FocusIn) rg1Buttons->button(kFreeItem)->setChecked(true);
  return QMainWindow::eventFilter(watched, event);
}

// ---- choosing -------------------------------------------------------------------------------

void TFGenerator::showSelection(ValueKind kind, int value) {
  // This is the group holding the value, or none when the value is free.
  const std::optional<GeneratorGroup> holder = core_.holder(kind, value);
  for (const GeneratorGroupInfo& info : GeneratorGroups()) {
    QPushButton* button = lotButton(info.group, kind, value);
    ShowChosen(button, holder == info.group);
    // A held value is bold on its holder's page and hidden on the other groups' pages. A free
    // value is shown, regular, on every page.
    button->setVisible(!holder || *holder == info.group);
  }
  if (const auto tile = core_.overviewTile(kind, value))
    PaintTile(overviewTile(kind, value), *tile);
  else
    PaintPlainFace(overviewTile(kind, value));
}

void TFGenerator::showAllSelections() {
  // Every value of both kinds is repainted, from 1 up to HighestValue(kind).
  for (ValueKind kind : {ValueKind::Number, ValueKind::Star})
    for (int v = 1; v <= HighestValue(kind); ++v) showSelection(kind, v);
}

void TFGenerator::lotClick(GeneratorGroup group, ValueKind kind, int value) {
  const ChoiceOutcome outcome = core_.toggle(group, kind, value);
  // A refused or already-held value only shows core_'s message; no button or tile changes.
  if (outcome.choice == Choice::Refused || outcome.choice == Choice::HeldElsewhere) {
    MessageBox::show(this, MessageBox::Information, outcome.message);
    return;
  }
  showSelection(kind, value);
  // When a value is removed, the group's page is brought to the front.
  if (outcome.choice == Choice::Removed) PC1->setCurrentWidget(groupPage(group));
}

void TFGenerator::BNoManuClick() {
  // Nothing is held, so the pages are left untouched.
  if (core_.unsteered()) return;
  // The tab widget is hidden while every button and overview tile is repainted, and reappears on
  // the start page.
  PC1->hide();
  core_.clearAll();
  showAllSelections();
  PC1->setCurrentWidget(TabStart);
  PC1->show();
}

// ---- pattern files --------------------------------------------------------------------------

void TFGenerator::readPattern(GeneratorGroup group, const std::string& path, bool startUp) {
  // All selections are repainted before the notices are shown, so the tiles already reflect the
  // file while the messages are open.
  const std::vector<Notice> notices = core_.readPattern(group, path, startUp);
  showAllSelections();
  for (const Notice& notice : notices)
    MessageBox::show(this, notice.icon == NoticeIcon::Error ? MessageBox::Error : MessageBox::Information,
                     notice.text);
}

void TFGenerator::PatternButtonClick(int tag) {
  // Tags outside the three groups are ignored.
  const auto group = static_cast<GeneratorGroup>(tag / 10);
  if (group != GeneratorGroup::Killer && group != GeneratorGroup::Banker && group != GeneratorGroup::Favourite) return;
  const GeneratorGroupInfo& info = InfoOf(group);
  const std::string standard = store_.dataFile(info.standardFile);
  // Action digit 1 opens through a dialog, 2 opens the standard file, 3 saves under a chosen name
  // and 4 saves as the standard file.
  switch (tag % 10) {
    case 1: {
      const QString path = FileDialog::openFile(this, QStringLiteral("Öffnen"), store_.dataFolder(), Q(info.filter));
      if (!path.isEmpty()) readPattern(group, path.toStdString(), false);
      return;
    }
    case 2: readPattern(group, standard, false); return;
    case 3:
    case 4: {
      // An empty selection writes no file, for either save action.
      if (core_.selection(group).empty()) {
        MessageBox::show(this, MessageBox::Error, Q(kNothingToSaveMessage));
        return;
      }
      std::string path = standard;
      if (tag % 10 == 3) {
        const QString chosen = FileDialog::saveFile(this, QStringLiteral("Speichern unter"), store_.dataFolder(),
                                                    Q(info.filter), Q(info.extension));
        // A cancelled dialog leaves everything as it was.
        if (chosen.isEmpty()) return;
        path = chosen.toStdString();
      }
      // A failed write reports the error from the Result; a successful one says nothing.
      if (auto written = core_.writePattern(group, path); !written) MessageBox::showError(this, written.error());
      return;
    }
    default: return;
  }
}

// ---- rows -----------------------------------------------------------------------------------

bool TFGenerator::gridEmpty() const { return RowsGridEmpty(*rowsModel_); }

// Repaints counts and colours from the board core_ currently keeps.
void TFGenerator::showFrequencies() { frequencies_->show(core_.frequencies()); }

void TFGenerator::BitBtn2Click() {
  // Combines the checked radio's id with the edit's text. Invalid input shows the error message
  // and generates nothing.
  const Result<int> count = RowCountOfChoice(rg1Buttons->checkedId(), EReihen->text().toStdString());
  if (!count) {
    MessageBox::show(this, MessageBox::Error, count.error().message);
    return;
  }
  // If generation fails, the grid and the frequency tiles keep their previous rows.
  Result<std::vector<TSchein>> rows = core_.generate(*count, random_);
  if (!rows) {
    MessageBox::show(this, MessageBox::Error, rows.error().message);
    return;
  }
  // The grid is replaced, the tiles are refreshed from core_ and the rows page is brought forward.
  rowsModel_->change([&](TextTable& t) { ShowSlipRows(t, *rows); });
  showFrequencies();
  PC1->setCurrentWidget(TabTippreihen);
}

void TFGenerator::BSaveClick() { SaveRowsAsSlip(this, *rowsModel_, store_.dataFolder()); }

void TFGenerator::BOpen1Click() {
  const auto rows = OpenSlipRows(this, *rowsModel_, store_.dataFolder(), Q(kGeneratorOverwriteQuestion));
  // Nothing happens when the user stops or the file cannot be read; OpenSlipRows has already shown
  // any message.
  if (!rows) return;
  rowsModel_->change([&](TextTable& t) { ShowSlipRows(t, *rows); });
  // core_ counts the opened rows, so the frequency tiles describe the grid just loaded.
  core_.countRows(*rows);
  showFrequencies();
  PC1->setCurrentWidget(TabTippreihen);
}

void TFGenerator::BitBtn4Click() {
  // An empty grid leaves the frequencies as they are.
  if (gridEmpty()) return;
  rowsModel_->change([](TextTable& t) { ClearTipTable(t); });
  // The grid and core_'s counts are cleared together, so the tiles cannot show counts for rows
  // that are gone.
  core_.clearFrequencies();
  showFrequencies();
}

// Prints the grid shown in G1 under the window's caption.
void TFGenerator::PrintClick() { PrintRows(this, *rowsModel_, *G1); }

}  // namespace kw::ui
