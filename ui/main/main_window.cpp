/*
 * Builds and runs the evaluation window. The left group box holds draw entry, with 50 main number
 * buttons and 12 star buttons, and the history grid. The right group box holds the slip tabs under
 * a welcome panel, the period controls and the result tabs. Every mark goes through marks_ and
 * showToggle, so a button's look follows what marks_ reports. The DataStore owns the history, and
 * its drawsChanged signal drives historyChanged, which refills the grid and the three date combos.
 * Evaluation runs as a background job on copied input and adds a result tab when it ends.
 */
#include "ui/main/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QComboBox>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QPainter>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/draw_paste.h"
#include "core/game_rules.h"
#include "core/qlinks.h"
#include "core/quota_store.h"
#include "core/slip_file.h"
#include "evaluation/evaluation.h"
#include "platform/shell.h"
#include "core/settings_ini.h"
#include "core/settings_record.h"
#include "core/file_io.h"
#include "core/program.h"
#include "ui/common/artwork.h"
#include "ui/common/data_store.h"
#include "ui/main/slip_page.h"
#include "ui/main/result_page.h"
#include "ui/main/draw_list_model.h"
#include "ui/common/file_dialog.h"
#include "ui/common/grid_cell.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/common/text_prompt.h"
#include "ui/common/named_widget.h"

namespace kw::ui {

namespace {


// The caption is decoded as UTF-8, so the umlauts and line breaks in the literals reach the
// button.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QSize size) {
  auto* button = Make<QPushButton>(parent, name, QString::fromUtf8(caption));
  button->setFixedSize(size);
  return button;
}

// Lists the tool bar commands in the order they appear, this window's own command and the hidden
// ones. Only Quit and OpenSlip get handlers from this table, and both capture the raw window
// pointer.
NavigationTable MainWindowTable(TFAuswertung* window) {
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Programm beenden"},
      {Command::OpenSlip, "BOpen", "Spielschein-Datei öffnen..."},
      {Command::TipEntry, "BEingabe", "Tippreihen eingeben..."},
      {Command::SlipPrint, "BDruck", "Spielscheine drucken..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::Generator, "BGenerator", "Zufallsgenerator"},
      {Command::TipCentre, "BitBtn3", "Tippcenter"},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::UpdateCheck, "BUpdate", "Online-Aktualisierung"},
      {Command::QuotaUpdate, "BQuoten", "Gewinnquoten aktualisieren"},
      {Command::Calendar, "BKalender", "Kalender"},
      {Command::NOverK, "BNoverK", "n über k"},
      {Command::Calculator, "BCalc", "Taschenrechner"},
      {Command::Settings, "BOptionen", "Einstellungen für das Programm vornehmen..."},
      {Command::WindowHelp, "BitBtn2", "Hilfe"},
  };
  table.own = {Command::Evaluation};
  table.hidden = {Command::Print, Command::PrinterSetup};
  table.handlers[Command::Quit] = [window] { window->close(); };
  table.handlers[Command::OpenSlip] = [window] { window->BOpenClick(); };
  return table;
}

}  // namespace

// The order of steps matters. The navigation must exist before buildDesign binds buttons and looks
// up menu actions through it, and FormCreate uses the widgets buildDesign makes. The drawsChanged
// connection comes last, so the first load in FormCreate refreshes the lists by calling
// historyChanged directly.
TFAuswertung::TFAuswertung(const WindowContext& context, QWidget* parent)
    : QMainWindow(parent), store_(context.store) {
  evaluation_ = new BackgroundJob(this);
  setObjectName(QStringLiteral("FAuswertung"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, MainWindowTable(this), context.commands);
  buildDesign();
  FormCreate();
  connect(&store_, &DataStore::drawsChanged, this, &TFAuswertung::historyChanged);
}

TFAuswertung::~TFAuswertung() = default;

// ---- design -------------------------------------------------------------------------------

void TFAuswertung::buildDesign() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("mainClientArea"));
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(8, 4, 8, 12);
  layout->setSpacing(8);
  layout->addWidget(buildLeftSide());
  // The right side takes all extra width through stretch 1, while the left group box stays fixed
  // at 339 pixels.
  layout->addWidget(buildRightSide(), 1);
  setCentralWidget(central);

  // The two entry buttons run the same TipEntry command as the tool bar.
  navigation_->bind(BOpen1, Command::OpenSlip);
  navigation_->bind(BEigene, Command::TipEntry);
  navigation_->bind(BEigene2, Command::TipEntry);
  connect(BDemo, &QPushButton::clicked, this, [this] { BDemoClick(); });
  connect(BNeu, &QPushButton::clicked, this, [this] { BNeuClick(); });
  connect(BSave1, &QPushButton::clicked, this, [this] { BSave1Click(); });
  connect(BAuswerten, &QPushButton::clicked, this, [this] { BAuswertenClick(); });
  // Picking a date shows that draw's numbers on the buttons, and picking the pending new entry
  // clears them.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { ShowDraw(); });
  // Image3 is a label, so its click arrives through eventFilter on the mouse release.
  Image3->installEventFilter(this);
  Image3->setCursor(Qt::PointingHandCursor);
  Image3->setToolTip(QStringLiteral("Gewinnquoten im Internet ansehen"));
  connect(CBbis, &QCheckBox::toggled, this, [this] { CBbisClick(); });
  // PeriodFrom and PeriodTo follow the combo indices directly. historyChanged sets them once more
  // after refilling the combos with their signals blocked.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) { PeriodFrom = i; });
  connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) { PeriodTo = i; });

  // The window's own entry in "&Datei", after opening a slip.
  QAction* open = navigation_->menuAction(Command::OpenSlip);
  // The import entry is only added when the navigation built a menu named MenuDatei and an
  // OpenSlip action.
  if (auto* fileMenu = menuBar()->findChild<QMenu*>(QStringLiteral("MenuDatei")); fileMenu && open) {
    MenuImport = new QAction(QStringLiteral("Importieren..."), fileMenu);
    MenuImport->setObjectName(QStringLiteral("MenuImport"));
    const auto entries = fileMenu->actions();
    const auto at = entries.indexOf(open);
    // If the open entry is the last one, a null before-action appends the import entry at the end
    // of the menu.
    fileMenu->insertAction(at + 1 < entries.size() ? entries[at + 1] : nullptr, MenuImport);
    connect(MenuImport, &QAction::triggered, this, [this] { MenuImportClick(); });
  }
  // Drops of local files are handled by dragEnterEvent and dropEvent.
  setAcceptDrops(true);
}

