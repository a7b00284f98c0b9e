/*
 * Builds each window's menu bar and tool bar from the static menu table and the window's
 * NavigationTable, then routes every action, bound button and F1 press to a handler. run() tries
 * the window's own handler first and then the shared CommandRegistry, where NewSlip is looked up
 * as TipEntry. The constructor adds default handlers for Quit, Calculator and the help commands
 * before it builds anything, but only where the table has none, so the visibility rules already
 * see them. Whenever the registry changes, refresh() applies visibility and enabled state again to
 * every created action and bound button.
 */
#include "ui/common/navigation.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSizePolicy>
#include <QToolBar>
#include <QToolButton>

#include "platform/shell.h"
#include "ui/common/artwork.h"
#include "ui/settings_help/help.h"
#include "ui/common/message_box.h"

namespace kw::ui {

namespace {

// One menu item. The text is empty for Quit and HelpSearch, whose captions the constructor picks
// from the window's table.
struct MenuEntry {
  Command command;
  const char* text;  // empty: chosen by the table (Quit, HelpSearch)
  bool separatorBefore = false;
};

struct MenuDef {
  const char* name;
  const char* text;
  std::vector<MenuEntry> entries;
};

// Built once, on the first call. The order of the MenuDefs is the left-to-right order of the menu
// bar, and the order of the entries is the top-down order inside each menu.
const std::vector<MenuDef>& Menus() {
  static const std::vector<MenuDef> menus = {
      {"MenuDatei",
       "&Datei",
       {{Command::NewSlip, "&Neuer Spielschein"},
        {Command::OpenSlip, "Spielschein-Datei ö&ffnen..."},
        {Command::Print, "&Drucken..."},
        {Command::PrinterSetup, "Drucker&einrichtung..."},
        {Command::Quit, "", true}}},
      {"MenuTippreihen",
       "&Tippreihen bilden",
       {{Command::TipEntry, "&Eingabe"}, {Command::Generator, "Zufallsgenerator"}, {Command::TipCentre, "&Tippcenter"}}},
      {"MenuAnalyse",
       "&Analyse",
       {{Command::Evaluation, "&Gewinnauswertung"},
        {Command::Statistics, "Gewinnreihen-Statisti&k"},
        {Command::TipAnalysis, "Tippreihen-&Analyse"}}},
      {"MenuAktualisierung",
       "A&ktualisierung",
       {{Command::UpdateCheck, "&Allgemeine Aktualisierungsprüfung"},
        {Command::QuotaUpdate, "&Manuelle Quotenaktualisierung"}}},
      {"MenuTools",
       "T&ools",
       {{Command::Calendar, "&Kalender"}, {Command::NOverK, "&n über k"}, {Command::Calculator, "&Taschenrechner"}}},
      {"MenuExtras", "E&xtras", {{Command::Settings, "Programm&einstellungen"}}},
      {"MenuHilfe",
       "&Hilfe",
       {{Command::HelpContents, "&Inhalt"}, {Command::HelpSearch, ""}, {Command::About, "In&fo...", true}}},
  };
  return menus;
}

// "&Neuer Spielschein" is the tip entry window under another name.
Command GlobalCommand(Command command) { return command == Command::NewSlip ? Command::TipEntry : command; }

// Falls back to an information box when the platform cannot start a calculator.
void StartCalculatorOrSay(QWidget* parent) {
  if (!kw::platform::StartCalculator())
    MessageBox::show(parent, MessageBox::Information,
                     QStringLiteral("Auf diesem Rechner ist kein Taschenrechner-Programm installiert."));
}

}  // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

// Replacing an existing handler also emits changed(), so every Navigation connected to this
// registry runs refresh() again.
void CommandRegistry::set(Command command, std::function<void()> handler) {
  handlers_[command] = std::move(handler);
  emit changed();
}

// Emits changed() only when an entry was actually erased; removing an absent command is silent.
void CommandRegistry::remove(Command command) {
  if (handlers_.erase(command) > 0) emit changed();
}

// The pointer points into the map. remove() of that command leaves it dangling, and set() replaces
// the function it points at, which is why run() copies the handler before calling it.
const std::function<void()>* CommandRegistry::find(Command command) const {
  const auto it = handlers_.find(command);
  return it == handlers_.end() ? nullptr : &it->second;
}

// These names also let menuAction() and refresh() tell a menu entry from a tool button action of
// the same command, because only menu actions carry them.
const char* Navigation::menuActionName(Command command) {
  switch (command) {
    case Command::NewSlip: return "MenuNewSlip";
    case Command::OpenSlip: return "MenuOpenSlip";
    case Command::Print: return "MenuPrint";
    case Command::PrinterSetup: return "MenuPrinterSetup";
    case Command::Quit: return "MenuQuit";
    case Command::TipEntry: return "MenuTipEntry";
    case Command::Generator: return "MenuGenerator";
    case Command::TipCentre: return "MenuTipCentre";
    case Command::Evaluation: return "MenuEvaluation";
    case Command::Statistics: return "MenuStatistics";
    case Command::TipAnalysis: return "MenuTipAnalysis";
    case Command::UpdateCheck: return "MenuUpdateCheck";
    case Command::QuotaUpdate: return "MenuQuotaUpdate";
    case Command::Calendar: return "MenuCalendar";
    case Command::NOverK: return "MenuNOverK";
    case Command::Calculator: return "MenuCalculator";
    case Command::Settings: return "MenuSettings";
    case Command::HelpContents: return "MenuHelpContents";
    case Command::HelpSearch: return "MenuHelpSearch";
    case Command::About: return "MenuAbout";
    case Command::SlipPrint: return "MenuSlipPrint";
    case Command::WindowHelp: return "MenuWindowHelp";
  }
  // Reached only for a value outside the enum; the action then gets an empty object name.
  return "";
}

Navigation::Navigation(QMainWindow* window, NavigationTable table, CommandRegistry& commands)
    : QObject(window), window_(window), table_(std::move(table)), commands_(commands) {
  // Only when the window brings no Quit of its own. The default closes this window and captures
  // the window pointer, not the Navigation.
  if (!table_.handlers.count(Command::Quit)) table_.handlers[Command::Quit] = [w = window_] { w->close(); };
  if (!table_.handlers.count(Command::Calculator))
    table_.handlers[Command::Calculator] = [w = window_] { StartCalculatorOrSay(w); };
  // Help: the window's page (button, F1), the contents page and the search page.
  table_.handlers.try_emplace(Command::WindowHelp, [this] { ShowHelpPage(helpContext()); });
  // Like the count checks above, try_emplace keeps any handler the window's table already holds.
  table_.handlers.try_emplace(Command::HelpContents, [] { ShowHelpPage(kHelpContents); });
  table_.handlers.try_emplace(Command::HelpSearch, [] { ShowHelpSearch(); });
  // A right click on the menu bar or the tool bar must not offer to hide them.
  window_->setContextMenuPolicy(Qt::PreventContextMenu);

  // menuBar() creates the main window's bar on first use.
  QMenuBar* bar = window_->menuBar();
  for (const MenuDef& def : Menus()) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(def.text));
    menu->setObjectName(QString::fromLatin1(def.name));
    for (const MenuEntry& entry : def.entries) {
      // Hidden commands get no action at all, and their separator is skipped with them, so
      // refresh() never has to hide a menu entry for that reason.
      if (contains(table_.hidden, entry.command)) continue;
      if (entry.separatorBefore) menu->addSeparator();
      QString text = QString::fromUtf8(entry.text);
      if (entry.command == Command::Quit)
        text = table_.closeInsteadOfQuit ? QStringLiteral("Sch&ließen") : QStringLiteral("&Beenden");
      if (entry.command == Command::HelpSearch)
        text = table_.helpSearchEntry ? QStringLiteral("In Hilfe &suchen...") : QStringLiteral("&Hilfe benutzen");
      QAction* action = menu->addAction(text);
      // This name is what later marks the action as a menu entry rather than a tool button.
      action->setObjectName(QString::fromLatin1(menuActionName(entry.command)));
      const Command command = entry.command;
      // Every trigger goes through run(), which checks isEnabled() again before calling anything.
      connect(action, &QAction::triggered, this, [this, command] { run(command); });
      actions_.emplace_back(command, action);
    }
  }

  // A fixed tool bar: it cannot be moved, floated or hidden through a context menu.
  toolBar_ = new QToolBar(window_);
  toolBar_->setObjectName(QStringLiteral("PMenu"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setFixedHeight(40);
  toolBar_->setContentsMargins(0, 0, 0, 0);
  toolBar_->layout()->setSpacing(1);
  toolBar_->layout()->setContentsMargins(2, 1, 2, 1);
  window_->addToolBar(Qt::TopToolBarArea, toolBar_);

  // Creates one action per button, parented to the window. The tool button Qt makes for it gets
  // the same object name and a fixed 48 x 38 size.
  auto addButton = [this](const ToolButtonEntry& def) {
    QAction* action = new QAction(ToolIcon(def.command), QString::fromUtf8(def.hint), window_);
    action->setObjectName(QString::fromLatin1(def.name));
    action->setToolTip(QString::fromUtf8(def.hint));
    const Command command = def.command;
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    toolBar_->addAction(action);
    if (QWidget* widget = toolBar_->widgetForAction(action)) {
      widget->setObjectName(QString::fromLatin1(def.name));
      widget->setFixedSize(48, 38);
    }
    actions_.emplace_back(command, action);
  };
  // Two passes: all ordinary buttons first, then each WindowHelp entry behind an expanding spacer
  // that pushes it to the right end. Example: [BOpen, BHelp (WindowHelp), BPrint] gives BOpen,
  // BPrint, spacer, BHelp.
  for (const ToolButtonEntry& def : table_.toolBar)
    if (def.command != Command::WindowHelp) addButton(def);
  for (const ToolButtonEntry& def : table_.toolBar) {
    if (def.command != Command::WindowHelp) continue;
    auto* spacer = new QWidget(toolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    addButton(def);
  }

  // F1 calls the WindowHelp handler directly instead of going through run(), so it works even
  // where WindowHelp is listed in own or hidden. at() finds an entry because the constructor
  // always puts one in place.
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), window_);
  helpKey->setObjectName(QStringLiteral("HelpKey"));
  helpKey->setContext(Qt::WindowShortcut);
  // F1 works even where the window's help button is hidden.
  connect(helpKey, &QShortcut::activated, this, [this] { table_.handlers.at(Command::WindowHelp)(); });

  // Registry changes call refresh() from now on; this first call sets the state of the actions
  // just built.
  connect(&commands_, &CommandRegistry::changed, this, &Navigation::refresh);
  refresh();
}

