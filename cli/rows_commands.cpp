// tips, binomial, analyse, systems, system-rows, random, apply-system: rows typed in, counted,
// analysed, generated and taken from the systems, as the windows of tip entry, generation and
// analysis make them.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>

#include "analysis/row_analysis.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/german_format.h"
#include "core/records.h"
#include "core/slip_file.h"
#include "core/tip_text.h"
#include "generation/binomial.h"
#include "generation/generator.h"
#include "generation/systeme.h"
#include "generation/tippcenter.h"

namespace kw::cli {

namespace {

// The usage text of random; UsageOfCommand turns it into the text that every usage error of
// RunRandom shows.
constexpr std::string_view kRandomUsage =
    "random [--rows N] [--seed S] [--killer LISTE] [--banker LISTE] [--favourite LISTE] [--killer-stars LISTE] "
    "[--banker-stars LISTE] [--favourite-stars LISTE] [--out SCHEIN.emt]";
// The usage text of apply-system, shown with every usage error of RunApplySystem; SYSTEM must be
// the first argument.
constexpr std::string_view kApplySystemUsage =
    "apply-system SYSTEM --numbers LISTE [--bankers LISTE] [--stars LISTE] [--banker-stars LISTE] [--seed S] "
    "[--out SCHEIN.emt]";

// An option that puts a list of values into one group of a generator's tiles.
template <class Group>
struct GroupOption {
  // The option exactly as typed; FindOption compares it with the whole argument, without prefixes
  // or case folding.
  const char* name;
  Group group;
  // Number or Star: it sets the upper bound in ParseValueList, is named in ValueListProblem and
  // goes to core.add with the group.
  ValueKind kind;
};

// For random each option is added to the core as soon as it is read, in command-line order, so
// giving an option twice adds both lists.
const GroupOption<GeneratorGroup> kRandomGroupOptions[] = {
    {"--killer", GeneratorGroup::Killer, ValueKind::Number},
    {"--banker", GeneratorGroup::Banker, ValueKind::Number},
    {"--favourite", GeneratorGroup::Favourite, ValueKind::Number},
    {"--killer-stars", GeneratorGroup::Killer, ValueKind::Star},
    {"--banker-stars", GeneratorGroup::Banker, ValueKind::Star},
    {"--favourite-stars", GeneratorGroup::Favourite, ValueKind::Star},
};

// Bankers before chosen values, so that a value given twice is reported on the chosen side.
const GroupOption<TipCentreGroup> kApplySystemGroupOptions[] = {
    {"--bankers", TipCentreGroup::Banker, ValueKind::Number},
    {"--banker-stars", TipCentreGroup::Banker, ValueKind::Star},
    {"--numbers", TipCentreGroup::Chosen, ValueKind::Number},
    {"--stars", TipCentreGroup::Chosen, ValueKind::Star},
};
// Index of "--stars" in kApplySystemGroupOptions; it must follow that array's order, or the wrong
// list decides whether all stars get selected.
constexpr std::size_t kChosenStarsOption = 3;

// "7,19" -> 7, 19; an empty text is an empty list. Empty when an item is no whole number
// from 1 to the highest value of its kind.
std::optional<std::vector<int>> ParseValueList(const std::string& text, ValueKind kind) {
  // Example "7,19": the comma at 1 gives the item "7", start moves to 2, no further comma is
  // found, "19" is taken, and the list returns.
  std::vector<int> values;
  if (text.empty()) return values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto value = ParseStrictInt(item);
    // One item that fails the parse or the range 1..HighestValue(kind) refuses the whole list, not
    // just that item.
    if (!value || *value < 1 || *value > HighestValue(kind)) return std::nullopt;
    values.push_back(static_cast<int>(*value));
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

// Linear search for the first option whose name equals the argument; nullptr means an unknown
// option, which every caller reports as a usage error.
template <class Group, std::size_t N>
const GroupOption<Group>* FindOption(const GroupOption<Group> (&options)[N], const std::string& name) {
  for (const auto& option : options)
    if (name == option.name) return &option;
  return nullptr;
}

template <class Group>
std::string ValueListProblem(const GroupOption<Group>& option) {
  // The bound in the message comes from the option's kind, so number and star options name their
  // own highest value.
  return std::string(option.name) + " erwartet Zahlen von 1 bis " + std::to_string(HighestValue(option.kind)) +
         ", durch Kommas getrennt.";
}

// Adds the values as the window's tiles take them; false (after refusing) at the first one
// they do not take.
template <class Core, class Group>
bool AddValues(Core& core, const GroupOption<Group>& option, const std::vector<int>& values) {
  // Values go in one at a time; those added before a refused one stay in the core, but the caller
  // then stops with kRefused.
  for (int value : values) {
    const ChoiceOutcome chosen = core.add(option.group, option.kind, value);
    // Only Refused and HeldElsewhere stop; every other choice counts as taken.
    if (chosen.choice == Choice::Refused || chosen.choice == Choice::HeldElsewhere) {
      Refuse(chosen.message);
      return false;
    }
  }
  return true;
}

// 0 .. 4294967295.
std::optional<std::uint32_t> ParseSeed(const std::string& text) {
  // 0xFFFFFFFF is the largest uint32, so the cast keeps every accepted value unchanged.
  const auto value = ParseStrictInt(text);
  if (!value || *value < 0 || *value > 0xFFFFFFFFll) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// What random and apply-system share: the seed of the random source and the slip to save into.
struct RowsOutput {
  // Set only by --seed; unset, random() builds the source with RandomSource's default constructor.
  std::optional<std::uint32_t> seed;
  std::optional<std::string> out;

  RandomSource random() const { return seed ? RandomSource(*seed) : RandomSource(); }

  // One row per line (n1,n2,n3,n4,n5,s1,s2), then into the slip file when one is named.
  int show(const std::vector<TSchein>& rows) const {
    std::string text;
    // A guess at the length of one printed line; the string grows beyond it when needed.
    text.reserve(rows.size() * 20);
    for (const TSchein& row : rows) {
      // Each main number is followed by a comma, so the two stars finish the line.
      for (std::uint8_t v : row.GZ) text += std::to_string(v) + ",";
      text += std::to_string(row.SZ[0]) + "," + std::to_string(row.SZ[1]) + "\n";
    }
    // The rows are printed before saving, so they appear even when saving the slip then refuses.
    std::cout << text;
    if (out) {
      if (auto saved = SaveSlipRows(rows, *out); !saved) return Refuse(saved.error().message);
    }
    return kOk;
  }
};

// The "--option value" pairs from args[first] on, in order: --seed and --out into `output`, any
// other through `take`, which returns the exit status to stop with. Returns that status, if any.
template <class Take>
std::optional<int> ReadOptionPairs(const std::vector<std::string>& args, std::size_t first, const std::string& usage,
                                   RowsOutput& output, Take take) {
  // Arguments are read in pairs; a name with nothing after it is reported as unknown.
  for (std::size_t i = first; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) return Usage("Unbekannte Angabe: " + name, usage);
    const std::string& value = args[i + 1];
    // --seed and --out are handled here and never reach take; given twice, the last value wins.
    if (name == "--seed") {
      output.seed = ParseSeed(value);
      if (!output.seed) return Usage("--seed erwartet eine ganze Zahl von 0 bis 4294967295.", usage);
    } else if (name == "--out") {
      output.out = value;
    } else if (const std::optional<int> stop = take(name, value)) {
      return stop;
    }
  }
  return std::nullopt;
}

std::string SystemOutOfRangeMessage(const std::string& key) {
  return "Das System " + key + " gibt es nicht. Die Systeme sind von 1 bis " + std::to_string(kSystemCount) +
         " nummeriert.";
}

}  // namespace

// Rows typed as in the tip entry, from standard input; printed as the grid shows them.
int RunTips(const Context&, const std::vector<std::string>& args) {
  bool check = true;
  BlanksDecision blanks = BlanksDecision::Cancel;
  std::optional<std::string> out;
  // --blanks and --out only count with a value after them; at the end of the list they fall
  // through to the unknown-option error.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--no-check") {
      check = false;
    } else if (a == "--blanks" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (v == "yes") blanks = BlanksDecision::Separators;
      else if (v == "no") blanks = BlanksDecision::Superfluous;
      else if (v == "cancel") blanks = BlanksDecision::Cancel;
      else return Usage("--blanks erwartet yes, no oder cancel.");
    } else if (a == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else {
      return Usage("Unbekannte Angabe: " + a);
    }
  }
  // All of standard input is read before parsing, so the text must end with end of input.
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines = SplitTipLines(text);
  // The callback gives the same decision whatever line text the parser passes it.
  const TipParse parsed = ParseTipText(lines, check, [&](const std::string&) { return blanks; });
  if (parsed.status == TipParse::Status::Cancelled) return Refuse("Die Übertragung wurde abgebrochen.");
  if (parsed.status == TipParse::Status::Refused) return Refuse(parsed.message);