QWidget* TFAuswertung::buildLeftSide() {
  Gr1 = Make<QGroupBox>(this, "Gr1", QStringLiteral("Gewinnreihen"));
  Gr1->setFont(BoldFont());
  Gr1->setFixedWidth(339);
  auto* column = new QVBoxLayout(Gr1);
  column->setContentsMargins(10, 6, 10, 8);
  column->setSpacing(0);

  drawChooserPanel = Make<QFrame>(Gr1, "drawChooserPanel");
  drawChooserPanel->setFont(ProgramFont());
  // The panel is 319 wide, which is the 339-wide box minus its two 10-pixel margins, the same
  // width as PG2.
  drawChooserPanel->setFixedSize(319, 52);
  drawDateLabel = Make<QLabel>(drawChooserPanel, "drawDateLabel", QStringLiteral("Datum"));
  drawDateLabel->setGeometry(2, 2, 90, 14);
  Combo1 = Make<QComboBox>(drawChooserPanel, "Combo1");
  Combo1->setGeometry(0, 18, 100, 24);
  Combo1->setPlaceholderText(Q(kChooseText));
  Image3 = Make<QLabel>(drawChooserPanel, "Image3");
  Image3->setGeometry(106, 21, 18, 18);
  Image3->setPixmap(LinkPicture(QSize(18, 18)));
  addDrawsLabel = Make<QLabel>(drawChooserPanel, "addDrawsLabel", QStringLiteral("Gewinnreihen ergänzen"));
  addDrawsLabel->setGeometry(140, 2, 179, 14);
  BNeu = MakeButton(drawChooserPanel, "BNeu", "Neue\nZahlen", QSize(84, 34));
  BNeu->move(140, 17);
  BSave1 = MakeButton(drawChooserPanel, "BSave1", "Speichern", QSize(84, 34));
  BSave1->move(231, 17);
  column->addWidget(drawChooserPanel);
  column->addSpacing(4);

  // Draw entry: 5 aus 50 (317 x 151) over 2 aus 12 (54); the buttons come at creation.
  PZahlen = Make<QFrame>(Gr1, "PZahlen");
  PZahlen->setFont(ProgramFont());
  // Builds one titled panel inside PZahlen and returns its clear picture through clear. P50 gets
  // Image1 and any other name gets Image2, and eventFilter maps these two to ClearMain and
  // ClearStars.
  auto makeArea = [this](const char* name, const char* header, int top, int height, QLabel*& clear) {
    auto* area = Make<QFrame>(PZahlen, name);
    area->setGeometry(1, top, 317, height);
    area->setFrameShape(QFrame::StyledPanel);
    auto* head = Make<QLabel>(area, (std::string(name) + "Header").c_str(), QString::fromUtf8(header));
    head->setGeometry(1, 1, 315, 20);
    head->setFont(BoldFont());
    head->setAutoFillBackground(true);
    QPalette palette = head->palette();
    palette.setColor(QPalette::Window, QColor(0xDC, 0xE4, 0xF2));
    palette.setColor(QPalette::WindowText, QColor(0x1E, 0x3C, 0x8C));
    head->setPalette(palette);
    clear = Make<QLabel>(area, name == std::string("P50") ? "Image1" : "Image2");
    clear->setPixmap(ClearPicture());
    // The clear picture sits at the right end of the header, at x = 317 - 19 = 298.
    clear->setGeometry(317 - 19, 3, 16, 16);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setToolTip(QStringLiteral("Alle Markierungen löschen"));
    clear->installEventFilter(this);
    return area;
  };
  P50 = makeArea("P50", "  5 aus 50", 1, 151, Image1);
  // The star panel starts below the main panel and a 4-pixel gap: 1 + 151 + 4 = 156.
  P8 = makeArea("P8", "  2 aus 12 (Sterne)", 1 + 151 + 4, 54, Image2);
  BCopy = Make<QToolButton>(P50, "BCopy");
  BCopy->setIcon(PasteIcon());
  BCopy->setToolTip(QStringLiteral("Gewinnzahlen aus der Zwischenablage markieren"));
  BCopy->setAutoRaise(true);
  // The paste button sits just left of the clear picture: x = 317 - 20 - 26 = 271, and with a
  // width of 26 it ends at 297.
  BCopy->setGeometry(317 - 20 - 26, 0, 26, 22);
  connect(BCopy, &QToolButton::clicked, this, [this] { BCopyClick(); });
  column->addWidget(PZahlen);
  column->addSpacing(10);

  PG2 = Make<QFrame>(Gr1, "PG2");
  PG2->setFont(ProgramFont());
  PG2->setFixedWidth(319);
  auto* list = new QVBoxLayout(PG2);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(3);
  LGa1 = Make<QLabel>(PG2, "LGa1");
  LGa1->setFont(BoldFont());
  list->addWidget(LGa1);
  G1 = Make<QTableView>(PG2, "G1");
  // Left-aligned, because setUpDrawList gives G1 a fixed width.
  list->addWidget(G1, 1, Qt::AlignLeft);
  column->addWidget(PG2, 1);
  // Needs G1, which is made just above. The model it creates keeps a reference to the store's draw
  // vector, so the store must outlive this window.
  setUpDrawList();
  return Gr1;
}