// A nonzero table value wins. Otherwise the page is looked up each time from the objectName the
// window has at that moment.
int Navigation::helpContext() const {
  return table_.helpContext != 0 ? table_.helpContext : HelpContextOf(window_->objectName());
}

bool Navigation::contains(const std::vector<Command>& list, Command command) const {
  return std::find(list.begin(), list.end(), command) != list.end();
}

// A command can run here when the window's table has a handler for it, or the registry has one
// under its global name.
bool Navigation::runsHere(Command command) const {
  return table_.handlers.count(command) > 0 || commands_.find(GlobalCommand(command)) != nullptr;
}

// Own and hidden commands are disabled even when a handler exists; any other command is enabled
// exactly when it can run here.
bool Navigation::isEnabled(Command command) const {
  if (contains(table_.own, command) || contains(table_.hidden, command)) return false;
  return runsHere(command);
}

// The table's handlers come before the registry, so a window can override a program-wide action.
bool Navigation::run(Command command) {
  if (!isEnabled(command)) return false;
  if (const auto it = table_.handlers.find(command); it != table_.handlers.end()) {
    it->second();
    return true;
  }
  if (const auto* handler = commands_.find(GlobalCommand(command))) {
    const std::function<void()> copy = *handler;  // the handler may re-register itself
    copy();
    return true;
  }
  return false;
}

