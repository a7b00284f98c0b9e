/*
 * Runs the tip-row entry window. Rows reach the text field M1 from the number buttons, typing, a
 * text file, an Excel worksheet, a slip file shown in G2, or takeRows. The transfer button parses
 * M1 and places the rows into the slip table G1, which can then be saved, printed or cleared. The
 * constructor builds the navigation first, then the widgets, then FormCreate; each step needs the
 * objects made before it. The overwrite/append choice, worksheet number and check option are read
 * at creation and written on each close. In this file the tables G1 and G2 are changed only
 * through their models' change() call.
 */
#include "ui/entry/tip_entry_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/file_io.h"
#include "core/settings_ini.h"
#include "core/slip_file.h"
#include "core/tip_text.h"
#include "core/program.h"
#include "core/worksheet_tips.h"
#include "printing/print_grid.h"
#include "import/workbook_import.h"
#include "ui/generation/full_system_window.h"
#include "ui/common/artwork.h"
#include "ui/common/data_store.h"
#include "ui/common/file_dialog.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/named_widget.h"
#include "ui/common/navigation.h"
#include "ui/common/printer_setup.h"
#include "ui/common/text_file.h"
#include "ui/common/tip_table_model.h"

namespace kw::ui {

namespace {

// Help topic opened by the window's own help command.
constexpr int kHelpTopic = 1003;
// Button id of the second radio button in RG1. It is checked by default, and writeSettings stores
// 1 when it is checked and 0 otherwise.
constexpr int kAppend = 1;  // RG1 "...die neuen Reihen angehängt werden"
// A text file of tip rows this large would be millions of rows; more is not a tip file.
constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

// Colour for the example line and the manual page's line-break note.
const QColor kRed(0xC0, 0x00, 0x00);

// Works on a copy of the label's palette and sets it back, so only this label's text colour
// changes.
void MakeRed(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kRed);
  label->setPalette(palette);
}

// FixedButton gives the fixed size; the program font is applied on top so every button here
// matches the rest of the window.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QSize size) {
  QPushButton* button = FixedButton(parent, name, caption, size);
  button->setFont(ProgramFont());
  return button;
}

// A table with only its first row (fewer than 2 rows) is empty. Otherwise only column 1 of row 1
// is checked, so a slip whose first row is blank counts as empty even if later rows hold tips.
bool SlipIsEmpty(const TextTable& table) { return table.rowCount() < 2 || table.cell(1, 1).empty(); }

// Asked by takeRows when M1 already holds text; "Yes" appends the incoming rows.
const char* const kAppendQuestion =
    "Das Textfeld im Fenster \"Tippreihen-Eingabe\" ist nicht leer. Wenn an dessen Einträge die hier "
    "gebildeten Tippreihen angehängt werden sollen, antworten Sie mit \"Ja\".\r\rAndernfalls breche ich ab.";
// Asked by takeRows after the append question was not answered with "Yes"; "Yes" replaces the
// text.
const char* const kReplaceQuestion =
    "Wenn die Textfeld-Einträge im Fenster \"Tippreihen-Eingabe\" gelöscht werden sollen und dann die hier "
    "gebildeten Tippreihen übertragen werden sollen, antworten Sie mit \"Ja\".\r\rAndernfalls breche ich ab.";

// A key passes only if each character of its text is a control character, 0x7F, a digit, a space
// or a comma. Keys with no text at all, such as arrows or Shift, pass because the loop never runs.
// Example: typing "a" returns false and the key is dropped; typing "7" passes.
bool KeyAllowedInText(const QString& typed) {
  for (const QChar ch : typed) {
    const char16_t c = ch.unicode();
    if (c < 0x20 || c == 0x7F) continue;  // backspace, Enter and the control keys (copy, paste, undo)
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == u',') continue;
    return false;
  }
  return true;
}

}  // namespace