QWidget* TFAuswertung::buildRightSide() {
  Gr2 = Make<QGroupBox>(this, "Gr2", QStringLiteral("Spielreihen-Auswertung"));
  Gr2->setFont(BoldFont());
  Gr2->setMinimumWidth(450);
  auto* column = new QVBoxLayout(Gr2);
  column->setContentsMargins(8, 6, 8, 8);
  column->setSpacing(6);

  POben = Make<QFrame>(Gr2, "POben");
  POben->setFont(ProgramFont());
  POben->setFixedHeight(42);
  auto* top = new QHBoxLayout(POben);
  top->setContentsMargins(0, 2, 0, 2);
  top->setSpacing(6);
  BOpen1 = MakeButton(POben, "BOpen1", "Spielschein-\nDatei öffnen", QSize(98, 38));
  BEigene2 = MakeButton(POben, "BEigene2", "Eigene\neingeben", QSize(98, 38));
  top->addWidget(BOpen1);
  top->addWidget(BEigene2);
  top->addStretch(1);
  column->addWidget(POben);

  auto* upper = Make<QWidget>(Gr2, "slipArea");
  upper->setFont(ProgramFont());
  auto* upperRow = new QHBoxLayout(upper);
  upperRow->setContentsMargins(0, 0, 0, 0);
  upperRow->setSpacing(8);
  // The slip pages lie under the welcome panel until the first slip is opened.
  auto* slipStack = Make<QWidget>(upper, "slipStack");
  auto* stack = new QGridLayout(slipStack);
  stack->setContentsMargins(0, 0, 0, 0);
  PC1 = Make<QTabWidget>(slipStack, "PC1");
  PC1->setDocumentMode(true);
  // PC1 and the welcome panel share grid cell 0,0, so the panel covers the slip tabs.
  stack->addWidget(PC1, 0, 0);
  stack->addWidget(buildWelcomePanel(), 0, 0);
  // Raising PInfo keeps it on top of PC1 until OpenSlipPage hides it.
  PInfo->raise();
  upperRow->addWidget(slipStack, 1);
  upperRow->addWidget(buildPeriodControls(), 0, Qt::AlignTop);

  PCF1 = Make<QTabWidget>(Gr2, "PCF1");
  PCF1->setFont(ProgramFont());
  PCF1->setDocumentMode(true);

  evaluationSplitter = Make<QSplitter>(Gr2, "evaluationSplitter", Qt::Vertical);
  evaluationSplitter->setChildrenCollapsible(false);
  evaluationSplitter->addWidget(upper);
  evaluationSplitter->addWidget(PCF1);
  evaluationSplitter->setStretchFactor(0, 0);
  evaluationSplitter->setStretchFactor(1, 1);
  // The first split gives the slips 320 and the results 220. Stretch 1 sends any extra height to
  // the result tabs, and neither part can be collapsed.
  evaluationSplitter->setSizes({320, 220});
  column->addWidget(evaluationSplitter, 1);
  return Gr2;
}

QWidget* TFAuswertung::buildWelcomePanel() {
  // Made with this window as its parent; the grid layout in buildRightSide then places it over
  // PC1.
  PInfo = Make<QFrame>(this, "PInfo");
  PInfo->setFrameShape(QFrame::StyledPanel);
  PInfo->setAutoFillBackground(true);
  QPalette palette = PInfo->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFD, 0xF2));
  PInfo->setPalette(palette);
  PInfo->setMinimumSize(270, 300);

  auto* column = new QVBoxLayout(PInfo);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  welcomeImage = Make<QLabel>(PInfo, "welcomeImage");
  welcomeImage->setPixmap(WelcomePicture(QSize(104, 104)));
  welcomeImage->setFixedSize(104, 104);
  head->addWidget(welcomeImage);
  helloLabel = Make<QLabel>(PInfo, "helloLabel", QStringLiteral("Hallo!"));
  helloLabel->setFont(BoldFont(16));
  helloLabel->setStyleSheet(QStringLiteral("color: #1E3C8C;"));
  head->addWidget(helloLabel, 1, Qt::AlignVCenter | Qt::AlignHCenter);
  column->addLayout(head);

  welcomeText1 = Make<QLabel>(PInfo, "welcomeText1",
                              BreakAtHyphens(QStringLiteral("Keine Angst, das Bild verschwin- det, sobald eine "
                                                            "Datei mit Tipp- reihen geladen wird.")));
  welcomeText2 = Make<QLabel>(PInfo, "welcomeText2",
                              BreakAtHyphens(QStringLiteral("Geben Sie Ihre eigenen Tipprei- hen ein oder laden Sie "
                                                            "einen Demo-Schein.")));
  column->addWidget(welcomeText1);
  column->addWidget(welcomeText2);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  BEigene = MakeButton(PInfo, "BEigene", "Eigene\neingeben", QSize(98, 38));
  BDemo = MakeButton(PInfo, "BDemo", "Demo-\nSchein", QSize(98, 38));
  buttons->addWidget(BEigene);
  buttons->addWidget(BDemo);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return PInfo;
}

