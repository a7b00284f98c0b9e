/*
 * Builds and runs the program-settings window: a main window whose tool bar and menus come from a
 * shared navigation table, with groups for slip files opened at start, the random-row count, the
 * tip-centre defaults, update checks and the update source addresses. FormCreate copies the stored
 * settings record into record_ and fills the widgets from it and from the ini file. BSaveClick
 * validates the addresses, writes them to the ini file when they differ, then copies the widgets
 * back into record_ and saves it through store_. The modified_ mark is set by focus entering a
 * group and by user edits, and is cleared on showing and after a successful save. closeEvent asks
 * before closing while the mark is set.
 */
#include "ui/settings_help/settings_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/settings_ini.h"
#include "core/settings_record.h"
#include "update/server_config.h"
#include "core/program.h"
#include "ui/common/data_store.h"
#include "ui/common/file_dialog.h"
#include "ui/settings_help/help.h"
#include "ui/common/look.h"
#include "ui/common/message_box.h"
#include "ui/common/navigation.h"
#include "ui/common/named_widget.h"

namespace kw::ui {

namespace {

// Button id of the radio button in RG1 that belongs to the free count field EReihen; eventFilter
// checks this button when the field gets the focus.
constexpr int kFreeRowCount = 6;  // "frei:" in RG1

QGroupBox* Group(QWidget* parent, const char* name, const char* title) {
  auto* box = Make<QGroupBox>(parent, name, QString::fromUtf8(title));
  box->setFont(BoldFont());
  return box;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* box = Make<QCheckBox>(parent, name, QString::fromUtf8(text));
  box->setFont(ProgramFont());
  return box;
}

// The list starts with no item chosen (index -1), so the placeholder shows until FormCreate sets a
// stored position.
QComboBox* List(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* combo = Make<QComboBox>(parent, name);
  combo->setFont(ProgramFont());
  for (const auto& item : items) combo->addItem(Q(item));
  combo->setPlaceholderText(QStringLiteral("wählen..."));
  combo->setCurrentIndex(-1);
  combo->setMaxVisibleItems(16);
  return combo;
}

// Each tool-bar entry pairs a command with the object name its action gets, which
// leaveForOtherWindows and buildDesign later look up, and with its tool tip.
NavigationTable SettingsTable() {
  NavigationTable table;
  table.toolBar = {
      {Command::Quit, "BitBtn7", "Programmeinstellungen schließen"},
      {Command::TipEntry, "BEingabe", "Tippreihen eingeben..."},
      {Command::Statistics, "BStatistik", "Statistik für die Gewinnreihen aufrufen..."},
      {Command::Generator, "BGenerator", "Zufallsgenerator"},
      {Command::TipCentre, "BitBtn3", "Tippcenter"},
      {Command::TipAnalysis, "BSysTest", "Tippreihen-Analyse"},
      {Command::QuotaUpdate, "BQuoten", "Gewinnquoten aktualisieren"},
      {Command::Calendar, "BKalender", "Kalender"},
      {Command::NOverK, "BNoverK", "n über k"},
      {Command::Calculator, "BCalc", "Taschenrechner"},
      {Command::WindowHelp, "BitBtn2", "Hilfe"},
  };
  // Settings is listed under own, Print and PrinterSetup under hidden, and the help search entry
  // is turned on; Navigation reads these fields when it builds the bars.
  table.own = {Command::Settings};
  table.hidden = {Command::Print, Command::PrinterSetup};
  table.helpSearchEntry = true;
  return table;
}

}  // namespace

// The order matters: navigation_ must exist before leaveForOtherWindows and buildDesign look up
// its actions and menus, FormCreate needs the built widgets, and watchForChanges comes last
// because it connects only to the check and combo boxes that findChildren finds at that moment.
TFOptionen::TFOptionen(const WindowContext& context, QWidget* parent) : QMainWindow(parent), store_(context.store) {
  setObjectName(QStringLiteral("FOptionen"));
  setFont(ProgramFont());
  navigation_ = new Navigation(this, SettingsTable(), context.commands);
  leaveForOtherWindows();
  buildDesign();
  FormCreate();
  watchForChanges();
}

// A window opened from here would stay blocked behind this modal one, so going to another window
// leaves the settings (asking about unsaved changes as closing does).
void TFOptionen::leaveForOtherWindows() {
  // A null tool name means the command has only a menu entry here; for the others, both the menu
  // action and the tool-bar action are connected.
  const std::pair<Command, const char*> targets[] = {
      {Command::NewSlip, nullptr},        {Command::TipEntry, "BEingabe"},   {Command::Generator, "BGenerator"},
      {Command::TipCentre, "BitBtn3"},    {Command::Evaluation, nullptr},    {Command::Statistics, "BStatistik"},
      {Command::TipAnalysis, "BSysTest"}, {Command::UpdateCheck, nullptr},   {Command::QuotaUpdate, "BQuoten"},
      {Command::Calendar, "BKalender"},   {Command::NOverK, "BNoverK"},
      {Command::About, nullptr},
  };
  for (const auto& [command, toolName] : targets) {
    QAction* actions[] = {navigation_->menuAction(command),
                          toolName ? findChild<QAction*>(QString::fromLatin1(toolName)) : nullptr};
    // close() goes through closeEvent, so the question about unsaved changes is asked here too and
    // can keep the window open.
    for (QAction* action : actions)
      if (action) connect(action, &QAction::triggered, this, [this] { close(); });
  }
}

// ---- design ---------------------------------------------------------------------------------

void TFOptionen::buildDesign() {
  // Saving from the tool bar (beside the close button) and from the menu.
  auto* saveTool = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                               QStringLiteral("Einstellungen speichern"), this);
  saveTool->setObjectName(QStringLiteral("BSpeichern"));
  QToolBar* bar = navigation_->toolBar();
  const auto barActions = bar->actions();
  // Inserting before the second action places Save directly after the first one, the Quit entry
  // that SettingsTable lists first; on a bar with one action or none the action is appended.
  bar->insertAction(barActions.size() > 1 ? barActions[1] : nullptr, saveTool);
  if (QWidget* button = bar->widgetForAction(saveTool)) {
    button->setObjectName(QStringLiteral("BSpeichern"));
    button->setFixedSize(48, 38);
  }
  connect(saveTool, &QAction::triggered, this, &TFOptionen::BSaveClick);

