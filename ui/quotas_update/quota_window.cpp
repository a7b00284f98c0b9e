/*
 * Runs the quota update window, reached through the shared navigation toolbar. Its data path runs:
 * text pasted into M1 → BTransferClick → amount fields eq[1..] → BInTabelleClick → an unsaved row
 * in the table model for the chosen date → BSaveClick → model table() → SaveQuotas inside
 * store_.change. The store's quotasChanged signal drives refreshDateList, which reloads the model,
 * fits the column widths and refills the date combo; the combo's index doubles as the record
 * index. modified_ marks unsaved table rows so closing can ask first. The online update runs a
 * check through runner_ and applies its result to the store.
 */
#include "ui/quotas_update/quota_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/dates.h"
#include "core/file_io.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/program.h"
#include "core/quota_entry.h"
#include "core/quota_store.h"
#include "core/settings_ini.h"
#include "platform/shell.h"
#include "ui/quotas_update/update_window.h"
#include "ui/common/data_store.h"
#include "ui/common/file_dialog.h"
#include "ui/common/grid_cell.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/quotas_update/quota_table_model.h"
#include "ui/common/named_widget.h"

namespace kw::ui {

namespace {

// Field k: width, left, top inside PQuoten (index 0 unused).
constexpr std::array<int, 14> kFieldWidth = {0, 90, 90, 70, 70, 70, 55, 55, 60, 60, 60, 60, 60, 60};
// Fields that share a top form one row; buildFieldPanel finds the last field of a row where the
// next field's top differs.
constexpr std::array<int, 14> kFieldLeft = {0, 10, 10, 10, 90, 10, 90, 155, 10, 80, 150, 10, 80, 150};
constexpr std::array<int, 14> kFieldTop = {0, 25, 65, 105, 105, 145, 145, 145, 185, 185, 185, 225, 225, 225};
// Used both for the fields and to place Panel6 below the last row.
constexpr int kFieldHeight = 14;
// Date and GK 1 .. GK 13; the table's amounts may widen their column.
constexpr std::array<int, 14> kColumnWidth = {64, 80, 80, 60, 60, 60, 50, 42, 41, 41, 41, 41, 41, 41};
// GQ's minimum height is fourteen rows of this height.
constexpr int kRowHeight = 16;
constexpr int kPanel6Height = 100;
// Left and width of field 13, 10 pixels of air and 8 of frame.
constexpr int kPanelWidth = 150 + 60 + 10 + 8;

// Asked on close only while modified_ is set, that is while table rows are unsaved.
constexpr const char* kSaveFirstQuestion = "Haben Sie alles gespeichert, was zu speichern ist?";

// A red 7-point label whose text passes through BreakAtHyphens; used for the hints inside PQuoten
// and Panel6.
QLabel* RedText(QWidget* parent, const char* name, const char* text) {
  QLabel* label = RegularLabel(parent, name, QString(), true);
  QFont font = ProgramFont();
  font.setPointSize(7);
  label->setFont(font);
  label->setText(BreakAtHyphens(QString::fromUtf8(text)));
  label->setStyleSheet(QStringLiteral("QLabel { color: #E00000; }"));
  return label;
}

// Every class label is measured in all three eras, so the font chosen fits whatever text
// Combo1Change puts in later.
constexpr std::array<Era, 3> kEras = {Era::Early, Era::Middle, Era::Current};

// Gives "GKl. k: hits". When the era has no hits text for the class, a dash stands in its place.
QString ClassLabel(int k, Era era) {
  const char* hits = ClassHits(era)[static_cast<std::size_t>(k)];
  return QStringLiteral("GKl. %1: %2").arg(k).arg(*hits ? QString::fromUtf8(hits) : QStringLiteral("–"));
}

// The hint under the fields names the last class of the chosen day.
QString LastClassHint(int lastClass) {
  // The %1 is filled with the class count of the chosen day; the hint text matches the error
  // BInTabelleClick gives.
  return BreakAtHyphens(QStringLiteral("Zumindest die Quote für die Gewinnklasse %1 muss angegeben werden. Ansonsten "
                                       "sind Lücken unschädlich.")
                            .arg(lastClass));
}

// Builds the navigation table for this window, with its toolbar commands, its own command and its
// hidden commands. About is answered here by emitting the window's aboutRequested signal.
NavigationTable QuotaTable(TFQuoten* window) {
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Programm beenden"},
      {Command::TipEntry, "BEingabe", "Tippreihen eingeben..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::Generator, "BGenerator", "Zufallsgenerator"},
      {Command::TipCentre, "BitBtn3", "Tippcenter"},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::UpdateCheck, "BUpdate", "Online-Aktualisierung"},
      {Command::Calendar, "BKalender", "Kalender"},
      {Command::NOverK, "BNoverK", "n über k"},
      {Command::Calculator, "BCalc", "Taschenrechner"},
      {Command::Settings, "BOptionen", "Einstellungen für das Programm vornehmen..."},
      {Command::WindowHelp, "BHilfe", "Hilfe"},
  };
  table.own = {Command::QuotaUpdate};
  table.hidden = {Command::OpenSlip, Command::Print, Command::PrinterSetup};
  table.helpSearchEntry = true;
  // The lambda captures the window pointer, so the table must not be used after the window is
  // gone.
  table.handlers[Command::About] = [window] { emit window->aboutRequested(); };
  return table;
}

}  // namespace

