/*
 * Turns one file's bytes into parsed EuroMillions result rows, or into a single German refusal.
 * ReadResultsFiles checks the size, then either opens a zip and hands each .csv entry to ReadCsv,
 * or reads the bytes as one CSV. ReadCsv rejects empty, web-page and binary input, splits the
 * lines and picks the separator from the header. RecognisedColumns then maps the header to a
 * Columns record that names the layout and the field index of the date, the numbers and the
 * amounts. ReadRow reads every later line through that record, and the first failing line ends the
 * whole read.
 */
#include "import/results_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/cp1252.h"
#include "core/csv_import.h"
#include "core/dates.h"
#include "core/draw_history.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/quota_store.h"
#include "core/records.h"
#include "import/zip_entries.h"

namespace kw {

namespace {

// Marks a column the layout lacks. needed(), hasDraw(), hasAmounts() and ReadRow's amount loop all
// skip or test for it.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr const char* kNotResults = "keine Datei mit Ergebnissen von EuroMillions";
constexpr const char* kExpected =
    "erwartet: die Kopfzeile \"Datum;Z1;Z2;Z3;Z4;Z5;S1;S2\" oder \"Datum;GK1;…;GK13\", ein Ergebnisarchiv der "
    "Française des Jeux mit der Spalte \"date_de_tirage\" oder die Ziehungsliste der National Lottery mit der "
    "Spalte \"DrawDate\"";

// A text as it may stand in a message: no control characters; fields also not endless.
std::string Shown(std::string_view text, std::size_t maxBytes = std::string_view::npos) {
  // Copies byte by byte and turns control bytes into '?'. Once maxBytes are out, it stops at the
  // next byte that is not a UTF-8 continuation byte, so a multi-byte character is never split
  // before the ellipsis. Example: with 30, a 40-byte ASCII field keeps 30 bytes and then gets "…".
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (out.size() >= maxBytes && (u & 0xC0) != 0x80) {
      out += "…";
      break;
    }
    out += u < 0x20 || u == 0x7F ? '?' : c;
  }
  return out;
}

// Quotes a row field for a message, cut to about 30 bytes so an endless field cannot flood the
// refusal.
std::string FieldShown(std::string_view field) { return "\"" + Shown(field, 30) + "\""; }

Error FileError(const std::string& file, const std::string& problem) {
  return Refused("\"" + Shown(file) + "\" " + problem);
}

// The date part "(dd.mm.yyyy)" is added only when the row's date could already be parsed, so a bad
// date is never echoed as a date.
Error RowError(const std::string& file, std::size_t line, std::optional<double> date, const std::string& problem) {
  std::string where = "\"" + Shown(file) + "\", Zeile " + std::to_string(line);
  if (date) where += " (" + DateText(*date) + ")";
  return Refused(where + ": " + problem);
}

// Lowers ASCII letters only; every other byte, including UTF-8 sequences, stays as it is. Header
// matching lowers both sides with it, so column names match in any case.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects only digits. Every caller checks AllDigits first and keeps the text to at most four
// digits, so the value stays small.
int DigitsValue(std::string_view s) {
  int v = 0;
  for (const char c : s) v = v * 10 + (c - '0');
  return v;
}

// An empty line also counts as blank. This is used both to drop trailing blank lines and to refuse
// blank lines inside the data.
bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Years outside 1900..9999 are refused before the calendar check, so a misread field cannot become
// a far-off date.
std::optional<double> DateOf(int year, int month, int day) {
  if (year < 1900 || year > 9999 || !IsValidCivilDate(year, month, day)) return std::nullopt;
  return EncodeDate(year, month, day);
}

// The operator wrote yyyymmdd, dd/mm/yyyy and, now and then, dd/mm/yy.
std::optional<double> ParseOperatorDate(std::string_view t) {
  // Example: "20230404" gives 2023-04-04. "4/4/23" takes the slash path, and its two-digit year
  // becomes 2023. Day and month may have one or two digits; the year must have exactly two or
  // four.
  if (t.size() == 8 && AllDigits(t))
    return DateOf(DigitsValue(t.substr(0, 4)), DigitsValue(t.substr(4, 2)), DigitsValue(t.substr(6, 2)));
  const std::size_t s1 = t.find('/');
  // The second slash is looked for only after a first one was found; without both, the text is no
  // date.
  const std::size_t s2 = s1 == std::string_view::npos ? s1 : t.find('/', s1 + 1);
  if (s2 == std::string_view::npos) return std::nullopt;
  const std::string_view d = t.substr(0, s1), m = t.substr(s1 + 1, s2 - s1 - 1), y = t.substr(s2 + 1);
  if (!AllDigits(d) || !AllDigits(m) || !AllDigits(y) || d.size() > 2 || m.size() > 2) return std::nullopt;
  if (y.size() != 2 && y.size() != 4) return std::nullopt;
  return DateOf(DigitsValue(y) + (y.size() == 2 ? 2000 : 0), DigitsValue(m), DigitsValue(d));
}

// "4-Apr-2023" or "04-Apr-2023".
std::optional<double> ParseUkDate(std::string_view t) {
  // The month name is matched after lowering, so "Apr" and "APR" both hit index 3, which gives
  // month 4.
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::size_t s1 = t.find('-');
  const std::size_t s2 = s1 == std::string_view::npos ? s1 : t.find('-', s1 + 1);
  if (s2 == std::string_view::npos) return std::nullopt;
  const std::string_view d = t.substr(0, s1), y = t.substr(s2 + 1);
  const std::string m = Lower(t.substr(s1 + 1, s2 - s1 - 1));
  if (!AllDigits(d) || d.size() > 2 || !AllDigits(y) || y.size() != 4) return std::nullopt;
  const auto month = std::find(kMonths.begin(), kMonths.end(), m);
  if (month == kMonths.end()) return std::nullopt;
  return DateOf(DigitsValue(y), static_cast<int>(month - kMonths.begin()) + 1, DigitsValue(d));
}

// The program's own lists: ParseDateText is tried first and ParseIsoDate only when it fails.
std::optional<double> ParseProgramDate(std::string_view t) {
  if (auto date = ParseDateText(t)) return date;
  return ParseIsoDate(t);
}

// A non-negative amount in euros with decimal comma, whole euros grouped by dots or not.
std::optional<std::int64_t> ParseAmount(std::string_view t) {
  // Everything before the first comma is the euro part, or the whole text if there is no comma.
  // Example: "1.234.567,89" splits at the dots into "1", "234" and "567", which join to
  // "1234567,89" for ParseGermanCents. "12.34" fails because every group after the first needs
  // exactly three digits; the first may have one to three.
  const std::size_t comma = t.find(',');
  const std::string_view whole = t.substr(0, comma);
  std::string plain;
  if (whole.find('.') == std::string_view::npos) {
    if (!AllDigits(whole)) return std::nullopt;
    plain = whole;
  } else {
    std::size_t start = 0;
    for (bool first = true;; first = false) {
      const std::size_t dot = whole.find('.', start);
      const std::string_view group = whole.substr(start, dot == std::string_view::npos ? dot : dot - start);
      if (!AllDigits(group) || (first ? group.size() > 3 : group.size() != 3)) return std::nullopt;
      plain += group;
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
  }
  // Once a comma is written, decimals must follow and be digits, so "5," is refused here. ",5"
  // already failed above because its euro part is empty. How many decimals are allowed is left to
  // ParseGermanCents.
  if (comma != std::string_view::npos) {
    const std::string_view decimals = t.substr(comma + 1);
    if (!AllDigits(decimals)) return std::nullopt;
    plain += ',';
    plain += decimals;
  }
  return ParseGermanCents(plain);
}

// Field indices for one recognised layout. It is filled by OperatorColumns, UkColumns or
// RecognisedColumns and only read afterwards by ReadRow.
struct Columns {
  ResultsLayout layout = ResultsLayout::ProgramDraws;
  std::size_t date = kNone;
  std::array<std::size_t, 5> main{kNone, kNone, kNone, kNone, kNone};
  std::array<std::size_t, 2> stars{kNone, kNone};
  std::array<std::size_t, 13> amounts{kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                      kNone, kNone, kNone, kNone, kNone, kNone};
  // Field count of the header. It is used only by the program layouts' check against extra fields.
  std::size_t headerFields = 0;
  // The first column of a group stands for the whole group. Each builder fills all main numbers or
  // none, and only the last amount column may stay kNone.
  bool hasDraw() const { return main[0] != kNone; }
  bool hasAmounts() const { return amounts[0] != kNone; }
  // Fields a row needs at least.
  std::size_t needed() const {
    // Highest index in use plus one. Example: the program's draw list uses fields 0..7, so a row
    // needs 8. An operator archive without a thirteenth rank column leaves that kNone out of the
    // maximum.
    std::size_t n = date;
    for (const std::size_t c : main) n = c == kNone ? n : std::max(n, c);
    for (const std::size_t c : stars) n = c == kNone ? n : std::max(n, c);
    for (const std::size_t c : amounts) n = c == kNone ? n : std::max(n, c);
    return n + 1;
  }
};

// Needs an already lowered header and lowers the wanted name itself. When a name repeats, the
// first matching column wins.
std::size_t Find(const std::vector<std::string>& lowerHeader, const std::string& column) {
  const auto it = std::find(lowerHeader.begin(), lowerHeader.end(), Lower(column));
  return it == lowerHeader.end() ? kNone : static_cast<std::size_t>(it - lowerHeader.begin());
}

// Looks columns up by name and keeps the first needed one that is missing for the refusal.
struct ColumnFinder {
  const std::vector<std::string>& lowerHeader;
  std::string missing;
  // Every lookup still runs, but only the first miss is kept, so the refusal names the earliest
  // missing column in lookup order.
  std::size_t operator()(const std::string& column) {
    const std::size_t at = Find(lowerHeader, column);
    if (at == kNone && missing.empty()) missing = column;
    return at;
  }
};

Result<Columns> OperatorColumns(const std::string& file, const std::vector<std::string>& header) {
  Columns c;
  c.layout = ResultsLayout::OperatorArchive;
  // From 2016 on every EuroMillions column carries the suffix, beside the Etoile+ ones.
  const bool suffixed =
      std::any_of(header.begin(), header.end(), [](const std::string& h) { return h.ends_with("_euro_millions"); });
  ColumnFinder find{header, {}};
  c.date = find("date_de_tirage");
  for (std::size_t i = 0; i < c.main.size(); ++i) c.main[i] = find("boule_" + std::to_string(i + 1));
  for (std::size_t i = 0; i < c.stars.size(); ++i) c.stars[i] = find("etoile_" + std::to_string(i + 1));
  // When the header uses suffixes, the suffixed rank name is tried first, otherwise the plain one;
  // the other form is the fallback. Matching goes through Find's lowering, so the mixed-case
  // suffix still matches.
  for (int k = 1; k <= kClassCount; ++k) {
    const std::string plain = "rapport_du_rang" + std::to_string(k);
    const std::string name = suffixed ? plain + "_Euro_Millions" : plain;
    std::size_t at = Find(header, name);
    if (at == kNone) at = Find(header, suffixed ? plain : plain + "_Euro_Millions");
    // The first era had twelve ranks.
    if (at == kNone && k < kClassCount && find.missing.empty()) find.missing = name;
    // A missing last rank stays kNone here, and ReadRow skips it.
    c.amounts[static_cast<std::size_t>(k - 1)] = at;
  }
  if (!find.missing.empty())
    return FileError(file,
                     "ist ein Ergebnisarchiv der Française des Jeux, doch die Spalte \"" + find.missing + "\" fehlt.");
  return c;
}

// Date, five balls and two lucky stars must all be present. This layout has no amount columns, so
// hasAmounts() stays false.
Result<Columns> UkColumns(const std::string& file, const std::vector<std::string>& header) {
  Columns c;
  c.layout = ResultsLayout::UkDrawHistory;
  ColumnFinder find{header, {}};
  c.date = find("DrawDate");
  for (std::size_t i = 0; i < c.main.size(); ++i) c.main[i] = find("Ball " + std::to_string(i + 1));
  for (std::size_t i = 0; i < c.stars.size(); ++i) c.stars[i] = find("Lucky Star " + std::to_string(i + 1));
  if (!find.missing.empty())
    return FileError(file,
                     "ist eine Ziehungsliste der National Lottery, doch die Spalte \"" + find.missing + "\" fehlt.");
  return c;
}

// Trailing empty header fields, as left by a closing separator, are dropped before the exact
// comparison, but never below the expected count. Example: "datum;z1;…;s2;" has 9 fields; the
// empty last one goes and the 8 match.
bool IsProgramHeader(const std::vector<std::string>& header, const std::vector<std::string>& expected) {
  std::size_t n = header.size();
  while (n > expected.size() && header[n - 1].empty()) --n;
  return n == expected.size() && std::equal(expected.begin(), expected.end(), header.begin());
}

// The detection order matters. Any column named date_de_tirage makes the file an operator archive.
// Otherwise a first column "DrawDate" makes it the UK list. Only then must the header equal one of
// the program's two fixed headers. All comparisons run on the lowered header.
Result<Columns> RecognisedColumns(const std::string& file, const std::vector<std::string>& fields) {
  std::vector<std::string> header;
  for (const std::string& f : fields) header.push_back(Lower(f));
  if (Find(header, "date_de_tirage") != kNone) {
    auto columns = OperatorColumns(file, header);
    if (columns) columns->headerFields = header.size();
    return columns;
  }
  if (!header.empty() && header.front() == "drawdate") {
    auto columns = UkColumns(file, header);
    if (columns) columns->headerFields = header.size();
    return columns;
  }
  std::vector<std::string> draws = {"datum", "z1", "z2", "z3", "z4", "z5", "s1", "s2"};
  std::vector<std::string> quotas = {"datum"};
  for (int k = 1; k <= kClassCount; ++k) quotas.push_back("gk" + std::to_string(k));
  Columns c;
  // Both program layouts keep the date in field 0. The draw list has numbers in fields 1..5 and
  // stars in 6..7; the quota list has amounts from field 1 on.
  c.date = 0;
  if (IsProgramHeader(header, draws)) {
    c.layout = ResultsLayout::ProgramDraws;
    for (std::size_t i = 0; i < c.main.size(); ++i) c.main[i] = 1 + i;
    for (std::size_t i = 0; i < c.stars.size(); ++i) c.stars[i] = 6 + i;
    c.headerFields = draws.size();
    return c;
  }
  if (IsProgramHeader(header, quotas)) {
    c.layout = ResultsLayout::ProgramQuotas;
    for (std::size_t i = 0; i < c.amounts.size(); ++i) c.amounts[i] = 1 + i;
    c.headerFields = quotas.size();
    return c;
  }
  return FileError(file, std::string("ist ") + kNotResults + " (" + kExpected + ").");
}

// Each source writes dates its own way, so the layout picks the parser.
std::optional<double> ParseDateFor(ResultsLayout layout, std::string_view text) {
  switch (layout) {
    case ResultsLayout::OperatorArchive: return ParseOperatorDate(text);
    case ResultsLayout::UkDrawHistory: return ParseUkDate(text);
    default: return ParseProgramDate(text);
  }
}

std::string FieldsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " Feld" : " Felder"); }

