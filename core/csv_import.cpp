/*
 * Reads result files in CSV form, draws or quotas, and merges them into the data folder.
 * SplitTable turns the text into rows with line numbers; the parse functions check each date,
 * number and amount and stop at the first problem with a message that ends in kAbort. The import
 * functions parse completely before taking the folder lock, then reread the draws from disk under
 * the lock. Draws newer than the last stored one are appended; quota lines are matched to draws by
 * date, and only a file whose bytes change is rewritten.
 */
#include "core/csv_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <optional>

#include "core/cp1252.h"
#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/folder_lock.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "core/game_rules.h"
#include "core/german_format.h"

namespace kw {

namespace {

// Appended to every refusal of this file by Abort and LineError, so each message says that nothing
// was changed.
constexpr const char* kAbort = "\r\rIch breche den Import ab, es wurde nichts geändert.";

constexpr std::size_t kDrawFields = 8;
// The date field plus one amount per prize class.
constexpr std::size_t kQuotaFields = 1 + kClassCount;
constexpr const char* kDrawLayout = "Datum, fünf Gewinnzahlen, zwei Sternzahlen";
constexpr const char* kQuotaLayout = "Datum und die Quoten der Gewinnklassen 1 bis 13";

Error Abort(std::string problem) { return Refused(std::move(problem) + kAbort); }

Error LineError(std::size_t line, const std::string& problem) {
  return Abort("Zeile " + std::to_string(line) + ": " + problem);
}

// A field as it may appear in a message: short, valid UTF-8, no control characters.
std::string Shown(std::string_view field) {
  // At most about 30 bytes of the field, cut between characters; a final one may push the text a
  // few bytes past it.
  constexpr std::size_t kMaxBytes = 30;
  std::string out;
  std::size_t i = 0;
  while (i < field.size() && out.size() < kMaxBytes) {
    const std::size_t n = Utf8SequenceLength(field, i);
    const auto c = static_cast<unsigned char>(field[i]);
    // Invalid UTF-8 and control bytes become one '?' each, so a message never carries them.
    if (n == 0 || c < 0x20 || c == 0x7F) {
      out += '?';
      ++i;
    } else {
      out.append(field.substr(i, n));
      i += n;
    }
  }
  // The ellipsis marks a field cut short.
  if (i < field.size()) out += "…";
  return "\"" + out + "\"";
}

struct Row {
  std::size_t line = 0;  // 1-based, the header counts
  std::vector<std::string> fields;
};

struct Table {
  char separator = ';';
  std::vector<Row> rows;
};

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

bool StartsWithDatum(std::string_view field) {
  constexpr std::string_view kDatum = "datum";
  if (field.size() < kDatum.size()) return false;
  for (std::size_t i = 0; i < kDatum.size(); ++i) {
    char c = field[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kDatum[i]) return false;
  }
  return true;
}

std::string FieldCountProblem(bool header, std::size_t got, std::size_t expected, const char* layout) {
  return std::string(header ? "Die Kopfzeile" : "Die Zeile") + " hat " + std::to_string(got) + (got == 1 ? " Feld" : " Felder") +
         ", ich erwarte " + std::to_string(expected) + " (" + layout + ").";
}

// Splits the text into rows of exactly `fieldCount` fields; the separator is the first of ";",
// tab and "," found in the first line.
Result<Table> SplitTable(std::string_view text, std::size_t fieldCount, const char* layout) {
  // A UTF-8 byte order mark at the start is dropped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  // The loop runs up to and including text.size(), so text ending in '\n' yields a last empty
  // line, which the trimming below removes.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();

  Table table;
  if (lines.empty()) return table;
  const std::string_view first = lines.front();
  // Example: a first line "Datum;GZ1,GZ2" holds a ';', so ';' wins even though it also contains
  // commas.
  table.separator = first.find(';') != std::string_view::npos    ? ';'
                    : first.find('\t') != std::string_view::npos ? '\t'
                                                                 : ',';
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t lineNumber = n + 1;
    // Blank lines are refused anywhere between the first and the last non-blank line.
    if (IsBlank(lines[n])) return LineError(lineNumber, "Die Zeile ist leer.");
    auto fields = SplitCsvFields(lines[n], table.separator);
    if (!fields) return LineError(lineNumber, "Ein Anführungszeichen ist nicht richtig geschlossen.");
    // Only a first line whose first field starts with "datum", in any case, counts as a header;
    // even a header must have the full field count.
    const bool header = n == 0 && StartsWithDatum(fields->front());
    if (fields->size() != fieldCount)
      return LineError(lineNumber, FieldCountProblem(header, fields->size(), fieldCount, layout));
    if (header) continue;
    table.rows.push_back({lineNumber, std::move(*fields)});
  }
  return table;
}

// The row's date: valid, a Tuesday or Friday, after the date of the row before.
Result<double> CheckedDate(const Row& row, std::optional<double> previous) {
  const std::string& text = row.fields[0];
  std::optional<double> date = ParseDateText(text);
  // The German date form is tried first, then ISO.
  if (!date) date = ParseIsoDate(text);
  if (!date) return LineError(row.line, "Das Datum " + Shown(text) + " ist ungültig.");
  if (const std::string problem = DrawDayProblem(*date); !problem.empty()) return LineError(row.line, problem);
  // Dates must strictly increase, so a date given twice is refused at its second line.
  if (previous && *date <= *previous)
    return LineError(row.line, "Das Datum " + DateText(*date) + " liegt nicht nach dem Datum der Zeile davor (" +
                                   DateText(*previous) + ").");
  return *date;
}

// Numbers as written, each in the game's range; repeats and the stars of the line's date are
// the draw's checks.
template <std::size_t N>
std::optional<Error> ReadNumbers(const Row& row, std::size_t firstField, int max, const char* noun,
                                 std::array<std::uint8_t, N>& out) {
  // Only the range is checked here; DrawProblem later checks repeats and the stars against the
  // date.
  for (std::size_t i = 0; i < N; ++i) {
    const std::string& text = row.fields[firstField + i];
    const auto v = ParseStrictInt(text);
    if (!v || *v < 1 || *v > max)
      return LineError(row.line, Shown(text) + " ist keine " + noun + " von 1 bis " + std::to_string(max) + ".");
    out[i] = static_cast<std::uint8_t>(*v);
  }
  return std::nullopt;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "15000000,00", "15.000.000,00" or "15000000": dots only as thousands grouping.
std::optional<std::string> GermanDigits(std::string_view s) {
  // Example "15.000.000,00": whole "15.000.000", fraction "00"; the groups "15", "000", "000" join
  // to "15000000", and the result is "15000000.00".
  const auto comma = s.find(',');
  std::string_view whole = s.substr(0, comma), fraction;
  if (comma != std::string_view::npos) {
    fraction = s.substr(comma + 1);
    if (!AllDigits(fraction)) return std::nullopt;
  }
  std::string digits;
  if (whole.find('.') == std::string_view::npos) {
    if (!AllDigits(whole)) return std::nullopt;
    digits = whole;
  } else {
    std::size_t start = 0;
    for (std::size_t group = 0;; ++group) {
      const auto dot = whole.find('.', start);
      const std::string_view part = whole.substr(start, dot == std::string_view::npos ? whole.npos : dot - start);
      // The first group may have one to three digits, every later group exactly three; "1.5" fails
      // at the group "5".
      if (!AllDigits(part) || (group == 0 ? part.size() > 3 : part.size() != 3)) return std::nullopt;
      digits += part;
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
  }
  if (comma != std::string_view::npos) digits += "." + std::string(fraction);
  return digits;
}

// "15000000.00" or "15000000".
std::optional<std::string> PointDigits(std::string_view s) {
  const auto point = s.find('.');
  if (point == std::string_view::npos) return AllDigits(s) ? std::optional<std::string>(s) : std::nullopt;
  if (!AllDigits(s.substr(0, point)) || !AllDigits(s.substr(point + 1))) return std::nullopt;
  return std::string(s);
}

// Cents, kUnknownCents for an empty field. A comma-separated file has no decimal comma outside
// quotes, so there a field without a comma is read with a decimal point.
std::optional<std::int64_t> ParseAmountField(std::string_view text, char separator) {
  // An empty field means the amount is unknown, not zero.
  if (text.empty()) return kUnknownCents;
  std::optional<std::string> digits;
  // With the comma as separator, "1234.5" is read by PointDigits as "1234.5"; if that fails,
  // GermanDigits still gets its try.
  if (separator == ',' && text.find(',') == std::string_view::npos) digits = PointDigits(text);
  if (!digits) digits = GermanDigits(text);
  // Overlong digit strings are refused before they are converted.
  if (!digits || digits->size() > 40) return std::nullopt;
  // The decimal point goes back to a comma, because ParseGermanCents takes the German form.
  std::replace(digits->begin(), digits->end(), '.', ',');
  const auto cents = ParseGermanCents(*digits);
  if (!cents || *cents > kMaxAmountCents) return std::nullopt;
  return cents;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Leading spaces are skipped and trailing ones removed; a quoted field may hold the separator and
// "" for a quote. "a;" yields two fields, "a" and an empty one.
std::optional<std::vector<std::string>> SplitCsvFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) return std::nullopt;
      while (i < line.size() && line[i] == ' ') ++i;
      // After a closing quote only spaces may come before the separator; any other text makes the
      // line unreadable.
      if (i < line.size() && line[i] != separator) return std::nullopt;
      while (!field.empty() && field.front() == ' ') field.erase(field.begin());
      while (!field.empty() && field.back() == ' ') field.pop_back();
    } else {
      const std::size_t end = std::min(line.find(separator, i), line.size());
      field.assign(line.substr(i, end - i));
      i = end;
      while (!field.empty() && field.back() == ' ') field.pop_back();
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the separator
  }
  return fields;
}

Result<std::vector<TGewZahlen>> ParseDrawsCsv(std::string_view csvText) {
  auto table = SplitTable(csvText, kDrawFields, kDrawLayout);
  if (!table) return table.error();
  // A file that holds only a header or blank lines is refused.
  if (table->rows.empty()) return Abort("Die Datei enthält keine Zeile mit einer Ausspielung.");
  std::vector<TGewZahlen> draws;
  draws.reserve(table->rows.size());
  std::optional<double> previous;
  for (const Row& row : table->rows) {
    auto date = CheckedDate(row, previous);
    if (!date) return date.error();
    TGewZahlen draw;
    draw.datum = *date;
    if (auto bad = ReadNumbers(row, 1, kMaxMain, "Gewinnzahl", draw.GZ)) return *bad;
    if (auto bad = ReadNumbers(row, 1 + kMainCount, kMaxStar, "Sternzahl", draw.SZ)) return *bad;
    if (const std::string problem = DrawProblem(draw); !problem.empty()) return LineError(row.line, problem);
    // The numbers are sorted only after the checks, so the stored draw keeps them in ascending
    // order.
    std::sort(draw.GZ.begin(), draw.GZ.end());
    std::sort(draw.SZ.begin(), draw.SZ.end());
    draws.push_back(draw);
    previous = *date;
  }
  return draws;
}

Result<std::vector<CsvQuotaLine>> ParseQuotasCsv(std::string_view csvText) {
  auto table = SplitTable(csvText, kQuotaFields, kQuotaLayout);
  if (!table) return table.error();
  if (table->rows.empty()) return Abort("Die Datei enthält keine Zeile mit Quoten.");
  std::vector<CsvQuotaLine> lines;
  lines.reserve(table->rows.size());
  std::optional<double> previous;
  for (const Row& row : table->rows) {
    auto date = CheckedDate(row, previous);
    if (!date) return date.error();
    CsvQuotaLine line;
    line.date = *date;
    for (int k = 1; k <= kClassCount; ++k) {
      const std::string& text = row.fields[static_cast<std::size_t>(k)];
      const auto amount = ParseAmountField(text, table->separator);
      if (!amount)
        return LineError(row.line, Shown(text) + " ist für Gewinnklasse " + std::to_string(k) +
                                       " kein Betrag (erwartet wird ein leeres Feld oder ein Betrag wie 1234,50).");
      // Classes the game did not have on that date must stay empty.
      if (k > ClassCountOn(*date) && *amount != kUnknownCents)
        return LineError(row.line, "Am " + DateText(*date) + " gab es die Gewinnklasse " + std::to_string(k) +
                                       " nicht; das Feld muss leer bleiben.");
      line.q[static_cast<std::size_t>(k - 1)] = *amount;
    }
    lines.push_back(line);
    previous = *date;
  }
  return lines;
}

std::vector<TQuoten> MergeQuotaLines(const std::vector<TGewZahlen>& draws, const std::vector<TQuoten>& existing,
                                     const std::vector<CsvQuotaLine>& lines, QuotaImportSummary& summary) {
  // Maps each old date to its record; with duplicates emplace keeps the first.
  std::map<double, const TQuoten*> byDate;
  // The first record of a date wins; one without a date has no draw (and would break the map).
  for (const TQuoten& q : existing)
    if (std::isfinite(q.datum)) byDate.emplace(q.datum, &q);
  std::vector<bool> used(lines.size(), false);
  std::vector<TQuoten> merged;
  merged.reserve(draws.size());
  for (const TGewZahlen& draw : draws) {
    TQuoten record;
    record.datum = draw.datum;
    record.q.fill(kUnknownCents);
    const auto old = byDate.find(draw.datum);
    if (old != byDate.end()) record = *old->second;
    // lower_bound is valid because ParseQuotasCsv refused any line whose date did not strictly
    // increase.
    const auto line = std::lower_bound(lines.begin(), lines.end(), draw.datum,
                                       [](const CsvQuotaLine& l, double date) { return l.date < date; });
    // A matching line replaces every class of the record, so an empty field there sets that class
    // to kUnknownCents.
    if (line != lines.end() && line->date == draw.datum) {
      record.q = line->q;
      used[static_cast<std::size_t>(line - lines.begin())] = true;
    }
    // The result has one record per draw, in draw order; old records whose date is no draw are
    // left out.
    merged.push_back(record);
  }
  summary.merged = static_cast<int>(std::count(used.begin(), used.end(), true));
  // Lines whose date no draw has are counted but not stored.
  summary.unknownDates = static_cast<int>(lines.size()) - summary.merged;
  return merged;
}

Result<DrawImportSummary> ImportDrawsCsv(DataSet& state, std::string_view csvText) {
  // The file is parsed before the lock is taken, so a bad file is refused without touching the
  // folder.
  auto parsed = ParseDrawsCsv(csvText);
  if (!parsed) return parsed.error();
  if (state.HistoryUnreadable) return IoError(kHistoryUnreadableAtStartMessage);
  auto lock = FolderLock::Acquire(state.DataDir);
  if (!lock) return lock.error();
  // The draws as the file holds them now, not as this process read them earlier.
  DataSet current{state.DataDir, {}, {}, {}, false};
  if (auto read = ReadDraws(current); !read && current.HistoryUnreadable) return read.error();
  // An incomplete last draw in memory, a new draw still being entered, is remembered before the
  // reread replaces the draws.
  const bool pending = !state.Draws.empty() && !IsCompleteDraw(state.Draws.back());
  state.Draws = std::move(current.Draws);
  state.HeldDraws = std::move(current.HeldDraws);
  // A blank record stands in for it again, so the check below refuses the import.
  if (pending) state.Draws.push_back(TGewZahlen{});
  // An incomplete last draw would stay a zero record in the middle of the history.
  if (!state.Draws.empty() && !IsCompleteDraw(state.Draws.back()))
    return Abort("Die neue Ausspielung ist noch nicht vollständig gespeichert. Bitte komplettieren und speichern Sie "
                 "sie zuerst.");
  DrawImportSummary summary;
  const std::size_t before = state.Draws.size();
  for (const TGewZahlen& draw : *parsed) {
    // The parsed draws ascend, so each draw up to the stored last date counts as present and every
    // later one is appended.
    if (!state.Draws.empty() && draw.datum <= state.Draws.back().datum) {
      ++summary.alreadyPresent;
      continue;
    }
    state.Draws.push_back(draw);
    ++summary.added;
  }
  // Nothing new means nothing is written.
  if (summary.added == 0) return summary;
  if (auto saved = SaveDraws(state); !saved) {
    // On a failed save the appended draws are removed again, so memory matches the file.
    state.Draws.resize(before);
    return saved.error();
  }
  return summary;
}

Result<QuotaImportSummary> ImportQuotasCsv(DataSet& state, std::string_view csvText) {
  auto parsed = ParseQuotasCsv(csvText);
  if (!parsed) return parsed.error();
  auto lock = FolderLock::Acquire(state.DataDir);
  if (!lock) return lock.error();
  DataSet current{state.DataDir, {}, {}, {}, false};
  if (auto read = ReadDraws(current); !read && current.HistoryUnreadable) return read.error();
  state.Draws = std::move(current.Draws);
  state.HeldDraws = std::move(current.HeldDraws);
  // Amounts are matched by draw date, so without draws there is nothing to match them to.
  if (state.Draws.empty())
    return Abort("Es gibt noch keine Ausspielungen, denen ich die Quoten zuordnen kann. Bitte importieren Sie "
                 "zuerst die Gewinnzahlen.");
  const std::string path = state.dataFile(kQuotasFileName);
  std::vector<std::uint8_t> oldBytes;
  const bool hadFile = FileExists(path);
  QuotaFileContents old;
  if (hadFile) {
    // The read is bounded by kMaxQuotaFileBytes; a failure keeps its kind and gains the abort
    // text.
    auto read = ReadWholeFile(path, kMaxQuotaFileBytes);
    // Without the old amounts a rewrite would lose them.
    if (!read) return Error{read.error().kind, read.error().message + kAbort};
    oldBytes = std::move(*read);
    auto decoded = DecodeQuotaFile(oldBytes);
    if (!decoded) return Abort(decoded.error().message);
    old = std::move(*decoded);
  }
  QuotaImportSummary summary;
  const std::vector<TQuoten>& oldRecords = old.records;
  std::vector<TQuoten> merged = MergeQuotaLines(state.Draws, oldRecords, *parsed, summary);
  const std::vector<std::uint8_t> bytes = EncodeQuotaFile(merged);
  // Old records of dates that are no draw of the history (or a torn end) leave the file: they
  // stay in a copy beside it.
  std::set<double> drawDays;
  for (const TGewZahlen& d : state.Draws) drawDays.insert(d.datum);
  std::set<double> keptDays;
  // A record is kept only when its date is a draw date; a repeated date fills keptDays only once,
  // so such duplicates also trigger the copy.
  for (const TQuoten& q : oldRecords)
    if (drawDays.count(q.datum)) keptDays.insert(q.datum);
  if (keptDays.size() < oldRecords.size() || old.tornBytes > 0)
    if (auto copy = KeepNumberedCopy(path, kQuotaCopySuffix, oldBytes); !copy) return copy.error();
  // The file is written only when it did not exist or its bytes change.
  if (!hadFile || bytes != oldBytes) {
    if (auto saved = WriteFileAtomically(path, bytes); !saved) return saved.error();
  }
  // Memory takes the merged amounts only after the file has been written.
  state.Quotas = std::move(merged);
  return summary;
}

std::string DrawImportSummaryText(const DrawImportSummary& summary) {
  // Example: 3 added and 1 present gives "3 Ausspielungen übernommen, 1 war bereits vorhanden."
  return Plural(summary.added, "Ausspielung", "Ausspielungen") + " übernommen, " +
         Plural(summary.alreadyPresent, "war", "waren") + " bereits vorhanden.";
}

std::string QuotaImportSummaryText(const QuotaImportSummary& summary) {
  return "Quoten von " + Plural(summary.merged, "Ausspielung", "Ausspielungen") + " übernommen, " +
         Plural(summary.unknownDates, "Zeile gehört", "Zeilen gehören") + " zu keiner Ausspielung der Historie.";
}

}  // namespace kw