  // Without a menu named "MenuDatei", MenuSave stays null and saving is reached only from the tool
  // bar and the Save button.
  if (auto* fileMenu = menuBar()->findChild<QMenu*>(QStringLiteral("MenuDatei"))) {
    MenuSave = new QAction(QStringLiteral("S&peichern"), fileMenu);
    MenuSave->setObjectName(QStringLiteral("MenuSave"));
    const auto entries = fileMenu->actions();
    // Inserting before the first entry puts Save at the top of the File menu.
    fileMenu->insertAction(entries.isEmpty() ? nullptr : entries.front(), MenuSave);
    connect(MenuSave, &QAction::triggered, this, &TFOptionen::BSaveClick);
  }

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("PClient"));
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(8);

  LUeberschrift = RegularLabel(central, "LUeberschrift", QStringLiteral("Einstellungen für den Programmstart"));
  LUeberschrift->setFont(BoldFont(11));
  layout->addWidget(LUeberschrift);

  auto* groups = new QGridLayout;
  groups->setSpacing(8);
  groups->addWidget(buildFileGroup(), 0, 0);
  groups->addWidget(buildRandomGroup(), 0, 1);
  groups->addWidget(buildTipCentreGroup(), 1, 0);
  groups->addWidget(buildUpdateGroup(), 1, 1);
  // The sources group spans both columns of the third row, below the four smaller groups.
  groups->addWidget(buildSourcesGroup(), 2, 0, 1, 2);
  layout->addLayout(groups, 1);

  auto* footer = new QHBoxLayout;
  LFooter = RegularLabel(central, "LFooter", QStringLiteral("Speichern nicht vergessen!"));
  LFooter->setFont(BoldFont(9));
  LFooter->setStyleSheet(QStringLiteral("color: #B00000;"));
  BSave = Make<QPushButton>(central, "BSave", QStringLiteral("Speichern"));
  BitBtn5 = Make<QPushButton>(central, "BitBtn5", QStringLiteral("Sch&ließen"));
  for (QPushButton* b : {BSave, BitBtn5}) {
    b->setFont(ProgramFont());
    b->setMinimumSize(96, 28);
  }
  footer->addWidget(LFooter);
  footer->addStretch();
  footer->addWidget(BSave);
  footer->addWidget(BitBtn5);
  layout->addLayout(footer);

  connect(BSave, &QPushButton::clicked, this, &TFOptionen::BSaveClick);
  connect(BitBtn5, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* TFOptionen::buildFileGroup() {
  GBDateien = Group(this, "GBDateien", "Spielschein-Dateien öffnen...");
  auto* grid = new QGridLayout(GBDateien);
  LDateien = RegularLabel(GBDateien, "LDateien", QStringLiteral("Mit Start zu öffnende Dateien"));
  l1 = Make<QListWidget>(GBDateien, "l1");
  l1->setFont(ProgramFont());
  l1->setMinimumSize(200, 170);
  l1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list's own menu deletes too, as the message on a full list suggests.
  l1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* deleteEntry = new QAction(QStringLiteral("Markierten Eintrag löschen"), l1);
  deleteEntry->setObjectName(QStringLiteral("l1Delete"));
  l1->addAction(deleteEntry);
  connect(deleteEntry, &QAction::triggered, this, &TFOptionen::BDelClick);

  BHinzu = Make<QPushButton>(GBDateien, "BHinzu", QStringLiteral("Spielschein-\nDatei hinzufügen"));
  BDel = Make<QPushButton>(GBDateien, "BDel", QStringLiteral("Markierten\nEintrag löschen"));
  BDel->setToolTip(QStringLiteral("Markierten Eintrag löschen"));
  for (QPushButton* b : {BHinzu, BDel}) {
    b->setFont(ProgramFont());
    b->setMinimumSize(120, 40);
  }
  CBOpen = Check(GBDateien, "CBOpen", "");
  CBOpen->setText(BreakAtHyphens(QStringLiteral("Jetzt auch im Haupt- fenster öffnen")));

  grid->addWidget(LDateien, 0, 0);
  // The list spans rows 1 to 4 and row 4 takes the stretch, so the buttons and check box stay
  // together at the top beside it.
  grid->addWidget(l1, 1, 0, 4, 1);
  grid->addWidget(BHinzu, 1, 1);
  grid->addWidget(CBOpen, 2, 1);
  grid->addWidget(BDel, 3, 1);
  grid->setRowStretch(4, 1);

  connect(BHinzu, &QPushButton::clicked, this, &TFOptionen::BHinzuClick);
  connect(BDel, &QPushButton::clicked, this, &TFOptionen::BDelClick);
  return GBDateien;
}

QWidget* TFOptionen::buildRandomGroup() {
  GBZufall = Group(this, "GBZufall", "Zufallsgenerator");
  auto* layout = new QVBoxLayout(GBZufall);
  LZufall = RegularLabel(GBZufall, "LZufall", QStringLiteral("Wählen Sie die Anzahl  der gewünschten..."));

  RG1 = Make<QGroupBox>(GBZufall, "RG1", QStringLiteral("Zufallsreihen"));
  RG1->setFont(ProgramFont());
  rg1Buttons = new QButtonGroup(RG1);
  auto* items = new QGridLayout(RG1);
  const auto texts = RandomRowItems();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto* radio = Make<QRadioButton>(RG1, "", Q(texts[i]));
    // The id given to the button group equals the item's position, so checkedId() in rg1Index
    // returns that position directly.
    radio->setObjectName(QStringLiteral("RG1Item%1").arg(i));
    const int index = static_cast<int>(i);
    rg1Buttons->addButton(radio, index);
    // Filled column by column, four items to a column.
    items->addWidget(radio, index % 4, index / 4);
  }
  EReihen = Make<QLineEdit>(RG1, "EReihen");
  EReihen->setMaxLength(3);
  // The validator allows up to three digits and also the empty text, so the field holds a value
  // from 0 to 999 or nothing.
  EReihen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), EReihen));
  EReihen->setFixedWidth(44);
  EReihen->setStyleSheet(QStringLiteral("background: #FFE0C1;"));
  // The event filter lets focus entering the field select the free-count radio button.
  EReihen->installEventFilter(this);
  BitBtn1 = Make<QToolButton>(RG1, "BitBtn1");
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  BitBtn1->setToolTip(QStringLiteral("Eingabe löschen"));
  BitBtn1->setFixedSize(22, 22);
  auto* free = new QHBoxLayout;
  free->setSpacing(3);
  free->addWidget(EReihen);
  free->addWidget(BitBtn1);
  free->addStretch();
  items->addLayout(free, 2, 2);
  items->setColumnStretch(2, 1);

  CBStandardZuf = Check(GBZufall, "CBStandardZuf", "Angabe merken und mit Start einlesen");
  CBStandardZufDateien = Check(GBZufall, "CBStandardZufDateien", "Standard-Dateien für Zufallsmanipulation einlesen");

  layout->addWidget(LZufall);
  layout->addWidget(RG1);
  layout->addWidget(CBStandardZuf);
  layout->addWidget(CBStandardZufDateien);
  layout->addStretch();

  connect(BitBtn1, &QToolButton::clicked, EReihen, &QLineEdit::clear);
  return GBZufall;
}