  TextTable table;
  SetUpTipTable(table);
  PlaceTipRows(parsed.rows, table, false);
  // Rows 1 to the last filled row, columns 1 to 7, joined with commas; empty cells still keep
  // their comma.
  for (int r = 1; r <= LastFilledRow(table); ++r) {
    for (int c = 1; c <= 7; ++c) std::cout << (c > 1 ? "," : "") << table.cell(c, r);
    std::cout << '\n';
  }
  if (out) {
    // The slip is written from the table, after the rows have been printed.
    if (auto saved = SaveSlipFile(table, *out); !saved) return Refuse(saved.error().message);
  }
  return kOk;
}

int RunBinomial(const Context&, const std::vector<std::string>& args) {
  // Exactly N and K; anything else prints the general usage.
  if (args.size() != 2) return Usage();
  long long n = 0, k = 0;
  char* end = nullptr;
  // strtoll stops at the first non-digit; end then points there, so "12x" leaves *end at 'x' and
  // is refused.
  n = std::strtoll(args[0].c_str(), &end, 10);
  // Values outside int32 are refused here, so the cast before binomial keeps them.
  if (args[0].empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return Usage("N ist keine ganze Zahl.");
  k = std::strtoll(args[1].c_str(), &end, 10);
  if (args[1].empty() || *end != '\0' || k < INT32_MIN || k > INT32_MAX) return Usage("K ist keine ganze Zahl.");
  // The checks run in this order: n=3, k=5 passes the first and is refused by the second; n=3,
  // k=-1 reaches the third.
  if (n <= 0) return Refuse("Sie müssen für \"n\" eine Zahl größer Null eingeben.\r\rIch breche erst einmal ab.");
  if (n < k) return Refuse("Die Zahl für \"n\" muss größer als die für \"k\" sein.\r\rIch breche erst einmal ab.");
  if (k < 0) return Refuse("Die Zahl für \"k\" darf nicht negativ sein.\r\rIch breche erst einmal ab.");
  const auto result = binomial(static_cast<std::int32_t>(n), static_cast<std::int32_t>(k));
  // binomial gives no value when the result does not fit.
  if (!result) return Refuse("Das Ergebnis ist zu groß für diese Rechnung.\r\rIch breche erst einmal ab.");
  std::cout << *result << '\n';
  return kOk;
}

// The tip-row analysis of a row text: the three summary lines, with --total the histogram.
int RunAnalyse(const Context&, const std::vector<std::string>& args) {
  std::optional<int> depth;
  bool total = false;
  std::optional<std::string> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // --depth must be 2 to 5 and is required; a missing depth is reported only after all arguments
    // are read.
    if (a == "--depth" && i + 1 < args.size()) {
      const auto k = ParseStrictInt(args[++i]);
      if (!k || *k < 2 || *k > 5) return Usage("--depth erwartet eine Zahl von 2 bis 5.");
      depth = static_cast<int>(*k);
    } else if (a == "--total") {
      total = true;
    } else if (a.rfind("--", 0) == 0 || file) {
      return Usage("Unbekannte Angabe: " + a);
    } else {
      file = a;
    }
  }
  if (!depth) return Usage("analyse braucht --depth K.");
  std::string text;
  // Without a file name the row text comes from standard input.
  if (file) {
    std::string error;
    const auto read = ReadTextFile(*file, error);
    if (!read) return Refuse(error);
    text = *read;
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  const auto analysis = AnalyseRowText(text, *depth, total ? CheckMode::Total : CheckMode::Guarantee);
  if (!analysis) return Refuse(analysis.error().message);
  for (const auto& line : analysis->summary) std::cout << line << '\n';
  // The histogram has rowLength + 1 entries, from 0 to rowLength.
  if (total)
    for (int h = 0; h <= analysis->parsed.rowLength; ++h)
      std::cout << h << '\t' << analysis->histogram[static_cast<std::size_t>(h)] << '\n';
  return kOk;
}

// The tip centre's system list; each option takes the index of the list item.
int RunSystems(const Context&, const std::vector<std::string>& args) {
  SystemFilter filter;
  struct Option {
    const char* name;
    int* item;
    int last;
    const char* items;
  };
  // Each entry binds an option to the filter field it writes, the highest list index it accepts,
  // and the text naming the accepted items.
  const Option options[] = {
      {"--bz", &filter.bzItem, 3, "0 (egal), 1 (0), 2 (1) oder 3 (2)"},
      {"--wz", &filter.wzItem, 44, "0 (egal) oder 1 bis 44 (7 bis 50 Wahlzahlen)"},
      {"--gar", &filter.garItem, 4, "0 (egal) oder 1 bis 4 (minimal 2, 3, 4, 5)"},
      {"--budget", &filter.budgetItem, 6, "0 (egal) oder 1 bis 6 (bis 10 ... über 500)"},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Option* option = nullptr;
    for (const auto& o : options)
      if (args[i] == o.name) option = &o;
    // An unknown option and a known one with no value after it both get this message.
    if (!option || i + 1 >= args.size()) return Usage("Unbekannte Angabe: " + args[i]);
    const auto item = ParseStrictInt(args[++i]);
    // Indexes run from 0 to last; 0 stands for "egal", as each item text says.
    if (!item || *item < 0 || *item > option->last)
      return Usage(std::string(option->name) + " erwartet " + option->items + ".");
    *option->item = static_cast<int>(*item);
  }
  // Each matching system key with its list text, tab-separated.
  for (int key : filterSystems(filter)) std::cout << key << '\t' << listText(key) << '\n';
  return kOk;
}

// The rows of one system as positions in the sorted list of chosen numbers.
int RunSystemRows(const Context&, const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const auto key = ParseStrictInt(args[0]);
  if (!key) return Usage("SYSTEM ist keine ganze Zahl.");
  // A non-number is a usage error, a number outside 1..kSystemCount a refusal naming the system.
  if (*key < 1 || *key > kSystemCount) return Refuse(SystemOutOfRangeMessage(args[0]));
  const int system = static_cast<int>(*key);
  const SystemEntry e = entry(system);
  const int k = rowLength(system);
  // Only systems numbered above kReducedSystemCount get buildFullMatrix before their positions are
  // read.
  if (system > kReducedSystemCount) buildFullMatrix(e.wz, k);
  // e.r rows of k positions each, separated by spaces.
  for (int r = 1; r <= e.r; ++r) {
    for (int c = 1; c <= k; ++c) std::cout << (c > 1 ? " " : "") << position(system, r, c);
    std::cout << '\n';
  }
  return kOk;
}

// One run of the random generator.
int RunRandom(const Context&, const std::vector<std::string>& args) {
  const std::string usage = UsageOfCommand(kRandomUsage);
  GeneratorCore core;
  std::optional<std::int64_t> rows;
  RowsOutput output;
  // The lambda returns nullopt to go on, or the exit status to stop with.
  const auto stop = ReadOptionPairs(args, 0, usage, output, [&](const std::string& name, const std::string& value) {
    if (name == "--rows") {
      rows = ParseStrictInt(value);
      return rows ? std::nullopt : std::optional<int>(Usage("--rows erwartet eine ganze Zahl.", usage));
    }
    const auto* option = FindOption(kRandomGroupOptions, name);
    if (!option) return std::optional<int>(Usage("Unbekannte Angabe: " + name, usage));
    const auto values = ParseValueList(value, option->kind);
    if (!values) return std::optional<int>(Usage(ValueListProblem(*option), usage));
    // Values are added to the core right away; a refused value ends parsing with kRefused after
    // AddValues has reported it.
    return AddValues(core, *option, *values) ? std::nullopt : std::optional<int>(kRefused);
  });
  if (stop) return *stop;

  // Without --rows six rows are generated.
  const std::int64_t n = rows.value_or(6);
  RandomSource random = output.random();
  // Counts far outside are refused as their nearest neighbours inside int are.
  const int count = n < 1 ? 0 : n > kMaxGeneratedRows ? kMaxGeneratedRows + 1 : static_cast<int>(n);
  auto generated = core.generate(count, random);
  if (!generated) return Refuse(generated.error().message);
  return output.show(*generated);
}

// The tip centre's "System anwenden" for one system.
int RunApplySystem(const Context&, const std::vector<std::string>& args) {
  const std::string usage = UsageOfCommand(kApplySystemUsage);
  // SYSTEM must come first; an option in its place counts as a missing SYSTEM.
  if (args.empty() || args[0].rfind("--", 0) == 0) return Usage("apply-system braucht ein SYSTEM.", usage);
  const auto key = ParseStrictInt(args[0]);
  if (!key) return Usage("SYSTEM ist keine ganze Zahl.", usage);

  constexpr std::size_t kGroups = std::size(kApplySystemGroupOptions);
  // One list per option, indexed like kApplySystemGroupOptions; an option given twice replaces its
  // earlier list.
  std::optional<std::vector<int>> lists[kGroups];
  RowsOutput output;
  const auto stop = ReadOptionPairs(args, 1, usage, output, [&](const std::string& name, const std::string& value) {
    const auto* option = FindOption(kApplySystemGroupOptions, name);
    if (!option) return std::optional<int>(Usage("Unbekannte Angabe: " + name, usage));
    // The pointer difference is the option's index in the array.
    auto& list = lists[static_cast<std::size_t>(option - kApplySystemGroupOptions)];
    list = ParseValueList(value, option->kind);
    return list ? std::nullopt : std::optional<int>(Usage(ValueListProblem(*option), usage));
  });
  if (stop) return *stop;
  // The range is checked only after all options, so usage errors in them are reported first.
  if (*key < 1 || *key > kSystemCount) return Refuse(SystemOutOfRangeMessage(args[0]));

  TipCentreCore core;
  // Lists are added in the array's order, bankers first, whatever their order on the command line.
  for (std::size_t o = 0; o < kGroups; ++o)
    if (lists[o] && !AddValues(core, kApplySystemGroupOptions[o], *lists[o])) return kRefused;
  // Without --stars every star that is no banker star is chosen, as in the window after start.
  if (!lists[kChosenStarsOption]) core.selectAll(ValueKind::Star);

  RandomSource random = output.random();
  auto applied = core.apply(static_cast<int>(*key), random);
  if (!applied) return Refuse(applied.error().message);
  return output.show(applied->rows);
}

}  // namespace kw::cli