// navigation_ must exist before buildDesign, which inserts BSave into its toolbar and looks for
// the "MenuDatei" menu in the menu bar.
TFQuoten::TFQuoten(const WindowContext& context, QWidget* parent) : QMainWindow(parent), store_(context.store) {
  setObjectName(QStringLiteral("FQuoten"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, QuotaTable(this), context.commands);
  buildDesign();
  FormCreate();
}

TFQuoten::~TFQuoten() = default;

// True while the online update started by BOnlAktClick is still running.
bool TFQuoten::downloading() const { return runner_.running(); }

// ---- design -------------------------------------------------------------------------------

void TFQuoten::buildDesign() {
  // Saving beside the tip entry button and in "&Datei", with the import of a quota list.
  BSave = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Quoten speichern"), this);
  BSave->setObjectName(QStringLiteral("BSave"));
  QToolBar* bar = navigation_->toolBar();
  const auto barActions = bar->actions();
  // With at least three actions, BSave goes before the third. Otherwise insertAction gets null and
  // appends it at the end.
  bar->insertAction(barActions.size() > 2 ? barActions[2] : nullptr, BSave);
  // The tool button Qt made for the action gets the same object name and a fixed 48 × 38 size.
  if (QWidget* button = bar->widgetForAction(BSave)) {
    button->setObjectName(QStringLiteral("BSave"));
    button->setFixedSize(48, 38);
  }
  connect(BSave, &QAction::triggered, this, &TFQuoten::BSaveClick);
  // The menu entries are only created when a menu of that name exists; otherwise saving and
  // importing are reached from the toolbar alone.
  if (auto* fileMenu = menuBar()->findChild<QMenu*>(QStringLiteral("MenuDatei"))) {
    MenuSave = new QAction(QStringLiteral("Quoten speichern"), fileMenu);
    MenuSave->setObjectName(QStringLiteral("MenuSave"));
    MenuImport = new QAction(QStringLiteral("Quoten importieren..."), fileMenu);
    MenuImport->setObjectName(QStringLiteral("MenuImport"));
    const auto entries = fileMenu->actions();
    // Both entries go before the second entry, save first and import next. With one entry or none,
    // they are appended.
    QAction* before = entries.size() > 1 ? entries[1] : nullptr;
    fileMenu->insertAction(before, MenuSave);
    fileMenu->insertAction(before, MenuImport);
    connect(MenuSave, &QAction::triggered, this, &TFQuoten::BSaveClick);
    connect(MenuImport, &QAction::triggered, this, &TFQuoten::MenuImportClick);
  }

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("PClient"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  auto* top = new QHBoxLayout;
  top->setSpacing(6);
  top->addWidget(buildInfoGroup());
  top->addWidget(buildFieldPanel());
  // Only the paste group stretches sideways; the info group and the field panel have fixed widths.
  top->addWidget(buildPasteGroup(), 1);
  layout->addLayout(top);
  // The table takes all the height left below the top row.
  layout->addWidget(buildTable(), 1);
}

QWidget* TFQuoten::buildInfoGroup() {
  GR1 = Make<QGroupBox>(this, "GR1");
  GR1->setFixedWidth(200);
  auto* column = new QVBoxLayout(GR1);
  column->setSpacing(8);
  headingLabel = RegularLabel(GR1, "headingLabel", QStringLiteral("Gewinnquoten\n-Aktualisierung"), false);
  headingLabel->setFont(BoldFont(12));
  headingLabel->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
  introText = RegularLabel(GR1, "introText",
      QStringLiteral("Für die Auswertung der Spielscheine rechnet das Programm mit den Quoten der Gewinnklassen. Solange "
                     "keine aktuellen Quoten vorhanden sind, wird mit den Standardquoten gerechnet."),
      true);
  manualText = RegularLabel(GR1, "manualText",
      QStringLiteral("Wenn die automatische Aktualisierung über den Button unter diesem Text nicht klappt, haben Sie "
                     "rechts zwei Möglichkeiten der manuellen Pflege der Quoten."),
      true);
  BOnlAkt = Make<QPushButton>(GR1, "BOnlAkt");
  BOnlAkt->setMinimumSize(120, 40);
  LStatus = RegularLabel(GR1, "LStatus", QString(), true);
  LStatus->setFont(BoldFont());
  LStatus->setAlignment(Qt::AlignCenter);
  LStatus->setMargin(3);
  LStatus->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; }"));
  // Hidden until an online update has finished or failed.
  LStatus->hide();
  column->addWidget(headingLabel);
  column->addWidget(introText);
  column->addWidget(manualText);
  column->addWidget(BOnlAkt, 0, Qt::AlignHCenter);
  column->addWidget(LStatus);
  column->addStretch();
  connect(BOnlAkt, &QPushButton::clicked, this, &TFQuoten::BOnlAktClick);
  return GR1;
}

QWidget* TFQuoten::buildFieldPanel() {
  PQuoten = Make<QFrame>(this, "PQuoten");
  PQuoten->setFrameShape(QFrame::StyledPanel);
  // eq and ql are indexed by class number, from 1 up; index 0 stays unused, like the layout
  // arrays.
  for (int k = 1; k <= kClassCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    auto* field = new QLineEdit(PQuoten);
    field->setObjectName(QStringLiteral("eq%1").arg(k));
    field->setGeometry(kFieldLeft[i], kFieldTop[i], kFieldWidth[i], kFieldHeight);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(ProgramFont());
    field->setFrame(false);
    field->setTextMargins(0, 0, 1, 0);
    // A class the chosen day did not have is greyed out.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #FEE9A0; border: 1px solid #B8A060; padding: 0px; } "
                                        "QLineEdit:disabled { background: #E4E4E4; border-color: #C0C0C0; }"));
    // The window filters every field's events: leaving a field or pressing Return normalises it,
    // and keys that would make an invalid amount are swallowed.
    field->installEventFilter(this);
    eq[i] = field;
    auto* label = new QLabel(ClassLabel(k, Era::Current), PQuoten);
    label->setObjectName(QStringLiteral("ql%1").arg(k));
    // As wide as the room up to the next field of the row; the designed 8 points where the
    // text fits, a little smaller where this system's font is wider.
    const bool lastOfRow = k == kClassCount || kFieldTop[i + 1] != kFieldTop[i];
    // The k == kClassCount test comes first, so the arrays are never read past the last class.
    // Classes 1 and 2 get 96 px, just short of the red hints at 108. Field 3: the next field, 4,
    // shares top 105, so room = 90 − 2 − 10 = 78. Field 4: field 5 sits at top 145, so it ends its
    // row: 228 − 4 − 90 = 134. Field 13: 228 − 4 − 150 = 74.
    const int room = k <= 2 ? 96 : (lastOfRow ? kPanelWidth - 4 : kFieldLeft[i + 1] - 2) - kFieldLeft[i];
    QFont font = ProgramFont();
    // Sizes are tried from 8 down to 6 in half points. If even 6 is too wide, the loop ends with
    // the font still at 6.
    for (qreal size = 8; size >= 6; size -= 0.5) {
      font.setPointSizeF(size);
      const QFontMetrics metrics(font);
      int widest = 0;
      for (Era era : kEras) widest = std::max(widest, metrics.horizontalAdvance(ClassLabel(k, era)));
      if (widest <= room) break;
    }
    label->setFont(font);
    // The label sits 13 px above its field; with the first top at 25, it starts at 12.
    label->setGeometry(kFieldLeft[i], kFieldTop[i] - 13, room, 13);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    ql[i] = label;
  }
  QLabel* comma = RedText(PQuoten, "LKomma", "Komma als Dezimal- trennzeichen");
  comma->setGeometry(108, 10, 116, 28);
  QLabel* noDots = RedText(PQuoten, "LPunkte", "Keine Punkte als Tausendertrenn- zeichen und keine Währungsangabe");
  noDots->setGeometry(108, 44, 116, 44);

  Panel6 = Make<QFrame>(PQuoten, "Panel6");
  // 8 px below the last row of fields: with the last top 225 and height 14, Panel6 starts at 247.
  const int panelTop = kFieldTop[13] + kFieldHeight + 8;
  Panel6->setGeometry(4, panelTop, 220, kPanel6Height);
  auto* grid = new QGridLayout(Panel6);
  grid->setContentsMargins(6, 2, 2, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  QLabel* forDraw = RegularLabel(Panel6, "LAusspielung", QStringLiteral("Für Ausspielung"), false);
  Combo1 = Make<QComboBox>(Panel6, "Combo1");
  // The placeholder shows while the index is −1, which refreshDateList sets after every refill.
  Combo1->setPlaceholderText(QStringLiteral("wählen..."));
  Combo1->setFont(ProgramFont());
  Combo1->setMaxVisibleItems(20);
  BInTabelle = Make<QPushButton>(Panel6, "BInTabelle");
  BInTabelle->setFont(ProgramFont());
  BInTabelle->setMinimumHeight(36);
  // Combo1Change rewrites this hint with the class count of the chosen day.
  LKlasse13 = RedText(Panel6, "LKlasse13", "");
  LKlasse13->setText(LastClassHint(kClassCount));
  QLabel* classThirteen = LKlasse13;
  grid->addWidget(forDraw, 0, 0);
  grid->addWidget(Combo1, 0, 1);
  grid->addWidget(BInTabelle, 1, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(classThirteen, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // The height is 225 + 100 + 28 = 353. FormCreate later gives GR1 and Gr2 the same height.
  PQuoten->setFixedSize(kPanelWidth, kFieldTop[13] + kPanel6Height + 28);

  // The lambda drops the index the signal passes. The signal also fires from FormCreate's
  // setCurrentIndex, but not from refreshDateList, which blocks it.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1Change(); });
  connect(BInTabelle, &QPushButton::clicked, this, &TFQuoten::BInTabelleClick);
  return PQuoten;
}

QWidget* TFQuoten::buildPasteGroup() {
  Gr2 = Make<QGroupBox>(this, "Gr2", QStringLiteral("Gewinnquoten aus Webseiten kopieren"));
  Gr2->setFont(BoldFont());
  auto* column = new QVBoxLayout(Gr2);
  column->setSpacing(5);
  pasteText = RegularLabel(Gr2, "pasteText",
      QStringLiteral("Sie können Gewinnquoten aus Webseiten kopieren und in das folgende Textfeld einfügen. Die Angaben "
                     "müssen in Spalten angeordnet sein und müssen ohne Spaltenüberschriften kopiert werden. Siehe "
                     "nachfolgendes Beispiel. Übertragen werden nur die Eurobeträge."),
      true);
  M1 = Make<QPlainTextEdit>(Gr2, "M1");
  M1->setFont(ProgramFont());
  M1->setLineWrapMode(QPlainTextEdit::NoWrap);
  M1->setPlainText(Q(QuotaTextSample()));
  M1->setMinimumHeight(90);
  // Tab positions after the widest field of each column of the sample, so that its columns
  // line up; the field is as wide as the sample.
  const QFontMetrics metrics(ProgramFont());
  std::vector<int> widths;
  // Each tab-separated column of the sample gets the width of its widest field. For example,
  // widths 40, 100 and 60 give stops at 52 and 164 (12 px of air each), and a minimum width of 164
  // + 60 plus frame, margins, scroll bar and 4.
  for (const QString& line : M1->toPlainText().split(QLatin1Char('\n'))) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    widths.resize(std::max(widths.size(), static_cast<std::size_t>(fields.size())));
    for (qsizetype f = 0; f < fields.size(); ++f)
      widths[static_cast<std::size_t>(f)] = std::max(widths[static_cast<std::size_t>(f)], metrics.horizontalAdvance(fields[f]));
  }
  QList<qreal> stops;
  qreal x = 0;
  // Stops lie only between columns: n columns give n − 1 stops, and x ends at the start of the
  // last column.
  for (std::size_t f = 0; f + 1 < widths.size(); ++f) stops << (x += widths[f] + 12);
  QTextOption option = M1->document()->defaultTextOption();
  option.setTabArray(stops);
  M1->document()->setDefaultTextOption(option);
  M1->setMinimumWidth(static_cast<int>(x) + (widths.empty() ? 0 : widths.back()) + 2 * M1->frameWidth() +
                      2 * static_cast<int>(M1->document()->documentMargin()) +
                      M1->verticalScrollBar()->sizeHint().width() + 4);

  auto* controls = new QHBoxLayout;
  Label4 = RegularLabel(Gr2, "Label4", QString(), false);
  Spin2 = Make<QSpinBox>(Gr2, "Spin2");
  // The column of the pasted text that holds the euro amount, handed to ImportQuotaText. It is
  // read from the ini file on creation and written on close; QSpinBox clamps an out-of-range saved
  // value into 1..8.
  Spin2->setRange(1, 8);
  Spin2->setValue(3);
  Spin2->setFont(ProgramFont());
  BTransfer = Make<QPushButton>(Gr2, "BTransfer");
  BDel = Make<QPushButton>(Gr2, "BDel");
  for (QPushButton* b : {BTransfer, BDel}) {
    b->setFont(ProgramFont());
    b->setMinimumSize(70, 36);
  }
  controls->addWidget(Label4);
  controls->addWidget(Spin2);
  controls->addStretch();
  controls->addWidget(BTransfer);
  controls->addWidget(BDel);

  auto* links = new QHBoxLayout;
  QLabel* linksLabel = RegularLabel(Gr2, "LLinks", QStringLiteral("Quoten im Internet:"), false);
  PLink1 = Make<QLabel>(Gr2, "PLink1", QStringLiteral("Link 1"));
  PLink2 = Make<QLabel>(Gr2, "PLink2", QStringLiteral("Link 2"));
  for (QLabel* panel : {PLink1, PLink2}) {
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFixedSize(60, 26);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setAutoFillBackground(true);
    // A left-button release on either panel is handled in eventFilter as a click on that link.
    panel->installEventFilter(this);
  }
  BLinks = Make<QPushButton>(Gr2, "BLinks");
  BLinks->setFont(ProgramFont());
  BLinks->setMinimumSize(80, 36);
  links->addWidget(linksLabel);
  links->addWidget(PLink1);
  links->addWidget(PLink2);
  links->addStretch();
  links->addWidget(BLinks);

  column->addWidget(pasteText);
  column->addWidget(M1, 1);
  column->addLayout(controls);
  column->addLayout(links);

  connect(BTransfer, &QPushButton::clicked, this, &TFQuoten::BTransferClick);
  // Clears M1 directly; the amount fields and the table are untouched.
  connect(BDel, &QPushButton::clicked, M1, &QPlainTextEdit::clear);
  connect(BLinks, &QPushButton::clicked, this, &TFQuoten::BLinksClick);
  return Gr2;
}

QWidget* TFQuoten::buildTable() {
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("PTabelle"));
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  auto* heading = new QHBoxLayout;
  tableHeading = RegularLabel(area, "tableHeading", QStringLiteral("Gewinnquoten"), false);
  tableHeading->setFont(BoldFont(10));
  QLabel* hint = RegularLabel(area, "LHinweis", QStringLiteral("Hinweis:"), false);
  hint->setFont(BoldFont());
  hint->setStyleSheet(QStringLiteral("QLabel { color: #E00000; }"));
  tableNote = RegularLabel(area, "tableNote",
      QStringLiteral("Mit der Einführung der 12. Sternzahl am 27.09.2016 haben die Gewinnränge 6 und 7 getauscht. Die "
                     "Bezeichnungen der Gewinnklassen-Felder oben und der Tabellen-Spalten unten richten sich nach dem "
                     "gewählten Ausspielungsdatum. Bis zum 06.05.2011 gab es nur 12 Gewinnklassen, mit 3+1 in Klasse 8 "
                     "und 2+2 in Klasse 9."),
      true);
  tableNote->setStyleSheet(QStringLiteral("QLabel { color: #E00000; }"));
  heading->addWidget(tableHeading, 0, Qt::AlignTop);
  heading->addSpacing(16);
  heading->addWidget(hint, 0, Qt::AlignTop);
  heading->addWidget(tableNote, 1);
  column->addLayout(heading);

  GQ = Make<QTableView>(area, "GQ");
  // The model keeps a reference to the store's list, which must outlive it. Parented to GQ, the
  // model is deleted together with the view.
  model_ = new QuotaTableModel(store_.quotas(), GQ);
  GQ->setModel(model_);
  GQ->setFont(ProgramFont());
  GQ->setSelectionMode(QAbstractItemView::SingleSelection);
  GQ->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells cannot be edited in place; rows change only through BInTabelleClick and saving.
  GQ->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GQ->verticalHeader()->hide();
  GQ->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  GQ->verticalHeader()->setDefaultSectionSize(kRowHeight);
  GQ->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  GQ->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  GQ->horizontalHeader()->setHighlightSections(false);
  // GK 13 takes what the window has to spare.
  GQ->horizontalHeader()->setStretchLastSection(true);
  GQ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  GQ->setMinimumHeight(kRowHeight * 14);
  // The date column uses the fixed-cell style. Amount cells are right-aligned, white, and pale
  // blue while selected, so the row BInTabelleClick selects stays visibly marked.
  GQ->setItemDelegate(new GridCellDelegate(
      [](const QModelIndex& index, const QStyleOptionViewItem& option) {
        if (index.column() == 0) return FixedCellStyle(option);
        // The row just written into, or picked, stays marked.
        const bool marked = option.state & QStyle::State_Selected;
        return CellStyle{marked ? QColor(0xCC, 0xE4, 0xFF) : QColor(Qt::white), Qt::black, option.font, CellAlign::Right};
      },
      GQ));
  column->addWidget(GQ, 1);
  return area;
}