// store_ is taken from the context before anything else, because readSettings in FormCreate needs
// it for the INI path.
TFEingabe::TFEingabe(const WindowContext& context, QWidget* parent) : QMainWindow(parent), store_(context.store) {
  setObjectName(QStringLiteral("FEingabe"));
  setFont(ProgramFont());

  // Describes the menu and tool bar: the tool bar commands with their action names and tips, this
  // window's own command, the hidden printer set-up, and handlers that replace the default
  // behaviour of some commands.
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Programm beenden"},
      {Command::OpenSlip, "BOpen", "Spielschein-Datei öffnen..."},
      {Command::SlipPrint, "BBEDruck", "Spielscheine drucken..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::Generator, "BGenerator", "Zufallsgenerator"},
      {Command::TipCentre, "BitBtn9", "Spielschein speichern..."},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::QuotaUpdate, "BQuoten", "Gewinnquoten aktualisieren"},
      {Command::Calendar, "BKalender", "Kalender"},
      {Command::NOverK, "BNoverK", "n über k"},
      {Command::Calculator, "BCalc", "Taschenrechner"},
      {Command::Settings, "BOptionen", "Einstellungen für das Programm vornehmen..."},
      {Command::WindowHelp, "BHilfe", "Hilfe"},
  };
  table.own = {Command::TipEntry};
  table.hidden = {Command::PrinterSetup};
  table.helpSearchEntry = true;
  // A new slip here just means showing this window; it keeps its current contents.
  table.handlers[Command::NewSlip] = [this] { BringToFront(this); };
  table.handlers[Command::OpenSlip] = [this] { BOpen1Click(); };
  table.handlers[Command::Print] = [this] { BDruckClick(); };
  // The tip centre's place in this window's menu and tool bar saves the slip instead.
  table.handlers[Command::TipCentre] = [this] { BitBtn3Click(); };
  table.handlers[Command::HelpContents] = [] { ShowHelpPage(kHelpContents); };
  table.handlers[Command::HelpSearch] = [] { ShowHelpSearch(); };
  table.handlers[Command::WindowHelp] = [] { ShowHelpPage(kHelpTopic); };
  // Navigation creates the QActions named in the table as children of this window, which is why
  // the findChild lookup below can find "BitBtn9" by that name.
  navigation_ = new Navigation(this, std::move(table), context.commands);
  // If no action has that name, the save icon is simply not set.
  if (auto* save = findChild<QAction*>(QStringLiteral("BitBtn9")))
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

  // Widgets must exist before FormCreate, because readSettings sets rg1Buttons, Scr1 and cb1
  // directly.
  buildDesign();
  FormCreate();
}

// ---- design ---------------------------------------------------------------------------------