QWidget* TFAuswertung::buildPeriodControls() {
  PObenRechts = Make<QFrame>(this, "PObenRechts");
  // The fixed 140-pixel width keeps the period column beside the slips from growing with the
  // window.
  PObenRechts->setFixedWidth(140);
  auto* column = new QVBoxLayout(PObenRechts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  evaluationLabel = Make<QLabel>(PObenRechts, "evaluationLabel", QStringLiteral("Auswertung"));
  evaluationLabel->setFont(BoldFont());
  forLabel = Make<QLabel>(PObenRechts, "forLabel", QStringLiteral("für:"));
  ComboBox1 = Make<QComboBox>(PObenRechts, "ComboBox1");
  ComboBox1->setPlaceholderText(Q(kChooseText));
  CBbis = Make<QCheckBox>(PObenRechts, "CBbis", QStringLiteral("bis:"));
  toDateLabel = Make<QLabel>(PObenRechts, "toDateLabel", QStringLiteral("Datum"));
  Combo2 = Make<QComboBox>(PObenRechts, "Combo2");
  Combo2->setPlaceholderText(Q(kChooseText));
  CBAlle = Make<QCheckBox>(PObenRechts, "CBAlle", BreakAtHyphens(QStringLiteral("Sämtliche Dateien zu- sammen auswerten")));
  CBAlle->setChecked(true);
  // Only meaningful with more than one slip page.
  CBAlle->setEnabled(false);
  BAuswerten = MakeButton(PObenRechts, "BAuswerten", "Auswerten", QSize(98, 38));
  BAuswerten->setFont(BoldFont());

  column->addWidget(evaluationLabel);
  column->addSpacing(4);
  column->addWidget(forLabel);
  column->addWidget(ComboBox1);
  column->addSpacing(8);
  column->addWidget(CBbis);
  column->addWidget(toDateLabel);
  column->addWidget(Combo2);
  column->addSpacing(12);
  column->addWidget(CBAlle);
  column->addSpacing(14);
  column->addWidget(BAuswerten);
  column->addStretch(1);
  // Sets the end-date controls to match CBbis. The check box starts unchecked, so Combo2 and its
  // label begin disabled.
  CBbisClick();
  return PObenRechts;
}

void TFAuswertung::setUpDrawList() {
  // The model reads store_.draws() live, so it follows every change to the history. How many rows
  // it shows is set later by historyChanged.
  drawList_ = new DrawListModel(store_.draws(), this);
  G1->setModel(drawList_);
  G1->setSelectionMode(QAbstractItemView::NoSelection);
  G1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  G1->setWordWrap(false);
  G1->setCornerButtonEnabled(false);
  G1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  G1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  G1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  QHeaderView* rows = G1->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed 16-pixel rows together with ScrollPerItem make each scroll step exactly one draw.
  rows->setDefaultSectionSize(16);

  QHeaderView* columns = G1->horizontalHeader();
  columns->setMinimumSectionSize(1);
  columns->setSectionResizeMode(QHeaderView::Fixed);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  columns->setFixedHeight(17);
  // Column widths are 67 for the date, 32 for each of the five numbers and 30 for each of the two
  // stars.
  for (int c = 0; c < 8; ++c) G1->setColumnWidth(c, c == 0 ? 67 : (c >= 6 ? 30 : 32));

  G1->setItemDelegate(new GridCellDelegate(
      [](const QModelIndex& index, const QStyleOptionViewItem& option) {
        // The date column uses the fixed-cell look, and number cells are white with black centred
        // text.
        if (index.column() == 0) return FixedCellStyle(option);
        return CellStyle{Qt::white, Qt::black, option.font, CellAlign::Centre};
      },
      G1));

  const int frame = 2 * G1->frameWidth();
  // The width fits the columns exactly: 67 + 160 + 60 = 287, plus the frame and the vertical
  // scroll bar. That is why the horizontal scroll bar can stay off.
  G1->setFixedWidth(67 + 5 * 32 + 2 * 30 + frame + G1->verticalScrollBar()->sizeHint().width());
  // The minimum height is the 17-pixel header plus 17 rows of 16 pixels plus the frame, which is
  // 289 before the frame.
  G1->setMinimumHeight(17 + 17 * 16 + frame);
}

// ---- creation and closing -------------------------------------------------------------------

void TFAuswertung::FormCreate() {
  setWindowTitle(Q(WindowCaption("- Zentrale")));
  // Reads back the all-files choice that closeEvent saved.
  CBAlle->setChecked(IniFile::Load(store_.dataFile(kIniFileName)).read(ini::kAuswertungAlle));
  // The buttons must exist before the newest draw is selected at the end, because selecting it
  // shows its numbers through them.
  buildNumberButtons();
  loadDrawHistory();
  // The amounts of the evaluation. An unreadable quota file is said once, here: without it every
  // win would be paid at the standard amount without a word.
  if (auto quotas = store_.loadQuotas(); !quotas)
    MessageBox::show(this, MessageBox::Warning,
                     Q(quotas.error().message + "\r\rBis das behoben ist, rechnet die Auswertung mit den "
                                                "Standardquoten."));
  else if (!quotas->empty())
    MessageBox::show(this, MessageBox::Warning, Q(*quotas));
  // Remembered slips are opened after the history is loaded, and each one that opens hides the
  // welcome panel.
  openRememberedSlips();
  adjustSize();
  // Selecting the newest draw fires Combo1's signal, so ShowDraw marks its numbers. At creation no
  // draw is pending, so the last entry is the newest stored draw. With an empty history nothing is
  // selected.
  if (!store_.draws().empty()) Combo1->setCurrentIndex(Combo1->count() - 1);
}

void TFAuswertung::buildNumberButtons() {
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 10; ++j) {
      // Ten numbers per row, e.g. i = 3 and j = 4 give n = 24.
      const int n = 10 * (i - 1) + j;
      auto* button = new QPushButton(QString::number(n), P50);
      button->setObjectName(QStringLiteral("lot%1").arg(n));
      button->setProperty("tag", n);
      // The buttons step by 31 pixels across and 25 down, so number 24 sits at x = 31·4 − 29 = 95
      // and y = 25·3 − 1 = 74.
      button->setGeometry(31 * j - 29, 25 * i - 1, 30, 24);
      button->setFocusPolicy(Qt::NoFocus);
      setMarkFont(button, false, false);
      connect(button, &QPushButton::clicked, this, [this, n] { ToggleMain(n); });
      // mainButtons is indexed by the number itself, so this code never fills index 0.
      mainButtons[static_cast<std::size_t>(n)] = button;
    }
  }
  for (int star = 1; star <= 12; ++star) {
    auto* button = new QPushButton(QString::number(star), P8);
    button->setObjectName(QStringLiteral("lot8%1").arg(star));
    // Star tags are 80 + star, and the click handler subtracts 80 again. Star 12, for example, has
    // tag 92.
    button->setProperty("tag", 80 + star);
    // Star buttons step by 25 pixels, so star 1 sits at x = 6 and star 12 at x = 281.
    button->setGeometry(25 * star - 19, 22, 24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    setMarkFont(button, true, false);
    connect(button, &QPushButton::clicked, this, [this, button] { ToggleStar(button->property("tag").toInt() - 80); });
    starButtons[static_cast<std::size_t>(star)] = button;
  }
  // The size comes from the two panels: the height is 151 + 54 + 7 = 212 and the width is 317 + 2
  // = 319.
  PZahlen->setFixedSize(P50->width() + 2, P8->height() + P50->height() + 7);
}