// One number of the draw: digits only; what cannot be a number of the game at all is said here,
// the rest (range by date, repeats) by DrawProblem.
std::optional<std::string> ReadNumber(std::string_view text, bool star, std::uint8_t& out) {
  const char* kind = star ? "Sternzahl" : "Gewinnzahl";
  if (text.empty()) return std::string("Eine ") + kind + " fehlt.";
  if (!AllDigits(text)) return std::string("Die ") + kind + " " + FieldShown(text) + " ist keine Zahl.";
  // Leading zeros are dropped, so "07" reads 7 while "000" keeps one "0". More than three
  // significant digits, or a value above 255, is refused here, which keeps the value inside
  // std::uint8_t. Example: "1000" fails on length and "256" on value, while "60" passes and is
  // left to DrawProblem.
  std::string_view digits = text;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 3 || DigitsValue(digits) > 255)
    return std::string(star ? "Die Sternzahl " : "Die Gewinnzahl ") + Shown(digits, 30) +
           (star ? " liegt nicht zwischen 1 und 12." : " liegt nicht zwischen 1 und 50.");
  out = static_cast<std::uint8_t>(DigitsValue(digits));
  return std::nullopt;
}

Result<ResultsRow> ReadRow(const std::string& file, const Columns& c, std::size_t line,
                           const std::vector<std::string>& fields) {
  // Every cell starts as kUnknownCents, so an absent or empty amount column stays unknown.
  ResultsRow row;
  row.line = line;
  row.cents.fill(kUnknownCents);
  const auto error = [&](std::optional<double> date, const std::string& problem) {
    return RowError(file, line, date, problem);
  };
  const auto shortLine = [&](std::optional<double> date) {
    return error(date, "Die Zeile ist zu kurz: sie hat " + FieldsText(fields.size()) + ", ich brauche " +
                           std::to_string(c.needed()) + ".");
  };
  // Only the date field must exist at first. The date is parsed before the full length check so
  // that a short line's message can already show its date, yet shortness is still reported before
  // an invalid date.
  if (fields.size() <= c.date) return shortLine(std::nullopt);
  const std::string& dateText = fields[c.date];
  const std::optional<double> date = ParseDateFor(c.layout, dateText);
  if (fields.size() < c.needed()) return shortLine(date);
  if (!date) return error(std::nullopt, "Das Datum " + FieldShown(dateText) + " ist ungültig.");
  // No day before the first draw is accepted, whatever the layout.
  if (*date < kFirstDrawDay)
    return error(date, "Damals gab es EuroMillions noch nicht; die erste Ausspielung war am " +
                           DateText(kFirstDrawDay) + ".");
  if (const std::string problem = DrawDayProblem(*date); !problem.empty()) return error(date, problem);
  row.date = *date;

  if (c.hasDraw()) {
    row.hasDraw = true;
    row.draw.datum = *date;
    for (std::size_t i = 0; i < c.main.size(); ++i)
      if (auto problem = ReadNumber(fields[c.main[i]], false, row.draw.GZ[i])) return error(date, *problem);
    for (std::size_t i = 0; i < c.stars.size(); ++i)
      if (auto problem = ReadNumber(fields[c.stars[i]], true, row.draw.SZ[i])) return error(date, *problem);
    // The operator lists the numbers as they were drawn.
    std::sort(row.draw.GZ.begin(), row.draw.GZ.end());
    std::sort(row.draw.SZ.begin(), row.draw.SZ.end());
    // DrawProblem runs after the sort, so it sees ascending main numbers and stars.
    if (const std::string problem = DrawProblem(row.draw); !problem.empty()) return error(date, problem);
  }

  if (c.hasAmounts()) {
    row.hasAmounts = true;
    for (int k = 1; k <= kClassCount; ++k) {
      const std::size_t column = c.amounts[static_cast<std::size_t>(k - 1)];
      // An absent column or an empty field leaves the class unknown. A filled amount for a class
      // that did not yet exist on that date is refused, after the amount itself has parsed.
      if (column == kNone || fields[column].empty()) continue;
      const auto cents = ParseAmount(fields[column]);
      if (!cents)
        return error(date, "In Gewinnklasse " + std::to_string(k) + " steht " + FieldShown(fields[column]) +
                               ", das ist kein Betrag.");
      if (k > ClassCountOn(*date))
        return error(date, "Bis zum 06.05.2011 gab es nur 12 Gewinnklassen, die Zeile nennt aber einen Betrag für "
                           "Gewinnklasse 13.");
      row.cents[static_cast<std::size_t>(k - 1)] = *cents;
    }
  }

  // The program's own lists have their fixed columns; more is no longer such a list.
  if (c.layout == ResultsLayout::ProgramDraws || c.layout == ResultsLayout::ProgramQuotas) {
    // Trailing empty fields are ignored, so a closing separator does no harm, but a ninth filled
    // field in a draw list is refused. Archive and UK rows may carry any extra columns.
    std::size_t used = fields.size();
    while (used > c.headerFields && fields[used - 1].empty()) --used;
    if (used > c.headerFields)
      return error(date, "Die Zeile hat " + FieldsText(used) + ", die Kopfzeile nur " + std::to_string(c.headerFields) +
                             ".");
  }
  return row;
}