QWidget* TFOptionen::buildTipCentreGroup() {
  GBTippcenter = Group(this, "GBTippcenter", "Tippcenter");
  auto* layout = new QVBoxLayout(GBTippcenter);
  PTippcenter = Make<QFrame>(GBTippcenter, "PTippcenter");
  PTippcenter->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(PTippcenter);
  ComboBZ = List(PTippcenter, "ComboBZ", BankerItems());
  ComboWZ = List(PTippcenter, "ComboWZ", ChosenItems());
  ComboGar = List(PTippcenter, "ComboGar", GuaranteeItems());
  ComboBudget = List(PTippcenter, "ComboBudget", BudgetItems());
  grid->addWidget(RegularLabel(PTippcenter, "LBZ", QStringLiteral("Bankzahlen (BZ)")), 0, 0);
  // The "plus" label sits in the middle column between the banker and chosen-number lists; only
  // the two outer columns stretch.
  grid->addWidget(RegularLabel(PTippcenter, "LPlus", QStringLiteral("plus")), 1, 1);
  grid->addWidget(RegularLabel(PTippcenter, "LWZ", QStringLiteral("Wahlzahlen (WZ)")), 0, 2);
  grid->addWidget(ComboBZ, 1, 0);
  grid->addWidget(ComboWZ, 1, 2);
  grid->addWidget(RegularLabel(PTippcenter, "LGar", QStringLiteral("Treffergarantie (TrG)")), 2, 0);
  grid->addWidget(RegularLabel(PTippcenter, "LBudget", QStringLiteral("Budget in Euro")), 2, 2);
  grid->addWidget(ComboGar, 3, 0);
  grid->addWidget(ComboBudget, 3, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  CBFilter = Check(GBTippcenter, "CBFilter", "Einstellungen für Tippcenter merken und mit Start einlesen");
  CBStandardTC = Check(GBTippcenter, "CBStandardTC", "Standard-Dateien für Tippcenter einlesen");
  layout->addWidget(PTippcenter);
  layout->addWidget(CBFilter);
  layout->addWidget(CBStandardTC);
  layout->addStretch();
  return GBTippcenter;
}

QWidget* TFOptionen::buildUpdateGroup() {
  GBUpdates = Group(this, "GBUpdates", "Auf Aktualisierungen prüfen...");
  auto* layout = new QVBoxLayout(GBUpdates);
  CBGewinnreihen = Check(GBUpdates, "CBGewinnreihen", "Gewinnzahlen");
  CBGewinnQuoten = Check(GBUpdates, "CBGewinnQuoten", "Gewinnquoten");
  CBUpdates = Check(GBUpdates, "CBUpdates", "Programm-Updates");
  for (QCheckBox* box : {CBGewinnreihen, CBGewinnQuoten, CBUpdates}) layout->addWidget(box);
  layout->addStretch();
  return GBUpdates;
}

QWidget* TFOptionen::buildSourcesGroup() {
  GBQuellen = Group(this, "GBQuellen", "Quellen für Gewinnzahlen und Gewinnquoten");
  auto* layout = new QGridLayout(GBQuellen);
  LQuellen = RegularLabel(GBQuellen, "LQuellen",
                          QStringLiteral("Die Aktualisierung fragt diese Adressen der Reihe nach ab, eine je Zeile. "
                                         "Bleibt das Feld leer, kommen Gewinnzahlen und Quoten vom eigenen "
                                         "Download-Server."),
                          true);
  EQuellen = Make<QPlainTextEdit>(GBQuellen, "EQuellen");
  EQuellen->setFont(ProgramFont());
  EQuellen->setLineWrapMode(QPlainTextEdit::NoWrap);
  EQuellen->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Three addresses and a scroll bar for a longer one.
  EQuellen->setFixedHeight(QFontMetrics(EQuellen->font()).lineSpacing() * 3 + 14 +
                           EQuellen->horizontalScrollBar()->sizeHint().height());
  BQuellenStandard = Make<QPushButton>(GBQuellen, "BQuellenStandard", QStringLiteral("Standard-\nAdressen"));
  BQuellenStandard->setFont(ProgramFont());
  BQuellenStandard->setMinimumSize(96, 40);
  connect(BQuellenStandard, &QPushButton::clicked, this, [this] {
    showSources({update::kDefaultSources.begin(), update::kDefaultSources.end()});
    // The mark is set here because the text change from showSources counts only while EQuellen
    // itself has the focus, and after the click the focus is elsewhere.
    modified_ = true;
  });
  layout->addWidget(LQuellen, 0, 0, 1, 2);
  layout->addWidget(EQuellen, 1, 0);
  layout->addWidget(BQuellenStandard, 1, 1, Qt::AlignTop);
  layout->setColumnStretch(0, 1);
  return GBQuellen;
}

// ---- creation -------------------------------------------------------------------------------

void TFOptionen::FormCreate() {
  setWindowTitle(Q(WindowCaption("- Programmeinstellungen")));
  // Item 0 is checked first so a button is checked even without stored settings or when the stored
  // RG1 position is out of range.
  rg1Buttons->button(0)->setChecked(true);
  record_ = store_.settings();
  if (store_.settingsPresent()) {
    const SettingsRecord& record = record_;
    // rowEntries_ maps each list row to its index in record.recentSlips, since only some of the
    // stored entries become rows; BDelClick depends on this mapping.
    rowEntries_ = ExistingRecentSlips(record);
    for (std::size_t entry : rowEntries_) l1->addItem(Q(SlipDisplayName(record.recentSlips[entry])));
    const std::pair<QComboBox*, std::uint8_t> lists[] = {
        {ComboBZ, record.ComboBZ}, {ComboWZ, record.ComboWZ}, {ComboGar, record.ComboGar}, {ComboBudget, record.ComboBudget}};
    for (const auto& [combo, stored] : lists)
      combo->setCurrentIndex(ListPosition(stored, static_cast<std::size_t>(combo->count())));
    // A negative stored count leaves the free field empty.
    if (record.EReihen >= 0) EReihen->setText(QString::number(record.EReihen));
    const int rg1 = ListPosition(record.RG1, static_cast<std::size_t>(rg1Buttons->buttons().size()));
    if (rg1 >= 0) rg1Buttons->button(rg1)->setChecked(true);
    const std::pair<QCheckBox*, bool> boxes[] = {
        {CBFilter, record.CBFilter},           {CBStandardTC, record.CBStandardTC},
        {CBStandardZuf, record.CBStandardZuf}, {CBStandardZufDateien, record.CBStandardZufDateien},
        {CBGewinnreihen, record.CBGewinnreihen}, {CBGewinnQuoten, record.CBGewinnQuoten},
        {CBUpdates, record.CBUpdates}};
    for (const auto& [box, on] : boxes) box->setChecked(on);
  }
  // The addresses come from the ini file, not from the settings record, and are shown even when no
  // settings were stored.
  showSources(update::ReadServerSettings(IniFile::Load(store_.dataFile(kIniFileName))).sources);
  // The close button takes the initial focus, which lies outside every group watched by
  // focusMoved.
  BitBtn5->setFocus();
  adjustSize();
}

void TFOptionen::showSources(const std::vector<std::string>& sources) {
  QStringList lines;
  for (const std::string& s : sources) lines << Q(s);
  EQuellen->setPlainText(lines.join(QLatin1Char('\n')));
}

// Splitting follows the rules of update::SplitSources, so the result is what BSaveClick validates
// and compares with the ini file.
std::vector<std::string> TFOptionen::sources() const { return update::SplitSources(EQuellen->toPlainText().toStdString()); }

// With button 0 checked in FormCreate, a button is normally checked; QButtonGroup returns -1 only
// when none is.
int TFOptionen::rg1Index() const { return rg1Buttons->checkedId(); }

void TFOptionen::showModal() {
  modified_ = false;
  // Qt ignores a modality change on a visible window, so modality is set only before the window is
  // first shown.
  if (!isVisible()) setWindowModality(Qt::ApplicationModal);
  // A minimized window is restored with showNormal; raise and activateWindow then bring it in
  // front of the other windows.
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

// ---- the "modified" mark --------------------------------------------------------------------

void TFOptionen::watchForChanges() {
  // The connection goes to the application because focus changes are reported there, across all
  // windows; focusMoved filters out those outside this window.
  connect(qApp, &QApplication::focusChanged, this, &TFOptionen::focusMoved);
  // Besides focus entering a group, every change by the user counts, so that a box ticked in the
  // group that already had the focus is not closed away unasked.
  auto mark = [this] { modified_ = true; };
  for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::clicked, this, mark);
  for (QComboBox* combo : findChildren<QComboBox*>()) connect(combo, &QComboBox::activated, this, mark);
  connect(rg1Buttons, &QButtonGroup::buttonClicked, this, mark);
  connect(EReihen, &QLineEdit::textEdited, this, mark);
  // textChanged also fires when showSources sets the text from code; the focus check counts only
  // typing by the user.
  connect(EQuellen, &QPlainTextEdit::textChanged, this, [this] {
    if (EQuellen->hasFocus()) modified_ = true;
  });
  // clear() does not emit textEdited, so clearing through the button is marked separately.
  connect(BitBtn1, &QToolButton::clicked, this, mark);
}

void TFOptionen::focusMoved(QWidget* from, QWidget* to) {
  // Focus coming from another window (or the window being activated) is not the user entering a group.
  if (!from || !to || !isAncestorOf(from) || !isAncestorOf(to)) return;
  // The areas nest (l1 in GBDateien, RG1 in GBZufall, PTippcenter in GBTippcenter), so moving
  // inside a group can still count: from BHinzu into l1 enters l1 and sets the mark, while moving
  // from l1 to BHinzu enters no new area.
  const QWidget* areas[] = {GBDateien, l1, GBZufall, GBTippcenter, PTippcenter, GBUpdates, GBQuellen, RG1};
  for (const QWidget* area : areas) {
    const bool inside = area == to || area->isAncestorOf(to);
    const bool wasInside = area == from || area->isAncestorOf(from);
    if (inside && !wasInside) modified_ = true;
  }
}

// Only showing or fronting the window starts afresh: activation alone also happens when one of its
// own message boxes or file dialogs closes, and that must not lose the mark.
void TFOptionen::showEvent(QShowEvent* event) {
  // Cleared before the base class handles the event, so a window shown afresh starts unmarked.
  modified_ = false;
  QMainWindow::showEvent(event);
}

bool TFOptionen::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on unchanged, so the field still gets its focus normally.
  if (watched == EReihen && event->type() == QEvent::FocusIn) rg1Buttons->button(kFreeRowCount)->setChecked(true);
  return QMainWindow::eventFilter(watched, event);
}