// A marked button gets bold, larger dark-red text, 12 pt for numbers and 10 pt for stars. An
// unmarked one returns to 9 pt black.
void TFAuswertung::setMarkFont(QPushButton* button, bool star, bool marked) {
  QFont font = ProgramFont();
  font.setPointSize(marked ? (star ? 10 : 12) : 9);
  font.setBold(marked);
  button->setFont(font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, marked ? QColor(0xB0, 0x10, 0x10) : QColor(Qt::black));
  button->setPalette(palette);
}

// ---- draw entry -----------------------------------------------------------------------------

void TFAuswertung::ToggleMain(int n) { showToggle(marks_.toggleMain(n), n, false); }
void TFAuswertung::ToggleStar(int s) { showToggle(marks_.toggleStar(s), s, true); }

// marks_ has already decided the outcome. The button is only looked up for an in-range value, so
// OutOfRange never indexes the arrays. Full leaves the buttons as they are and shows the message
// for a full set of numbers or stars.
void TFAuswertung::showToggle(DrawMarks::Toggle toggle, int n, bool star) {
  QPushButton* button = toggle == DrawMarks::Toggle::OutOfRange ? nullptr
                        : star ? starButtons[static_cast<std::size_t>(n)]
                               : mainButtons[static_cast<std::size_t>(n)];
  switch (toggle) {
    case DrawMarks::Toggle::Marked: setMarkFont(button, star, true); break;
    case DrawMarks::Toggle::Unmarked: setMarkFont(button, star, false); break;
    case DrawMarks::Toggle::Full:
      MessageBox::show(this, MessageBox::Information, Q(star ? kTwoStarsMarkedMessage : kFiveNumbersMarkedMessage));
      break;
    case DrawMarks::Toggle::OutOfRange: break;
  }
}

// Resets the look of buttons 1 to kMaxMain and then the marks themselves, so the two agree again.
void TFAuswertung::ClearMain() {
  for (int n = 1; n <= kMaxMain; ++n) setMarkFont(mainButtons[static_cast<std::size_t>(n)], false, false);
  marks_.clearMain();
}

void TFAuswertung::ClearStars() {
  for (int s = 1; s <= kMaxStar; ++s) setMarkFont(starButtons[static_cast<std::size_t>(s)], true, false);
  marks_.clearStars();
}

void TFAuswertung::ShowDraw() {
  const auto& draws = store_.draws();
  const int k = Combo1->currentIndex();
  // Nothing chosen: nothing to show.
  if (k < 0 || k > static_cast<int>(draws.size())) return;
  // Any valid choice, the pending entry included, first clears all marks.
  ClearMain();
  ClearStars();
  // The pending new draw has no numbers yet: it shows none.
  if (k == static_cast<int>(draws.size())) return;
  const TGewZahlen& draw = draws[static_cast<std::size_t>(k)];
  // The marks go through ToggleMain and ToggleStar, so marks_ and the buttons change together.
  // Because everything was just cleared, each toggle marks its number.
  for (std::uint8_t n : draw.GZ) ToggleMain(n);
  for (std::uint8_t s : draw.SZ) ToggleStar(s);
}