// Catches a saved web page: its first non-whitespace byte is '<', or "<html" appears in the first
// 1024 bytes after lowering.
bool LooksLikeHtml(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  if (i < text.size() && text[i] == '<') return true;
  return Lower(text.substr(0, 1024)).find("<html") != std::string::npos;
}

// A NUL byte anywhere, or a control byte other than tab or CR in the first line, marks the input
// as not text. Later lines are left to the CSV parser.
bool LooksBinary(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return true;
  const std::string_view first = text.substr(0, text.find('\n'));
  return std::any_of(first.begin(), first.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\r') || u == 0x7F;
  });
}

Result<ResultsFile> ReadCsv(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Three leading marker bytes are removed before any check, so they never stick to the first
  // header name.
  if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  // These three checks run on the raw bytes before TextAsUtf8, each refusing with its own cause.
  if (raw.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return FileError(file, std::string("ist leer und damit ") + kNotResults + ".");
  if (LooksLikeHtml(raw)) return FileError(file, "ist eine Web-Seite, keine Datei mit Ergebnissen.");
  if (LooksBinary(raw)) return FileError(file, std::string("ist keine Textdatei und damit ") + kNotResults + ".");
  const std::string text = TextAsUtf8(raw);

  // Lines are cut at LF and one trailing CR is removed, so LF and CRLF files both work. Blank
  // lines at the end are dropped, while a blank line within the data is still refused below.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();

  const std::string_view headerLine = lines.front();
  // A semicolon anywhere in the header wins, then a tab, then a comma, and every data line uses
  // the same separator. Example: "DrawDate,Ball 1,…" has neither of the first two, so comma.
  const char separator = headerLine.find(';') != std::string_view::npos    ? ';'
                         : headerLine.find('\t') != std::string_view::npos ? '\t'
                                                                           : ',';
  const auto header = SplitCsvFields(headerLine, separator);
  // A header whose quotes do not split cleanly is treated as an unrecognised file.
  if (!header) return FileError(file, std::string("ist ") + kNotResults + " (" + kExpected + ").");
  auto columns = RecognisedColumns(file, *header);
  if (!columns) return columns.error();

  ResultsFile result;
  result.name = file;
  result.layout = columns->layout;
  result.rows.reserve(lines.size() - 1);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::size_t line = n + 1;
    if (IsBlank(lines[n])) return RowError(file, line, std::nullopt, "Die Zeile ist leer.");
    const auto fields = SplitCsvFields(lines[n], separator);
    if (!fields) return RowError(file, line, std::nullopt, "Ein Anführungszeichen ist nicht richtig geschlossen.");
    auto row = ReadRow(file, *columns, line, *fields);
    if (!row) return row.error();
    result.rows.push_back(std::move(*row));
  }
  return result;
}