// ---- creation -------------------------------------------------------------------------------

void TFQuoten::FormCreate() {
  // Reads the saved column into Spin2 before anything else uses it.
  readSettings();
  BTransfer->setText(QStringLiteral("Über-\ntragen"));
  BOnlAkt->setText(QStringLiteral("Online-\nAktualisierung"));
  BDel->setText(QStringLiteral("Textfeld\nlöschen"));
  BLinks->setText(QStringLiteral("Web-Links\nbearbeiten"));
  BInTabelle->setText(QStringLiteral("In Tabelle\nübertragen"));
  Label4->setText(QStringLiteral("Quote in Euro steht\nin Spalte"));

  auto read = ReadQuotaLinks(store_.dataFile(kQuotaLinksFileName));
  // The links editor reports a file it cannot read; here the links then stay empty.
  if (read) links_ = *read;
  showLinkPanels();

  // Connected before loading, so each store change the loading makes comes back through
  // refreshDateList.
  connect(&store_, &DataStore::quotasChanged, this, &TFQuoten::refreshDateList);
  loadQuotaStore();
  // Picks the last date in the list; with signals not blocked, Combo1Change sets the labels, the
  // class 13 field and the era for it.
  if (Combo1->count() > 0) Combo1->setCurrentIndex(Combo1->count() - 1);
  setWindowTitle(Q(WindowCaption("- Quoten-Aktualisierung")));
  // Both groups take the field panel's height so the top row lines up.
  GR1->setFixedHeight(PQuoten->height());
  Gr2->setFixedHeight(PQuoten->height());

  // Room for every column of the table and for the controls above it.
  int width = 2 * centralWidget()->layout()->contentsMargins().left() + 2 * GQ->frameWidth() +
              GQ->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c <= kClassCount; ++c) width += GQ->columnWidth(c);
  // The width counts both side margins, the table frame, the scroll bar and every column as
  // fitColumns set it. The layout's minimum wins when it is wider; the height starts at 690.
  resize(std::max(width, centralWidget()->minimumSizeHint().width()), 690);
}