void TFAuswertung::BNeuClick() {
  const auto& draws = store_.draws();
  const double now = NowDayNumber();
  // Only one new draw can be pending, and it must be saved before another one is added.
  if (pendingDate_) {
    MessageBox::show(this, MessageBox::Error, Q(kCompletePreviousMessage));
    return;
  }
  if (draws.empty()) {
    // The first draw of a history has no draw before it to be dated from: the user dates it.
    const auto answer = TextPrompt::ask(
        this, QStringLiteral("Erste Ausspielung"),
        QStringLiteral("Es sind noch keine Gewinnreihen gespeichert.\nDatum der Ausspielung (TT.MM.JJJJ):"),
        Q(DateText(LatestDrawDayOnOrBefore(TodayDayNumber()))));
    // Cancelling the prompt leaves everything unchanged.
    if (!answer) return;
    const auto date = ParseDateText(answer->trimmed().toStdString());
    if (!date) {
      MessageBox::show(this, MessageBox::Error,
                       QStringLiteral("\"%1\" ist kein gültiges Datum. Bitte geben Sie es in der Form TT.MM.JJJJ "
                                      "ein.\r\rIch breche erst einmal ab.")
                           .arg(answer->trimmed()));
      return;
    }
    ClearMain();
    ClearStars();
    // A date later than now brings up the clairvoyance notice before the date becomes pending.
    if (*date > now) MessageBox::show(this, MessageBox::Confirmation, Q(kClairvoyanceMessage));
    pendingDate_ = *date;
  } else {
    // PlanNewDraw works out the next draw date from the history and the current time. An error
    // stops here and changes nothing.
    const auto next = PlanNewDraw(draws, now);
    if (!next) {
      MessageBox::showError(this, next.error());
      return;
    }
    ClearMain();
    ClearStars();
    if (next->inFuture) MessageBox::show(this, MessageBox::Confirmation, Q(kClairvoyanceMessage));
    pendingDate_ = next->date;
  }
  // The pending date is appended after all stored dates and selected, which runs ShowDraw. Its
  // index equals draws.size(), so no numbers are shown and the user marks them.
  Combo1->addItem(Q(DateText(*pendingDate_)));
  Combo1->setCurrentIndex(Combo1->count() - 1);
}

void TFAuswertung::BSave1Click() {
  // Combines the current marks with the chosen combo entry, which may be the pending one, into the
  // index and draw to store. Its error message is shown as it stands.
  const auto chosen = ChooseDrawToStore(marks_, store_.draws(), pendingDate_, Combo1->currentIndex());
  if (!chosen) {
    MessageBox::show(this, MessageBox::Error, Q(chosen.error().message));
    return;
  }
  // The lists are rebuilt from the store's signal, by then without the pending entry.
  const std::optional<double> pending = std::exchange(pendingDate_, std::nullopt);
  // If storing fails, the pending date comes back. Its combo entry is still there because no
  // refill happened, so the user can try saving again.
  if (auto saved = store_.storeDraw(chosen->index, chosen->draw); !saved) {
    pendingDate_ = pending;
    MessageBox::showError(this, saved.error());
  }
}

void TFAuswertung::historyChanged() {
  const auto& draws = store_.draws();
  const int count = static_cast<int>(draws.size());
  // ComboBox1's count before the refill tells how many draws were known, which shows whether new
  // ones were added.
  const int before = ComboBox1->count();
  // Without a file the grid keeps its designed empty rows; a history shows exactly its draws.
  if (count > 0) historyFileThere_ = true;
  // With no file and no draws the grid keeps its 23 empty rows; with 120 draws it shows 120 rows.
  drawList_->setShownDraws(historyFileThere_ ? count : DrawListModel::kDesignRows);
  LGa1->setText(Q(HistoryHeadingText(draws)));

  QStringList texts;
  texts.reserve(count + 1);
  for (const auto& text : DrawDateTexts(draws)) texts << Q(text);
  const int chosen = Combo1->currentIndex();
  const int from = ComboBox1->currentIndex(), to = Combo2->currentIndex();
  {
    // The signals are blocked so the refill neither runs ShowDraw nor changes PeriodFrom and
    // PeriodTo halfway. Both are set once after this block.
    const QSignalBlocker blockChooser(Combo1), blockFrom(ComboBox1), blockTo(Combo2);
    for (QComboBox* list : {Combo1, ComboBox1, Combo2}) {
      list->clear();
      list->addItems(texts);
    }
    // A pending new draw keeps its entry at the end of Combo1.
    if (pendingDate_) Combo1->addItem(Q(DateText(*pendingDate_)));
    // The chosen draw stays chosen; a saved new draw is where the pending entry was.
    Combo1->setCurrentIndex(chosen < Combo1->count() ? chosen : -1);
    if (before > 0 && count > before) {
      // New draws: the period moves on to end on the newest, starting at the draw before them.
      ComboBox1->setCurrentIndex(before - 1);
      Combo2->setCurrentIndex(count - 1);
    } else if (before > 0 && from < count && to < count) {
      ComboBox1->setCurrentIndex(from);
      Combo2->setCurrentIndex(to);
    } else {
      // On the first fill or after the history shrank, the period is the newest draw alone. With
      // no draws both indices become -1, so nothing is chosen.
      ComboBox1->setCurrentIndex(count - 1);
      Combo2->setCurrentIndex(count - 1);
    }
  }
  PeriodFrom = ComboBox1->currentIndex();
  PeriodTo = Combo2->currentIndex();
  // Scrolls only when draws were added to a history that already had some. The first load is
  // scrolled by showEvent.
  if (count > before && before > 0) G1->scrollToBottom();
}