void TFEingabe::buildDesign() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("PClient"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(2);

  LUeberschrift = RegularLabel(central, "LUeberschrift", QStringLiteral("Machen Sie hier Angaben zu Ihren Spielscheinen:"), true);
  LUeberschrift->setFont(BoldFont(10));
  LHinweis = RegularLabel(central, "LHinweis",
                          QStringLiteral("Ihre Tippzahlen können Sie manuell  in nachstehendes Textfeld eingeben oder "
                                         "importieren. Auch eine existierende Spielscheindatei kann eingelesen werden."), true);
  layout->addWidget(LUeberschrift);
  layout->addWidget(LHinweis);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(8);
  layout->addLayout(columns, 1);

  // Left: the input methods, the check option and the placing mode.
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  // Tab order matters: Tab1 to Tab4 become pages 0 to 3, and BOpen1Click switches to Tab2 by
  // widget, not by index.
  PC1 = Make<QTabWidget>(central, "PC1");
  PC1->setFont(ProgramFont());
  PC1->setDocumentMode(true);
  PC1->tabBar()->setExpanding(false);
  PC1->tabBar()->setDrawBase(false);
  // Pages chosen with flat buttons rather than tabs.
  PC1->setStyleSheet(QStringLiteral(
      "QTabBar::tab { border: 1px solid #9A9A9A; border-radius: 2px; padding: 3px 6px; margin: 1px 3px 4px 0px;"
      " background: palette(button); }"
      "QTabBar::tab:selected { background: #F4BD3E; border-color: #7A5A10; }"
      "QTabBar::tab:hover:!selected { background: #FAE0A5; }"));
  PC1->addTab(buildManualPage(), QStringLiteral("Manuell"));
  PC1->addTab(buildSlipPage(), QStringLiteral("Spielschein"));
  PC1->addTab(buildImportPage(), QStringLiteral("Import"));
  PC1->addTab(buildSystemPage(), QStringLiteral("System"));
  PC1->setMinimumWidth(252);
  left->addWidget(PC1, 1);

  cb1 = Make<QCheckBox>(central, "cb1", QStringLiteral("Reihen mit Übertragung prüfen"));
  cb1->setFont(ProgramFont());
  // Default only; readSettings may overwrite it from the INI file.
  cb1->setChecked(true);
  left->addWidget(cb1);

  RG1 = Make<QGroupBox>(central, "RG1", QStringLiteral("Beim Übertragen sollen..."));
  RG1->setFont(ProgramFont());
  rg1Buttons = new QButtonGroup(RG1);
  auto* rgLayout = new QVBoxLayout(RG1);
  rgLayout->setContentsMargins(6, 0, 6, 2);
  rgLayout->setSpacing(1);
  const QString items[] = {QStringLiteral("...vorhandene Einträge überschrieben werden"),
                           QStringLiteral("...die neuen Reihen angehängt werden")};
  // Each radio's button id equals its index: 0 overwrites the slip table, 1 (kAppend) appends.
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(items[i], RG1);
    radio->setObjectName(QStringLiteral("RG1Item%1").arg(i));
    radio->setFont(ProgramFont());
    rg1Buttons->addButton(radio, i);
    rgLayout->addWidget(radio);
  }
  // Default before readSettings runs, so a missing INI file leaves "append" chosen.
  rg1Buttons->button(kAppend)->setChecked(true);
  left->addWidget(RG1);
  columns->addLayout(left);

  // Middle: the text field with its two buttons.
  auto* middle = new QVBoxLayout;
  middle->setSpacing(4);
  LBeispiel = RegularLabel(central, "LBeispiel", QStringLiteral("Beispiel:   2,7,12,22,38,4,7"), false);
  MakeRed(LBeispiel);
  middle->addWidget(LBeispiel);
  // M1 is the shared text buffer that the number buttons, imports, slip transfer and takeRows
  // write into.
  M1 = Make<QPlainTextEdit>(central, "M1");
  M1->setFont(BoldFont());
  M1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  M1->setLineWrapMode(QPlainTextEdit::NoWrap);
  M1->setTabChangesFocus(true);
  M1->setMinimumWidth(150);
  // Sends M1's events through this window's eventFilter, which drops disallowed key presses.
  M1->installEventFilter(this);
  middle->addWidget(M1, 1);
  auto* textButtons = new QHBoxLayout;
  BTransfer = Button(central, "BTransfer", QStringLiteral("Über-\ntragen"), QSize(72, 38));
  BTransfer->setFont(BoldFont());
  BDel = Button(central, "BDel", QStringLiteral("Alles\nlöschen"), QSize(72, 38));
  textButtons->addWidget(BTransfer);
  textButtons->addStretch();
  textButtons->addWidget(BDel);
  middle->addLayout(textButtons);
  columns->addLayout(middle, 1);

  // Right: the slip being built.
  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  // G1's model is kept as a member; FormCreate sets up its table and hands view and model together
  // to ShowTipTable.
  g1Model_ = new TipTableModel(26, this);
  G1 = Make<QTableView>(central, "G1");
  G1->setFont(ProgramFont());
  right->addWidget(G1, 1);
  auto* slipButtons = new QHBoxLayout;
  slipButtons->setSpacing(4);
  BitBtn3 = Button(central, "BitBtn3", QStringLiteral("Speichern"), QSize(78, 28));
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  BDruck = Button(central, "BDruck", QString(), QSize(34, 28));
  BDruck->setIcon(ToolIcon(Command::Print));
  BDruck->setIconSize(QSize(22, 22));
  BDruck->setToolTip(QStringLiteral("Drucken"));
  BitBtn4 = Button(central, "BitBtn4", QStringLiteral("Löschen"), QSize(78, 28));
  BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  slipButtons->addWidget(BitBtn3);
  slipButtons->addWidget(BDruck);
  slipButtons->addWidget(BitBtn4);
  slipButtons->addStretch();
  right->addLayout(slipButtons);
  BitBtn8 = Button(central, "BitBtn8", QStringLiteral("Sch&ließen"), QSize(96, 28));
  BitBtn8->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(BitBtn8);
  right->addLayout(closeRow);
  columns->addLayout(right);

  connect(BTransfer, &QPushButton::clicked, this, &TFEingabe::BTransferClick);
  connect(BDel, &QPushButton::clicked, this, &TFEingabe::BDelClick);
  connect(BitBtn3, &QPushButton::clicked, this, &TFEingabe::BitBtn3Click);
  connect(BDruck, &QPushButton::clicked, this, &TFEingabe::BDruckClick);
  connect(BitBtn4, &QPushButton::clicked, this, &TFEingabe::BitBtn4Click);
  // Closing goes through closeEvent, which writes the settings.
  connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
}