// The name check returns only the menu action, never a tool button action of the same command. The
// result is null when the command is hidden or in no menu.
QAction* Navigation::menuAction(Command command) const {
  const QString name = QString::fromLatin1(menuActionName(command));
  for (const auto& [c, action] : actions_)
    if (c == command && action && action->objectName() == name) return action;
  return nullptr;
}

// The button's enabled state is set now and again on every refresh(); the QPointer in buttons_
// lets refresh() skip a button that has been deleted.
void Navigation::bind(QAbstractButton* button, Command command) {
  connect(button, &QAbstractButton::clicked, this, [this, command] { run(command); });
  buttons_.emplace_back(command, button);
  button->setEnabled(isEnabled(command));
}

void Navigation::refresh() {
  // Only the window's own menu entry is shown disabled; what cannot run here is not shown at all,
  // and a tool button for the window itself would do nothing.
  for (const auto& [command, action] : actions_) {
    if (!action) continue;
    // Tool button actions carry their table names, such as "BOpen", so only a menu action matches
    // menuActionName().
    const bool menuEntry = action->objectName() == QLatin1String(menuActionName(command));
    // Example: a window lists TipEntry in own, and the registry has a handler for it. Its menu
    // entry stays visible but disabled, while a TipEntry tool button is hidden. A command with no
    // handler anywhere is hidden in both places.
    action->setVisible(runsHere(command) && !contains(table_.hidden, command) &&
                       (menuEntry || !contains(table_.own, command)));
    action->setEnabled(isEnabled(command));
  }
  for (const auto& [command, button] : buttons_)
    if (button) button->setEnabled(isEnabled(command));
}

// showNormal() is needed for a minimised window; show() alone would leave it minimised.
void BringToFront(QWidget* window) {
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace kw::ui