void TFQuoten::loadQuotaStore() {
  // The main window read the amounts that match the history; here the file is tidied up too.
  auto loaded = store_.change([](DataSet& d) { return LoadQuotasKeepingAmounts(d); });
  if (!loaded)
    MessageBox::showError(this, loaded.error());
  else if (!loaded->empty())
    MessageBox::show(this, MessageBox::Information, *loaded);
  refreshDateList();
  const double today = TodayDayNumber();
  store_.change([today](DataSet& d) {
    // ExtendQuotas gets an empty text table: one header row plus one row per record. The lambda
    // returns the size of its result to store_.change.
    TextTable rows(kQuotaTableColumns, static_cast<int>(d.Quotas.size()) + 1);
    return ExtendQuotas(d, rows, today).size();
  });
}

void TFQuoten::refreshDateList() {
  // An empty list is first filled with the standard amounts for the history. If that produced
  // records, this call stops, and the refresh happens through the store's signal. If the list is
  // still empty, an empty table and date list are shown.
  if (store_.quotas().empty()) {
    const double today = TodayDayNumber();
    // Its signal brings the refresh back here with the standard amounts.
    store_.change([today](DataSet& d) {
      MakeDefaultQuotasForHistory(d, today);
      return d.Quotas.size();
    });
    if (!store_.quotas().empty()) return;
  }
  // The model is reloaded before fitColumns measures the amounts, and both before the combo is
  // rebuilt.
  model_->reload();
  fitColumns();
  QStringList dates;
  dates.reserve(static_cast<qsizetype>(store_.quotas().size()));
  for (const TQuoten& r : store_.quotas()) dates << Q(DateText(r.datum));
  // Blocking keeps the refill from firing Combo1Change: the labels, the class 13 field and the era
  // keep their last setting, while the combo falls back to its placeholder.
  const QSignalBlocker quiet(Combo1);
  Combo1->clear();
  Combo1->addItems(dates);
  Combo1->setCurrentIndex(-1);
}