// The manual page uses fixed geometry instead of a layout, so the hint block, the 5×10 number grid
// and the red note are placed by pixel.
QWidget* TFEingabe::buildManualPage() {
  Tab1 = new QWidget;
  Tab1->setObjectName(QStringLiteral("Tab1"));
  // The hints fill the space above the number buttons; the red note goes below them.
  auto* hints = new QWidget(Tab1);
  auto* hintLayout = new QVBoxLayout(hints);
  hintLayout->setContentsMargins(0, 0, 0, 0);
  hintLayout->setSpacing(2);
  hintLayout->addWidget(RegularLabel(hints, "LManuell1",
                                     QStringLiteral("Die Zahlen sind jeweils durch ein Komma getrennt und ohne Leerzeichen in "
                                                    "das Textfeld rechts einzugeben.  "), true));
  hintLayout->addWidget(
      RegularLabel(hints, "LManuell2", QStringLiteral("Nutzen Sie die Tasten unten oder schreiben Sie direkt im Textfeld.   "), true));
  hintLayout->addStretch();
  // The hint block covers y 3 to 77, ending just above the first button row at y 78.
  hints->setGeometry(6, 3, 240, 74);
  auto* note = RegularLabel(Tab1, "LManuell3", QStringLiteral("Zeilenwechsel erfolgt automatisch"), false);
  note->setFont(BoldFont());
  MakeRed(note);
  // y = 23·5 + 55 + 21 + 3 = 194: the last button row starts at 170 and is 21 high, so the note
  // sits 3 pixels below its bottom at 191.
  note->setGeometry(6, 23 * 5 + 55 + 21 + 3, 240, 16);

  QFont font = ProgramFont();
  font.setPointSize(9);
  font.setBold(false);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 10; ++j) {
      // Row i, column j gives numbers 1 to 50 row by row. Example: i = 3, j = 4 gives 24.
      const int n = (i - 1) * 10 + j;
      auto* button = new QPushButton(QString::number(n), Tab1);
      button->setObjectName(QStringLiteral("lotE%1").arg(n));
      button->setProperty("tag", n);
      button->setFont(font);
      QPalette palette = button->palette();
      palette.setColor(QPalette::ButtonText, Qt::black);
      button->setPalette(palette);
      button->setFocusPolicy(Qt::NoFocus);  // the caret stays in the text field
      // Example: number 1 sits at (6, 78) and number 50 at (23·10 − 17, 23·5 + 55) = (213, 170),
      // each 21×21 with a 2-pixel gap.
      button->setGeometry(23 * j - 17, 23 * i + 55, 21, 21);
      // n is captured by value, so each button sends its own number.
      connect(button, &QPushButton::clicked, this, [this, n] { lotEClick(n); });
      lotE.push_back(button);
    }
  // 23·5 + 55 + 21 + 20 = 211, enough for the note at y 194 with its height of 16.
  Tab1->setMinimumHeight(23 * 5 + 55 + 21 + 20);
  return Tab1;
}

QWidget* TFEingabe::buildSlipPage() {
  Tab2 = new QWidget;
  Tab2->setObjectName(QStringLiteral("Tab2"));
  auto* layout = new QVBoxLayout(Tab2);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout;
  BOpen1 = Button(Tab2, "BOpen1", QStringLiteral("Spielschein-\nDatei öffnen"), QSize(92, 38));
  auto* label = RegularLabel(Tab2, "LUebertragen", QStringLiteral("Zum Bearbeiten übertragen =>"), true);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BTransfer1 = Button(Tab2, "BTransfer1", QStringLiteral("Über-\ntragen"), QSize(60, 38));
  top->addWidget(BOpen1);
  top->addWidget(label, 1);
  top->addWidget(BTransfer1);
  layout->addLayout(top);

  // G2 shows a loaded slip file read-only as a source for BTransfer1; it is never edited directly
  // here.
  g2Model_ = new TipTableModel(25, this);
  G2 = Make<QTableView>(Tab2, "G2");
  G2->setFont(ProgramFont());
  layout->addWidget(G2, 1);

  connect(BOpen1, &QPushButton::clicked, this, &TFEingabe::BOpen1Click);
  connect(BTransfer1, &QPushButton::clicked, this, &TFEingabe::BTransfer1Click);
  return Tab2;
}