// Folders, names of four bytes or fewer and names not ending in ".csv" in any case are skipped, so
// an entry called just ".csv" does not count.
bool IsCsvEntry(const ZipEntryInfo& entry) {
  if (entry.isFolder()) return false;
  const std::string name = Lower(LastPathPart(entry.name));
  // Resource forks of Mac zips, "__MACOSX/._x.csv", are no text.
  if (name.starts_with("._") || entry.name.starts_with("__MACOSX/")) return false;
  return name.size() > 4 && name.ends_with(".csv");
}

// The declared unpacked sizes of the CSV entries are summed before anything is unpacked. A 64-bit
// sum of at most 65535 32-bit sizes cannot wrap.
Result<std::vector<ResultsFile>> ReadZip(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  auto entries = ListZipEntries(name, bytes);
  if (!entries) return entries.error();
  std::vector<ZipEntryInfo> csv;
  std::uint64_t total = 0;
  for (const ZipEntryInfo& e : *entries)
    if (IsCsvEntry(e)) {
      csv.push_back(e);
      total += e.size;
    }
  if (csv.empty()) return FileError(name, "enthält keine CSV-Datei und damit keine Ergebnisse.");
  // Many entries may share one bomb's data; the whole stays within one file's limit.
  if (total > kMaxResultsFileBytes)
    return FileError(name, "ist ausgepackt größer als 64 MB und damit keine Datei mit Ergebnissen.");
  std::vector<ResultsFile> files;
  // Entries are unpacked and read in directory order, each named "archive: entry" so messages
  // point into the zip. Any failing entry refuses the whole archive.
  for (const ZipEntryInfo& e : csv) {
    auto unpacked = UnpackZipEntry(name, bytes, e, kMaxResultsFileBytes);
    if (!unpacked) return unpacked.error();
    auto file = ReadCsv(name + ": " + std::string(LastPathPart(e.name)), *unpacked);
    if (!file) return file.error();
    files.push_back(std::move(*file));
  }
  return files;
}

}  // namespace

// The limit applies to the packed bytes before the zip test. The content, not the file name, then
// chooses between zip and CSV.
Result<std::vector<ResultsFile>> ReadResultsFiles(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMaxResultsFileBytes)
    return FileError(name, "ist größer als 64 MB und damit keine Datei mit Ergebnissen.");
  if (LooksLikeZip(bytes)) return ReadZip(name, bytes);
  auto file = ReadCsv(name, bytes);
  if (!file) return file.error();
  return std::vector<ResultsFile>{std::move(*file)};
}

}  // namespace kw