void TFQuoten::fitColumns() {
  const QFontMetrics metrics(GQ->font());
  // Per class, the largest stored cents over all records, starting from 0.
  std::array<std::int64_t, 14> largest{};
  for (const TQuoten& r : store_.quotas())
    for (int k = 1; k <= kClassCount; ++k)
      largest[static_cast<std::size_t>(k)] = std::max(largest[static_cast<std::size_t>(k)], r.cents(k));
  for (int c = 0; c <= kClassCount; ++c) {
    // The column width follows the widest stored amount; texts still unsaved in the model are not
    // measured.
    const QString widest = c == 0 ? QStringLiteral("00.00.0000") : Q(FormatCents(largest[static_cast<std::size_t>(c)]));
    // Text 3 pixels inside the right edge, 2 inside the left, and a little air.
    GQ->setColumnWidth(c, std::max(kColumnWidth[static_cast<std::size_t>(c)], metrics.horizontalAdvance(widest) + 8));
  }
}

void TFQuoten::readSettings() {
  const IniFile file = IniFile::Load(store_.dataFile(kIniFileName));
  // A missing ini file leaves Spin2 at its default of 3.
  if (file.existed()) Spin2->setValue(file.read(ini::kQuotenSpalte));
}

void TFQuoten::writeSettings() {
  const int column = Spin2->value();
  // Written on every accepted close; a failed write is reported, but the window still closes.
  if (auto written =
          UpdateIniFile(store_.dataFile(kIniFileName), [column](IniFile& f) { f.write(ini::kQuotenSpalte, column); });
      !written)
    MessageBox::showError(this, written.error());
}