QWidget* TFEingabe::buildImportPage() {
  Tab3 = new QWidget;
  Tab3->setObjectName(QStringLiteral("Tab3"));
  auto* layout = new QVBoxLayout(Tab3);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(6);

  auto* textBox = Make<QGroupBox>(Tab3, "GBText", QStringLiteral("Aus Text-Datei..."));
  textBox->setFont(BoldFont());
  auto* textLayout = new QHBoxLayout(textBox);
  textLayout->addWidget(
      RegularLabel(textBox, "LText", QStringLiteral("Sieben Zahlen pro Zeile durch Kommata oder Semikola oder Leerzeichen getrennt."), true),
      1);
  BitBtn2 = Button(textBox, "BitBtn2", QStringLiteral("Öffnen..."), QSize(76, 28));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  textLayout->addWidget(BitBtn2, 0, Qt::AlignBottom);
  layout->addWidget(textBox);

  auto* sheetBox = Make<QGroupBox>(Tab3, "GBExcel", QStringLiteral("Aus Excel-Datei..."));
  sheetBox->setFont(BoldFont());
  auto* sheetLayout = new QVBoxLayout(sheetBox);
  sheetLayout->addWidget(RegularLabel(sheetBox, "LExcel", QStringLiteral("Sieben Zahlen pro Zeile, pro Zelle eine."), true));
  sheetLayout->addWidget(RegularLabel(sheetBox, "LTabelle", QStringLiteral("Tabelle, in der die Zahlen notiert sind:"), true));
  auto* sheetRow = new QHBoxLayout;
  // Chooses which worksheet (1 to 10) BitBtn5Click imports; PTab echoes the number, and the value
  // is stored in the settings.
  Scr1 = Make<QScrollBar>(sheetBox, "Scr1", Qt::Horizontal);
  Scr1->setRange(1, 10);
  Scr1->setPageStep(1);
  Scr1->setValue(1);
  Scr1->setFixedSize(80, 18);
  PTab = Make<QLabel>(sheetBox, "PTab", QStringLiteral("1"));
  PTab->setFont(BoldFont());
  PTab->setFrameShape(QFrame::Panel);
  PTab->setFrameShadow(QFrame::Sunken);
  PTab->setAlignment(Qt::AlignCenter);
  PTab->setFixedSize(28, 20);
  BitBtn5 = Button(sheetBox, "BitBtn5", QStringLiteral("Öffnen..."), QSize(76, 28));
  BitBtn5->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  sheetRow->addWidget(Scr1);
  sheetRow->addWidget(PTab);
  sheetRow->addStretch();
  sheetRow->addWidget(BitBtn5);
  sheetLayout->addLayout(sheetRow);
  layout->addWidget(sheetBox);
  layout->addStretch();

  // PTab is the connection's context, so the lambda is dropped together with the label.
  connect(Scr1, &QScrollBar::valueChanged, PTab, [this](int value) { PTab->setText(QString::number(value)); });
  connect(BitBtn2, &QPushButton::clicked, this, &TFEingabe::BitBtn2Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TFEingabe::BitBtn5Click);
  return Tab3;
}

QWidget* TFEingabe::buildSystemPage() {
  Tab4 = new QWidget;
  Tab4->setObjectName(QStringLiteral("Tab4"));
  auto* layout = new QVBoxLayout(Tab4);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(6);
  const char* texts[] = {
      "Wenn Sie weiter klicken, gelangen Sie in den Programmbereich, in dem Vollsystem-Reihen gebildet werden können.",
      "Dafür müssen Sie sich dort für mindestens fünf Tippzahlen entscheiden. Sternzahlen können müssen aber nicht "
      "gewählt werden.",
      "Sie können die Sternzahlen also weglassen, Sie können eine oder zwei, Sie können bis zu zehn wählen.",
      "Die Vollsystem-Reihen können dann mit einem Klick in das Textfeld rechts übertragen werden.",
  };
  // Gives the labels the names LSystem1 to LSystem4 in text order.
  int i = 1;
  for (const char* text : texts) {
    const QByteArray name = "LSystem" + QByteArray::number(i++);
    layout->addWidget(RegularLabel(Tab4, name.constData(), QString::fromUtf8(text), true));
  }
  layout->addStretch();
  BWeiter = Button(Tab4, "BWeiter", QStringLiteral("Weiter"), QSize(86, 28));
  BWeiter->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  layout->addWidget(BWeiter, 0, Qt::AlignRight);
  // The window only emits the request; whoever receives the signal opens the full-system builder.
  connect(BWeiter, &QPushButton::clicked, this, &TFEingabe::BWeiterClick);
  return Tab4;
}