void TFOptionen::closeEvent(QCloseEvent* event) {
  // Without the mark the window closes at once; with it, any answer but Yes ignores the close
  // event and keeps the window open.
  if (modified_ &&
      MessageBox::show(this, MessageBox::Confirmation, QStringLiteral("Haben Sie alles gespeichert, was zu speichern ist?"),
                       MessageBox::YesNo) != MessageBox::Yes) {
    event->ignore();
    return;
  }
  event->accept();
}

// ---- commands -------------------------------------------------------------------------------

void TFOptionen::BSaveClick() {
  // The addresses first: a bad one keeps everything unsaved.
  update::ServerSettings check;
  // Only the addresses are put into the check object; the other server settings are left at their
  // defaults for the validation.
  check.sources = sources();
  if (auto checked = update::CheckServerSettings(check); !checked) {
    MessageBox::showError(this, checked.error());
    modified_ = true;
    return;
  }
  const std::string iniPath = store_.dataFile(kIniFileName);
  const IniFile ini = IniFile::Load(iniPath);
  // The ini file is written only when the addresses differ from the ones already stored there, so
  // an unchanged list leaves the file untouched.
  if (update::ReadServerSettings(ini).sources != check.sources) {
    const std::string joined = update::JoinSources(check.sources);
    // UpdateIniFile is handed a function that sets the one key ini::kUpdateQuellen to the
    // addresses joined by update::JoinSources.
    if (auto written = UpdateIniFile(iniPath, [&joined](IniFile& f) { f.write(ini::kUpdateQuellen, joined); });
        !written) {
      MessageBox::showError(this, written.error());
      modified_ = true;
      return;
    }
  }
  SettingsRecord& record = record_;
  // StoredListIndex converts a widget position, which can be -1 for no choice, into the stored
  // form that FormCreate reads back through ListPosition.
  record.ComboBZ = StoredListIndex(ComboBZ->currentIndex());
  record.ComboWZ = StoredListIndex(ComboWZ->currentIndex());
  record.ComboGar = StoredListIndex(ComboGar->currentIndex());
  record.ComboBudget = StoredListIndex(ComboBudget->currentIndex());
  record.RG1 = StoredListIndex(rg1Index());
  record.CBFilter = CBFilter->isChecked();
  record.CBStandardTC = CBStandardTC->isChecked();
  record.CBStandardZuf = CBStandardZuf->isChecked();
  record.CBStandardZufDateien = CBStandardZufDateien->isChecked();
  record.CBGewinnreihen = CBGewinnreihen->isChecked();
  record.CBGewinnQuoten = CBGewinnQuoten->isChecked();
  record.CBUpdates = CBUpdates->isChecked();
  // An empty field leaves the stored count as it was; the validator allows only digits, so the
  // fallback to 0 applies only when the conversion still fails.
  if (!EReihen->text().isEmpty()) {
    bool ok = false;
    const int count = EReihen->text().toInt(&ok);
    record.EReihen = ok ? count : 0;
  }
  if (auto written = store_.saveSettings(record); !written) {
    // Still unsaved: the question on closing keeps guarding the changes.
    MessageBox::showError(this, written.error());
    modified_ = true;
    return;
  }
  // The mark is cleared only after the record is written, so a failed save keeps closeEvent
  // asking.
  modified_ = false;
}