void TFQuoten::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The latest draws are what the player comes for.
  if (!shownOnce_) {
    shownOnce_ = true;
    // Deferred by a zero timer so the scroll happens after the first layout. Later showings keep
    // the user's position.
    QTimer::singleShot(0, GQ, [this] { GQ->scrollToBottom(); });
  }
}

void TFQuoten::closeEvent(QCloseEvent* event) {
  // Declining the question keeps the window open; agreeing closes it without saving the unsaved
  // rows.
  if (modified_ && MessageBox::show(this, MessageBox::Confirmation, QString::fromUtf8(kSaveFirstQuestion),
                                    MessageBox::YesNo) != MessageBox::Yes) {
    event->ignore();
    return;
  }
  writeSettings();
  event->accept();
}

// ---- the amount fields ------------------------------------------------------------------------

bool TFQuoten::eventFilter(QObject* watched, QEvent* event) {
  // Finds the field the event belongs to. `break` leaves the loop and hands the event on to the
  // link check and the base filter.
  for (int k = 1; k <= kClassCount; ++k) {
    if (watched != eq[static_cast<std::size_t>(k)]) continue;
    QLineEdit* field = eq[static_cast<std::size_t>(k)];
    // Leaving a field normalises it, but the focus change itself goes through.
    if (event->type() == QEvent::FocusOut) normaliseField(k);
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Return and Enter only normalise and are consumed, so they go no further than the field.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        normaliseField(k);
        return true;
      }
      // Shortcuts (copy, paste, undo) and keys without a character (arrows, Delete) pass.
      const QString text = key->text();
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || text.isEmpty()) break;
      const char16_t c = text.front().unicode();
      // Backspace, the delete character and Tab are not judged as amount characters.
      if (key->key() == Qt::Key_Backspace || c == u'\x7f' || c == u'\t') break;
      // AmountKeyAccepted judges the character at the cursor in the current text; a rejected key
      // is consumed and never reaches the field.
      if (!AmountKeyAccepted(field->text().toStdU16String(), static_cast<std::size_t>(field->cursorPosition()), c))
        return true;
    }
    break;
  }
  // The link panels are checked after the fields. A left-button release calls PLinkClick, and the
  // event still goes on to the base filter.
  const bool link1 = watched == PLink1, link2 = watched == PLink2;
  if ((link1 || link2) && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    PLinkClick(link1 ? 1 : 2);
  return QMainWindow::eventFilter(watched, event);
}