// ---- creation and closing -------------------------------------------------------------------

void TFEingabe::FormCreate() {
  // Settings are read before the tables are set up and shown, so the restored options apply from
  // the first display.
  readSettings();
  // Both tables start from the same tip-table layout; clearing G1 later uses ClearTipTable
  // instead.
  g1Model_->change([](TextTable& t) { SetUpTipTable(t); });
  g2Model_->change([](TextTable& t) { SetUpTipTable(t); });
  ShowTipTable(G1, g1Model_, 18);
  ShowTipTable(G2, g2Model_, 16);
  // Pins G1 to its minimum width, so extra horizontal space goes to the text field column, which
  // has stretch 1.
  G1->setFixedWidth(G1->minimumWidth());
  setWindowTitle(Q(WindowCaption("- Tippreihen-Eingabe")));
  // The menu bar's height is added so the client area keeps a height of 425.
  resize(718, 425 + menuBar()->sizeHint().height());
}

void TFEingabe::readSettings() {
  const IniFile file = IniFile::Load(store_.dataFile(kIniFileName));
  // With no INI file the defaults from buildDesign remain.
  if (!file.existed()) return;
  rg1Buttons->button(file.read(ini::kEingabeOver))->setChecked(true);
  // QScrollBar clamps the stored worksheet number into its range of 1 to 10.
  Scr1->setValue(file.read(ini::kEingabeTabelle));
  cb1->setChecked(file.read(ini::kEingabeProof));
}

void TFEingabe::writeSettings() {
  // All values are read before UpdateIniFile, and the lambda captures them by reference for the
  // write.
  const int over = rg1Buttons->checkedId() == kAppend ? 1 : 0;
  const int sheet = Scr1->value();
  const bool proof = cb1->isChecked();
  const auto written = UpdateIniFile(store_.dataFile(kIniFileName), [&](IniFile& f) {
    f.write(ini::kEingabeOver, over);
    f.write(ini::kEingabeTabelle, sheet);
    f.write(ini::kEingabeProof, proof);
  });
  // A failed write is reported to the user; the window still closes.
  if (!written) MessageBox::showError(this, written.error());
}

void TFEingabe::closeEvent(QCloseEvent* event) {
  writeSettings();
  event->accept();  // hides; the window lives until the program ends
}

// Only key presses on M1 are examined; all other events and watched objects go to the base class.
bool TFEingabe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == M1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!KeyAllowedInText(key->text())) return true;  // swallowed
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- the text field -------------------------------------------------------------------------

void TFEingabe::lotEClick(int number) {
  const QString last = M1->document()->lastBlock().text();
  const qsizetype commas = last.count(QLatin1Char(','));
  QString add = QString::number(number);
  if (commas == 6 && last.endsWith(QLatin1Char(',')))
    add += QLatin1Char('\n');  // the seventh number closes the line
  else if (commas >= 6)
    add = QLatin1Char('\n') + add + QLatin1Char(',');  // the last line is complete already: start the next
  else
    add += QLatin1Char(',');
  QTextCursor cursor = M1->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(add);
  // The moved cursor is set back so the view follows the insertion and typing continues at the
  // end.
  M1->setTextCursor(cursor);
}

// Empty input leaves M1 untouched. Otherwise the rows start on a line of their own and end with a
// line break. Example: "1,2,3" plus ["a", "b"] becomes "1,2,3\na\nb\n"; a text ending in "\n" gets
// no extra break.
void TFEingabe::appendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  QString add = M1->document()->lastBlock().text().isEmpty() ? QString() : QStringLiteral("\n");
  add += lines.join(QLatin1Char('\n'));
  add += QLatin1Char('\n');
  QTextCursor cursor = M1->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(add);
  M1->setTextCursor(cursor);
}

// The tidied lines replace the text; a final line break stays, so typing goes on below.
void TFEingabe::showText(const std::vector<std::string>& lines) {
  const QString before = M1->toPlainText();
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QString::fromStdString(lines[i]);
  }
  // The final line break is kept only if the old text had one and there are lines to show.
  if (!lines.empty() && before.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  // setPlainText resets the cursor and undo history, so it is skipped when the text would not
  // change.
  if (text != before) M1->setPlainText(text);
}

