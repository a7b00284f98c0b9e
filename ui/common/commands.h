#pragma once
// The commands of the tool bars and menus; the icons and the navigation both name them.

namespace kw::ui {

enum class Command {
  // "&Datei"
  NewSlip,
  OpenSlip,
  Print,
  PrinterSetup,
  Quit,
  // "&Tippreihen bilden"
  TipEntry,
  Generator,
  TipCentre,
  // "&Analyse"
  Evaluation,
  Statistics,
  TipAnalysis,
  // "A&ktualisierung"
  UpdateCheck,
  QuotaUpdate,
  // "T&ools"
  Calendar,
  NOverK,
  Calculator,
  // "E&xtras"
  Settings,
  // "&Hilfe"
  HelpContents,
  HelpSearch,
  About,
  // tool bar only
  SlipPrint,
  WindowHelp,  // the window's own help topic, at the right end of the bar
};

}  // namespace kw::ui