void TFQuoten::normaliseField(int k) {
  QLineEdit* field = eq[static_cast<std::size_t>(k)];
  // The text is set only when normalising changed it, since setText on a QLineEdit resets its
  // cursor and undo history. An invalid amount beeps but stays in the field.
  const NormalisedAmount amount = NormaliseAmountText(field->text().toStdString());
  if (Q(amount.text) != field->text()) field->setText(Q(amount.text));
  if (!amount.valid) QApplication::beep();
}

// The combo's index is the record index, because refreshDateList fills it in store order. With no
// choice, or an index past the list, there is no date.
std::optional<double> TFQuoten::chosenDate() const {
  const int index = Combo1->currentIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= store_.quotas().size()) return std::nullopt;
  return store_.quotas()[static_cast<std::size_t>(index)].datum;
}

void TFQuoten::Combo1Change() {
  const int index = Combo1->currentIndex();
  // Ignores "no choice" and any text that is not ten characters long, the length of a date like
  // 00.00.0000.
  if (index < 0 || Combo1->currentText().size() != 10) return;
  const auto date = ParseDateText(Combo1->currentText().toStdString());
  if (!date) return;
  const Era era = EraOf(*date);
  // Only the labels from class 6 on are rewritten; classes 1 to 5 keep the text set at creation.
  for (int k = 6; k <= kClassCount; ++k) ql[static_cast<std::size_t>(k)]->setText(ClassLabel(k, era));
  // Up to 06.05.2011 there was no class 13.
  const bool thirteen = ClassCountOn(*date) == kClassCount;
  // On days with fewer classes, the class 13 field is emptied and disabled, so BInTabelleClick
  // reads it as empty.
  if (!thirteen) eq[13]->clear();
  eq[13]->setEnabled(thirteen);
  LKlasse13->setText(LastClassHint(ClassCountOn(*date)));
  // The table's header tool tips follow the same era as the field labels.
  model_->setEra(era);
}

// ---- text import, table, saving ------------------------------------------------------------------

void TFQuoten::BTransferClick() {
  // An empty text changes nothing.
  if (M1->toPlainText().isEmpty()) {
    MessageBox::show(this, MessageBox::Error,
                     QStringLiteral("Das Textfeld ist leer. Es gibt nichts zu übertragen.\r\rIch breche erst einmal ab."));
    return;
  }
  // The amount column comes from Spin2. The chosen date, or none, lets the import judge which
  // classes that day had.
  const QuotaTextImport import = ImportQuotaText(M1->toPlainText().toStdString(), Spin2->value(), chosenDate());
  // The amounts are written into the fields even when the import reports an error, so partial
  // results show. M1 is cleared only on success, so the text stays there to be corrected.
  for (std::size_t i = 0; i < import.amounts.size(); ++i) eq[i + 1]->setText(Q(import.amounts[i]));
  if (import.error) {
    MessageBox::showError(this, *import.error);
    return;
  }
  M1->clear();
}

void TFQuoten::BInTabelleClick() {
  // As if each field had been left: what the table gets is what the fields show.
  for (int k = 1; k <= kClassCount; ++k)
    if (eq[static_cast<std::size_t>(k)]->text() != QString::fromUtf8(kInvalidAmountText)) normaliseField(k);
  // Fields still showing kInvalidAmountText were skipped above and go into the table as they are.
  // Without a chosen date the last class is kClassCount; on a day with twelve classes, eq[12] is
  // the field that must not be empty.
  const std::optional<double> date = chosenDate();
  const int lastClass = date ? ClassCountOn(*date) : kClassCount;
  if (eq[static_cast<std::size_t>(lastClass)]->text().isEmpty()) {
    MessageBox::show(this, MessageBox::Error,
                     QStringLiteral("Zumindest die Quote für die Gewinnklasse %1 muss angegeben werden. Ansonsten sind "
                                    "Lücken unschädlich.\r\rIch breche erst einmal ab.")
                         .arg(lastClass));
    return;
  }
  // A list with a single date needs no choice; that date is taken.
  if (Combo1->currentIndex() < 0 && Combo1->count() == 1) Combo1->setCurrentIndex(0);
  const int row = Combo1->currentIndex();
  if (row < 0) {
    MessageBox::show(this, MessageBox::Error,
                     QStringLiteral("Bitte geben Sie die Ausspielung an, für die die Quoten gelten.\r\rIch breche erst "
                                    "einmal ab."));
    return;
  }
  QuotaTableModel::Amounts amounts;
  for (int k = 1; k <= kClassCount; ++k)
    amounts[static_cast<std::size_t>(k - 1)] = eq[static_cast<std::size_t>(k)]->text().toStdString();
  // The amounts are held by date as unsaved and marked on the next save. The row is scrolled to
  // and selected so it shows as marked.
  model_->setAmounts(row, amounts);
  modified_ = true;
  GQ->scrollTo(model_->index(row, 0));
  GQ->selectRow(row);
}

void TFQuoten::BSaveClick() {
  // Saving reads back the model's table, unsaved texts included, so the store gets what the grid
  // shows.
  const TextTable table = model_->table();
  auto saved = store_.change([&table](DataSet& d) { return SaveQuotas(d, table); });
  if (!saved) {
    MessageBox::showError(this, saved.error());
    return;
  }
  // Only after a successful save are the unsaved rows dropped and modified_ cleared. On failure
  // both stay for another attempt.
  model_->dropUnsavedRows();
  modified_ = false;
  refreshDateList();
}