void TFEingabe::BDelClick() { M1->clear(); }

// The lines are split from M1 and handed to ParseTipText together with the check option and a
// callback for the blanks question.
void TFEingabe::BTransferClick() {
  std::vector<std::string> lines = SplitTipLines(M1->toPlainText().toStdString());
  const bool check = cb1->isChecked();
  const TipParse parse = ParseTipText(lines, check, [this](const std::string& question) {
    // Yes treats blanks as separators and No as superfluous; Cancel or a closed box cancels the
    // parse.
    switch (MessageBox::show(this, MessageBox::Confirmation, question, MessageBox::YesNoCancel)) {
      case MessageBox::Yes: return BlanksDecision::Separators;
      case MessageBox::No: return BlanksDecision::Superfluous;
      default: return BlanksDecision::Cancel;
    }
  });
  // The lines are written back before the status is checked, so M1 shows them even when the parse
  // is refused or cancelled.
  if (check) showText(lines);
  switch (parse.status) {
    case TipParse::Status::Refused: MessageBox::show(this, MessageBox::Error, parse.message); return;
    case TipParse::Status::Cancelled: return;
    case TipParse::Status::Ok: break;
  }
  // The RG1 choice decides whether PlaceTipRows appends the rows to G1 or overwrites it.
  const bool append = rg1Buttons->checkedId() == kAppend;
  g1Model_->change([&](TextTable& t) { PlaceTipRows(parse.rows, t, append); });
}

// ---- slips ----------------------------------------------------------------------------------

void TFEingabe::BOpen1Click() {
  const QString path = FileDialog::openFile(this, QStringLiteral("Spielschein-Datei wählen"), store_.dataFolder(),
                                            Q(kSlipFilter));
  if (path.isEmpty()) return;
  // loaded is assigned inside the change() lambda, which is why it is declared outside it.
  Result<void> loaded;
  g2Model_->change([&](TextTable& t) { loaded = LoadSlipFile(t, path.toStdString()); });
  if (!loaded) {
    MessageBox::showError(this, loaded.error());
    return;
  }
  // The slip page is brought forward only after a successful load.
  PC1->setCurrentWidget(Tab2);
}

void TFEingabe::BTransfer1Click() {
  const TextTable& table = g2Model_->table();
  if (SlipIsEmpty(table)) {
    MessageBox::show(this, MessageBox::Error,
                     QStringLiteral("Die Tabelle ist leer. Es gibt nichts zu übertragen.\r\rIch breche erst einmal ab."));
    return;
  }
  QStringList lines;
  // Row 0 is skipped, as are rows with an empty first cell. Each remaining row gives its cells 1
  // to 7 joined by commas, such as "2,7,12,22,38,4,7"; empty cells in columns 2 to 7 still leave
  // their commas.
  for (int r = 1; r < table.rowCount(); ++r) {
    if (table.cell(1, r).empty()) continue;
    QStringList cells;
    for (int c = 1; c <= 7; ++c) cells << QString::fromStdString(table.cell(c, r));
    lines << cells.join(QLatin1Char(','));
  }
  appendLines(lines);
}

void TFEingabe::BitBtn3Click() {
  if (SlipIsEmpty(g1Model_->table())) {
    MessageBox::show(this, MessageBox::Error, QStringLiteral("Es gibt nichts zu speichern.\r\rIch breche erst einmal ab."));
    return;
  }
  const QString path = FileDialog::saveFile(this, QStringLiteral("Spielschein-Datei speichern"), store_.dataFolder(),
                                            Q(kSlipFilter), Q(kSlipExtension));
  if (path.isEmpty()) return;
  // The slip table is saved as it stands; a failed save shows the error text.
  if (auto saved = SaveSlipFile(g1Model_->table(), path.toStdString()); !saved) MessageBox::showError(this, saved.error());
}