void TFAuswertung::BCopyClick() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip || !clip->hasText()) return;
  // Turns the clipboard text into numbers, each flagged as star or not. On a parse error the
  // message is shown and nothing is marked.
  const auto numbers = ParsePastedDraw(clip->text().toStdString());
  if (!numbers) {
    MessageBox::showError(this, numbers.error());
    return;
  }
  // Nothing is cleared first, so pasted numbers go through the same toggles as clicks, on top of
  // whatever was marked before.
  for (const PastedNumber& p : *numbers) {
    if (p.star)
      ToggleStar(p.number);
    else
      ToggleMain(p.number);
  }
}

// ---- slips and evaluation -------------------------------------------------------------------

void TFAuswertung::BOpenClick() {
  const QString path = FileDialog::openFile(this, QStringLiteral("Datei wählen"), store_.dataFolder(), Q(kSlipFilter));
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) OpenSlipPage(path);
}

void TFAuswertung::BDemoClick() {
  // The demo slip is looked for in the data folder.
  const std::string demo = store_.dataFile(kDemoSlipFileName);
  if (!FileExists(demo)) {
    MessageBox::show(this, MessageBox::Error,
                     QStringLiteral("Die Demo-Datei wurde nicht gefunden, offensichtlich wurde sie gelöscht.\r\rIch "
                                    "muss abbrechen."));
    return;
  }
  OpenSlipPage(Q(demo));
}

bool TFAuswertung::OpenSlipPage(const QString& path) {
  auto rows = LoadCheckedSlipRows(path.toStdString());
  if (!rows) {
    MessageBox::showError(this, rows.error());
    return false;
  }
  // SlipPageCount only grows, so page tags stay unique. Page n keeps a copy of its rows at
  // slipRows_[n - 1] for BAuswertenClick, because the frame gets the moved original.
  const int n = ++SlipPageCount;
  slipRows_.resize(static_cast<std::size_t>(n));
  slipRows_[static_cast<std::size_t>(n - 1)] = *rows;

  auto* page = new QWidget(PC1);
  page->setObjectName(QStringLiteral("TabG%1").arg(n));
  page->setProperty("tag", n);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new TFrFrame1(n, std::move(*rows), page));
  // The tab is titled with the file name without its last extension.
  PC1->addTab(page, QFileInfo(path).completeBaseName());
  PC1->setCurrentWidget(page);
  // The all-files choice becomes usable once there is a second page.
  CBAlle->setEnabled(PC1->count() > 1);
  // Hides the welcome panel that lay over PC1.
  PInfo->hide();
  return true;
}

TFrFrame2* TFAuswertung::NewResultPage() {
  // The page takes its number from EvalCount, so the caller sets EvalCount first, as the
  // evaluation's finish handler does.
  const int n = EvalCount;
  auto* page = new QWidget(PCF1);
  page->setObjectName(QStringLiteral("TabA%1").arg(n));
  page->setProperty("tag", n);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new TFrFrame2(n, page, &store_);
  layout->addWidget(frame);
  // The tab starts without a title, and the caller sets it once the result caption is known.
  PCF1->addTab(page, QString());
  PCF1->setCurrentWidget(page);
  return frame;
}

void TFAuswertung::BAuswertenClick() {
  // Only one evaluation runs at a time, and a click during a run does nothing.
  if (evaluation_->running()) return;
  // The job works on copies: the history may change while it runs.
  struct Input {
    std::vector<TGewZahlen> draws;
    std::vector<TQuoten> quotas;
    PeriodChoice period;
    std::vector<std::pair<std::string, std::vector<TSchein>>> slips;
    int number = 0;
  };
  // The period is the two combo indices plus whether the end date is used. The run's number is
  // EvalCount + 1, and it only becomes EvalCount when a result is shown.
  auto in = std::make_shared<Input>(Input{store_.draws(), store_.quotas(), {PeriodFrom, PeriodTo, CBbis->isChecked()},
                                          {}, EvalCount + 1});
  // Several pages together, or the active page alone.
  std::vector<int> pages;
  // All pages are used when there are several and CBAlle is checked; otherwise only the current
  // page is used. With no pages the slip list stays empty.
  if (PC1->count() > 1 && CBAlle->isChecked())
    for (int i = 0; i < PC1->count(); ++i) pages.push_back(i);
  else if (PC1->count() > 0)
    pages.push_back(PC1->currentIndex());
  for (int i : pages) {
    // Tags start at 1, so the page's tag minus 1, not its tab index, finds its rows in slipRows_.
    const int slip = PC1->widget(i)->property("tag").toInt() - 1;
    in->slips.emplace_back(PC1->tabText(i).toStdString(), slipRows_[static_cast<std::size_t>(slip)]);
  }
  // Shared by the work lambda, which fills it, and the finish lambda, which reads it.
  auto out = std::make_shared<std::optional<Result<EvalResult>>>();
  BAuswerten->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  evaluation_->start(
      QStringLiteral("Auswertung"),
      [in, out](JobControl&) {
        // Builds the request only from the copied input, never from the store or from widgets.
        EvalRequest request{in->draws, in->quotas, in->period, {}, in->number};
        for (const auto& [caption, rows] : in->slips) request.slips.push_back({caption, rows});
        *out = Evaluate(request);
      },
      {},
      [this, out, number = in->number] {
        // The cursor and the button are restored before any error message, so a failed run can
        // simply be started again.
        QApplication::restoreOverrideCursor();
        BAuswerten->setEnabled(true);
        Result<EvalResult>& result = **out;
        if (!result) {
          MessageBox::showError(this, result.error());
          return;
        }
        // EvalCount only advances for a result that is shown, so the numbers of result pages have
        // no gaps.
        EvalCount = number;
        TFrFrame2* frame = NewResultPage();
        frame->showResult(std::move(result->table), Q(result->heading));
        // Names the new tab, which NewResultPage has just made current, after the result's
        // caption.
        PCF1->setTabText(PCF1->currentIndex(), Q(result->caption));
      });
}