void TFOptionen::BHinzuClick() {
  const QString path = FileDialog::openFile(this, QStringLiteral("Datei wählen"), store_.dataFolder(),
                                            QString::fromUtf8(kSlipFilter));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  SettingsRecord& record = record_;
  // The entry is added only to record_, and reaches the stored settings only when Save is pressed;
  // the returned value is its index in record.recentSlips.
  const auto added = AddRecentSlip(record, path.toStdString());
  if (!added) {
    MessageBox::showError(this, added.error());
    return;
  }
  rowEntries_.push_back(added.value());
  l1->addItem(Q(SlipDisplayName(record.recentSlips[added.value()])));
  modified_ = true;
  // The full stored path is passed on, not the display name shown in the list.
  if (CBOpen->isChecked()) emit slipOpenRequested(Q(record.recentSlips[added.value()]));
}

void TFOptionen::BDelClick() {
  const auto marked = l1->selectedItems();
  // The message depends on the list: with rows but none marked the user is told to mark one, with
  // an empty list that there is nothing to delete.
  if (marked.isEmpty()) {
    MessageBox::show(this, MessageBox::Error,
                     l1->count() > 0 ? QStringLiteral("Es wurde kein Listeneintrag markiert.\r\rIch breche erst einmal ab.")
                                     : QStringLiteral("Es gibt nichts zu löschen."));
    return;
  }
  // With single selection, only the first marked item counts.
  const int row = l1->row(marked.front());
  const std::size_t entry = rowEntries_[static_cast<std::size_t>(row)];
  RemoveRecentSlip(record_, entry);
  // Example: rowEntries_ {0, 2, 3} with row 1 deleted removes entry 2, leaves {0, 3}, and the loop
  // below turns it into {0, 2}, matching the shifted record.
  rowEntries_.erase(rowEntries_.begin() + row);
  // The entries behind the removed one moved up a place.
  for (std::size_t& e : rowEntries_)
    if (e > entry) --e;
  // takeItem only removes the item from the list, so it is deleted here.
  delete l1->takeItem(row);
  l1->setCurrentRow(-1);
  modified_ = true;
}

}  // namespace kw::ui