void TFEingabe::BDruckClick() {
  if (SlipIsEmpty(g1Model_->table())) {
    MessageBox::show(this, MessageBox::Error, QStringLiteral("Es gibt nichts zu drucken.\r\rIch breche ab."));
    return;
  }
  // A fresh printer for each print; PrinterSetup::ask returning false counts as cancelled.
  QPrinter printer(QPrinter::HighResolution);
  if (!PrinterSetup::ask(this, printer)) return;
  std::vector<int> widths;
  // G1's on-screen column widths are passed to PrintGrid so the printout follows the view's
  // columns.
  for (int c = 0; c < g1Model_->columnCount(); ++c) widths.push_back(G1->columnWidth(c));
  if (!PrintGrid(printer, *g1Model_, widths, windowTitle(), printer.pageLayout().orientation()))
    MessageBox::show(this, MessageBox::Error,
                     QString::fromUtf8(kPrinterRefusedMessage));
}

// Clears G1 without a question; M1 and G2 keep their contents.
void TFEingabe::BitBtn4Click() {
  g1Model_->change([](TextTable& t) { ClearTipTable(t); });
}

// ---- imports --------------------------------------------------------------------------------

void TFEingabe::BitBtn2Click() {
  const QString path =
      FileDialog::openFile(this, QStringLiteral("Text-Datei wählen"), store_.dataFolder(), QStringLiteral("Text-Datei|*.txt"));
  if (path.isEmpty()) return;
  // The file is read whole, up to kMaxTextFileBytes; reading errors are shown and M1 stays
  // unchanged.
  const auto bytes = ReadWholeFile(path.toStdString(), kMaxTextFileBytes);
  if (!bytes) {
    MessageBox::showError(this, bytes.error());
    return;
  }
  // Replaces M1's text, unlike the Excel import and slip transfer, which append to it.
  M1->setPlainText(DecodeTextFile(*bytes));
}

void TFEingabe::BitBtn5Click() {
  const QString path = FileDialog::openFile(this, QStringLiteral("Excel-Datei wählen"), store_.dataFolder(),
                                            QStringLiteral("Excel-Datei|*.xls;*.xlsx"));
  if (path.isEmpty()) return;
  // The wait cursor covers only the import call and is restored before any message box appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const WorkbookImport sheet = ImportWorkbook(path, Scr1->value());
  QApplication::restoreOverrideCursor();
  if (!sheet.ok) {
    // An empty message from the import falls back to a generic "cannot read" text.
    MessageBox::show(this, MessageBox::Error,
                     sheet.message.isEmpty()
                         ? QStringLiteral("Die Excel-Datei lässt sich nicht lesen.\r\rIch breche ab.")
                         : sheet.message);
    return;
  }
  // The worksheet's QString grid is converted cell by cell to std::string for WorksheetTipLines,
  // which turns rows into tip lines.
  std::vector<std::vector<std::string>> cells;
  cells.reserve(sheet.cells.size());
  for (const auto& row : sheet.cells) {
    std::vector<std::string>& out = cells.emplace_back();
    out.reserve(row.size());
    for (const QString& cell : row) out.push_back(cell.toStdString());
  }
  QStringList lines;
  for (const std::string& line : WorksheetTipLines(cells)) lines << QString::fromStdString(line);
  appendLines(lines);
}

void TFEingabe::BWeiterClick() { emit fullSystemBuilderRequested(); }

// Rows arriving from outside this window. An empty M1 is replaced without asking. Otherwise "Yes"
// to the append question appends. Any other answer (No or Cancel) leads to the replace question,
// whose "Yes" replaces the text, and any other answer leaves it unchanged.
void TFEingabe::takeRows(const QString& rows) {
  const bool fieldEmpty = M1->document()->isEmpty();
  if (!fieldEmpty &&
      MessageBox::show(this, MessageBox::Confirmation, Q(kAppendQuestion), MessageBox::YesNoCancel) == MessageBox::Yes) {
    // The rows start on a line of their own, without an empty line after a final line break.
    const QString text = M1->toPlainText();
    QTextCursor cursor(M1->document());
    cursor.movePosition(QTextCursor::End);
    // Example: with M1 holding "1,2,3,4,5,6,7\n", the rows are inserted directly; with
    // "1,2,3,4,5,6,7" a line break comes first.
    cursor.insertText(text.endsWith(QLatin1Char('\n')) ? rows : QStringLiteral("\n") + rows);
    M1->setTextCursor(cursor);
    return;
  }
  if (fieldEmpty ||
      MessageBox::show(this, MessageBox::Confirmation, Q(kReplaceQuestion), MessageBox::YesNoCancel) == MessageBox::Yes)
    M1->setPlainText(rows);
}

}  // namespace kw::ui