void TFQuoten::MenuImportClick() {
  const QStringList paths = FileDialog::openFiles(this, QStringLiteral("Quoten importieren"), store_.dataFolder(),
                                                  QStringLiteral("Ergebnisdateien|*.csv;*.zip;*.txt|Alle Dateien|*"));
  // Cancelling the dialog does nothing.
  if (paths.isEmpty()) return;
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(path.toStdString());
  // The selected files go to the store's import; on success a summary of what was imported is
  // shown.
  const auto imported = store_.importResults(files);
  if (!imported) {
    MessageBox::showError(this, imported.error());
    return;
  }
  MessageBox::show(this, MessageBox::Information,
                   QStringLiteral("Import abgeschlossen.\r\r") + Q(ImportSummaryText(*imported)));
}

// ---- online update and links -----------------------------------------------------------------------

void TFQuoten::BOnlAktClick() {
  // Ignored while a check runs; BOnlAkt is also disabled until quotaDownloadFinished.
  if (runner_.running()) return;
  LStatus->hide();
  // Without usable inputs no check starts; the error is shown along with the "fehlgeschlagen"
  // status.
  auto inputs = CheckInputsFrom(store_);
  if (!inputs) {
    MessageBox::showError(this, inputs.error());
    LStatus->setText(QStringLiteral("Aktualisierung fehlgeschlagen"));
    LStatus->show();
    return;
  }
  // download_ is kept as a member because quotaDownloadFinished reads its result once runner_ is
  // done.
  downloadInputs_ = std::move(*inputs);
  download_ = std::make_unique<update::UpdateCheck>(downloadInputs_, update::CheckOptions{false, true, false, true});
  BOnlAkt->setEnabled(false);
  setCursor(Qt::BusyCursor);
  runner_.start(*download_, {}, [this] { quotaDownloadFinished(); });
}

void TFQuoten::quotaDownloadFinished() {
  BOnlAkt->setEnabled(true);
  unsetCursor();
  update::CheckResult result = download_->result();
  // The result is applied to the store whether or not the quotas step succeeded. Success needs
  // both a connection and an Updated quotas step; the step's message goes into the status tool
  // tip, and each check message gets a box of its own.
  ApplyCheck(store_, result);
  const bool ok = result.online && result.quotas.status == update::StepStatus::Updated;
  LStatus->setText(ok ? QStringLiteral("Aktualisierung erfolgreich") : QStringLiteral("Aktualisierung fehlgeschlagen"));
  LStatus->setToolTip(Q(result.quotas.message));
  LStatus->show();
  for (const std::string& message : update::CheckMessages(result)) MessageBox::show(this, MessageBox::Information, message);
}

// Takes the two addresses as text, an empty text meaning no link, and recolours the panels.
void TFQuoten::setLinks(const QString& link1, const QString& link2) {
  links_ = {link1.toStdString(), link2.toStdString()};
  showLinkPanels();
}

void TFQuoten::showLinkPanels() {
  // A panel with an address is green, bold and underlined, with the address as its tool tip.
  // Without one it is red, and its tip says a click opens the web links.
  const std::pair<QLabel*, const std::string*> panels[] = {{PLink1, &links_[0]}, {PLink2, &links_[1]}};
  for (const auto& [panel, link] : panels) {
    const bool set = !link->empty();
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, set ? QColor(0x80, 0xFF, 0x80) : QColor(0xFF, 0x80, 0x80));
    panel->setPalette(palette);
    QFont font = ProgramFont();
    font.setBold(set);
    font.setUnderline(set);
    panel->setFont(font);
    panel->setToolTip(set ? Q(*link) : QStringLiteral("Keine Adresse gespeichert: ein Klick öffnet die Web-Links"));
  }
}

// Link 1 or 2 maps to links_[0] or links_[1]. The connection is checked before the address is
// tested for being empty, so without a connection an empty panel also shows the connection
// message.
void TFQuoten::PLinkClick(int link) {
  const std::string& address = links_[static_cast<std::size_t>(link - 1)];
  if (!kw::platform::IsOnline(address)) {
    MessageBox::show(this, MessageBox::Information,
                     QStringLiteral("Für den Aufruf des Links muss eine Verbindung zum Internet bestehen."));
    return;
  }
  if (address.empty()) {
    // An empty panel asks for the links editor instead of opening anything.
    emit linksEditorRequested();
    return;
  }
  // The address comes from a file: only web pages are opened.
  const auto opened = kw::platform::OpenWebLink(address);
  if (opened == kw::platform::LinkResult::Refused)
    MessageBox::show(this, MessageBox::Warning, kw::platform::RefusedLinkMessage(address));
  else if (opened == kw::platform::LinkResult::Failed)
    MessageBox::show(this, MessageBox::Error, QStringLiteral("Es gab ein Problem mit dem Seitenaufruf."));
}

// The window does not open the editor itself; whoever handles linksEditorRequested does.
void TFQuoten::BLinksClick() { emit linksEditorRequested(); }

}  // namespace kw::ui