void TFAuswertung::MenuImportClick() {
  const QStringList paths = FileDialog::openFiles(this, QStringLiteral("Importieren"), store_.dataFolder(),
                                                  QStringLiteral("Ergebnisdateien|*.csv;*.zip|Alle Dateien|*"));
  if (!paths.isEmpty()) importFiles(paths);
}

void TFAuswertung::importFiles(const QStringList& paths) {
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(path.toStdString());
  // A busy cursor during the import, restored before any message is shown.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const auto imported = store_.importResults(files);
  QApplication::restoreOverrideCursor();
  if (!imported) {
    MessageBox::showError(this, imported.error());
    return;
  }
  // On success a summary of what was imported follows the completion notice.
  MessageBox::show(this, MessageBox::Information,
                   QStringLiteral("Import abgeschlossen.\r\r") + Q(ImportSummaryText(*imported)));
}

namespace {
// Only local file URLs count, and anything else in the drop is ignored.
QStringList LocalFiles(const QMimeData* mime) {
  QStringList paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}
}  // namespace

void TFAuswertung::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is only accepted when it brings at least one local file.
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFAuswertung::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Only when every file ends in .emt, in any letter case, are they opened as slips. Any mix goes
  // to the import as a whole.
  const bool slips = std::all_of(paths.begin(), paths.end(), [](const QString& p) {
    return p.endsWith(QStringLiteral(".emt"), Qt::CaseInsensitive);
  });
  // After the drop has ended: a message box inside the drop would hold the other program's drag.
  QTimer::singleShot(0, this, [this, paths, slips] {
    if (!slips) return importFiles(paths);
    // Each slip opens on its own page, and a file that fails shows its error without stopping the
    // rest.
    for (const QString& path : paths) OpenSlipPage(path);
  });
}

void TFAuswertung::Image3Click() {
  // Opens the first of the quota links stored in the data folder.
  auto links = ReadQuotaLinks(store_.dataFile(kQuotaLinksFileName));
  if (!links) {
    MessageBox::showError(this, links.error());
    return;
  }
  const std::string& link = (*links)[0];
  // An empty first link brings a hint about where to enter it, instead of a browser call.
  if (link.empty()) {
    MessageBox::show(this, MessageBox::Information,
                     QStringLiteral("Für den ersten Quoten-Link ist keine gültige Internetadresse gespeichert. Sie "
                                    "können sie im Fenster \"Quoten-Favoriten\" eintragen."));
    return;
  }
  // The address comes from a file: only web pages are opened.
  const auto opened = kw::platform::OpenWebLink(link);
  if (opened == kw::platform::LinkResult::Refused)
    MessageBox::show(this, MessageBox::Warning, kw::platform::RefusedLinkMessage(link));
  else if (opened == kw::platform::LinkResult::Failed)
    MessageBox::show(this, MessageBox::Error, QStringLiteral("Es gab ein Problem mit dem Seitenaufruf."));
}

bool TFAuswertung::eventFilter(QObject* watched, QEvent* event) {
  // A click counts when the left button is released over one of the three pictures: Image3 opens
  // the link, Image1 clears the numbers and Image2 clears the stars.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Image3) Image3Click();
    if (watched == Image1) ClearMain();
    if (watched == Image2) ClearStars();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFAuswertung::loadDrawHistory() {
  // Whether the file exists is noted before loading, so a missing file keeps the designed empty
  // rows. historyChanged is called directly because the store signal is not connected yet.
  historyFileThere_ = FileExists(store_.dataFile(kDrawsFileName));
  if (auto loaded = store_.loadDraws(); !loaded) MessageBox::showError(this, loaded.error());
  historyChanged();
}

void TFAuswertung::openRememberedSlips() {
  // A settings load error is shown, and the recent slip list the store then holds is used anyway.
  if (auto loaded = store_.loadSettings(); !loaded) MessageBox::showError(this, loaded.error());
  // Files that are gone are skipped without a word; they stay in the list.
  for (const std::string& path : store_.settings().recentSlips)
    if (!path.empty() && FileExists(path)) OpenSlipPage(Q(path));
}

void TFAuswertung::CBbisClick() {
  // The end date only takes part when bis is checked, so its combo and label follow the check box.
  Combo2->setEnabled(CBbis->isChecked());
  toDateLabel->setEnabled(CBbis->isChecked());
}

void TFAuswertung::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The player comes for the latest draws: the list opens on its end, once laid out.
  if (!event->spontaneous() && !shownOnce_) {
    shownOnce_ = true;
    // Queued on G1 with a zero timer, so the scroll runs after the first layout has sized the
    // grid.
    QTimer::singleShot(0, G1, [this] { G1->scrollToBottom(); });
  }
}

void TFAuswertung::closeEvent(QCloseEvent* event) {
  // Saves the CBAlle choice that FormCreate reads back. A write error is shown, and the window
  // still closes.
  const bool all = CBAlle->isChecked();
  if (auto written = UpdateIniFile(store_.dataFile(kIniFileName), [all](IniFile& f) { f.write(ini::kAuswertungAlle, all); });
      !written)
    MessageBox::showError(this, written.error());
  event->accept();
}

}  // namespace kw::ui
