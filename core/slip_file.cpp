/*
 * Moves tip rows between a tip table and slip files. Table cells are parsed into TSchein records
 * and saved, and records read from a file are shown in the table. Saving converts the whole table
 * before writing, and loading reads the whole file before touching the table, so a failure leaves
 * the other side unchanged. LoadCheckedSlipRows adds what evaluation needs: a non-empty file,
 * whole records only, and numbers and stars in range without repeats.
 */
#include "core/slip_file.h"

#include <limits>
#include <optional>

#include "core/file_io.h"
#include "core/german_format.h"

namespace kw {

namespace {
constexpr int kTipColumns = 8;
constexpr int kNumberedRows = 17;

// Gives nullopt for anything ParseStrictInt rejects or that does not fit an int; SlipRowsOfTable
// turns that into a refusal.
std::optional<int> CellToInt(const std::string& text) {
  const auto v = ParseStrictInt(text);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

// Keeps the low 8 bits, e.g. 300 becomes 44 and -1 becomes 255. Range checks are left to
// TipRowProblem.
std::uint8_t LowByte(int v) { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xFFu); }

}  // namespace

void SetUpTipTable(TextTable& table) {
  table.setColumnWidth(0, 38);
  table.setColumnWidth(6, 22);
  table.setColumnWidth(7, 22);
  // Row 0 holds the headers, and rows 1 to 17 hold the numbered tip rows.
  table.setRowCount(kNumberedRows + 1);
  static const char* const kHeaders[kTipColumns] = {"Reihe", "Z 1", "Z 2", "Z 3", "Z 4", "Z 5", "S1", "S2"};
  for (int c = 0; c < kTipColumns; ++c) table.setCell(c, 0, kHeaders[c]);
  for (int r = 1; r <= kNumberedRows; ++r) table.setCell(0, r, std::to_string(r));
}

void ClearTipTable(TextTable& table) {
  for (int r = 1; r < table.rowCount(); ++r)
    for (int c = 1; c < table.columnCount(); ++c) table.setCell(c, r, {});
}

// Rows 1 to 3 filled and row 4 empty give 3; when no column-1 cell is empty, the result is the
// last row index.
int LastFilledRow(const TextTable& table) {
  for (int r = 1; r < table.rowCount(); ++r)
    if (table.cell(1, r).empty()) return r - 1;
  return table.rowCount() - 1;
}

Result<std::vector<TSchein>> SlipRowsOfTable(const TextTable& table) {
  std::vector<TSchein> rows;
  // A row with an empty column-1 cell is skipped, not a stop, so later filled rows are still
  // taken. In a taken row every cell of columns 1 to 7 must be an integer, and an empty one
  // refuses.
  for (int r = 1; r < table.rowCount(); ++r) {
    if (table.cell(1, r).empty()) continue;
    TSchein s;
    for (int c = 1; c <= 7; ++c) {
      const std::string& text = table.cell(c, r);
      const auto v = CellToInt(text);
      if (!v) return Refused(InvalidIntegerMessage(text));
      (c <= 5 ? s.GZ[static_cast<std::size_t>(c - 1)] : s.SZ[static_cast<std::size_t>(c - 6)]) = LowByte(*v);
    }
    rows.push_back(s);
  }
  return rows;
}

void ShowSlipRows(TextTable& table, const std::vector<TSchein>& rows) {
  const int n = static_cast<int>(rows.size());
  // The row count follows the rows, plus one for the header row. Header cells are not rewritten.
  table.setRowCount(n + 1);
  for (int i = 0; i < n; ++i) {
    const TSchein& s = rows[static_cast<std::size_t>(i)];
    const int r = i + 1;
    table.setCell(0, r, std::to_string(r));
    for (int c = 1; c <= 5; ++c) table.setCell(c, r, std::to_string(s.GZ[static_cast<std::size_t>(c - 1)]));
    for (int c = 6; c <= 7; ++c) table.setCell(c, r, std::to_string(s.SZ[static_cast<std::size_t>(c - 6)]));
  }
}

Result<void> SaveSlipFile(const TextTable& table, const std::string& path) {
  // Convert everything before writing anything: a bad cell must not cost the old file.
  auto rows = SlipRowsOfTable(table);
  if (!rows) return rows.error();
  return SaveSlipRows(*rows, path);
}

Result<void> LoadSlipFile(TextTable& table, const std::string& path) {
  // A missing file is success with the table unchanged, whereas LoadSlipRows treats it as an
  // error.
  if (NoFileAt(path)) return {};
  auto rows = LoadSlipRows(path);
  if (!rows) return rows.error();
  ShowSlipRows(table, *rows);
  return {};
}

namespace {
Result<std::vector<std::uint8_t>> ReadSlipBytes(const std::string& path) {
  if (NoFileAt(path))
    return IoError("Die Spielschein-Datei \"" + FileNameOf(path) +
                   "\" wurde nicht gefunden.\r\rIch breche erst einmal ab.");
  return ReadWholeFile(path, kMaxSlipFileBytes);
}
}  // namespace

Result<std::vector<TSchein>> LoadSlipRows(const std::string& path) {
  auto bytes = ReadSlipBytes(path);
  if (!bytes) return bytes.error();
  return DecodeSlipRecords(*bytes);
}

std::string TipRowProblem(const TSchein& row) {
  const auto check = [](const auto& numbers, int max, const char* what) -> std::string {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int v = numbers[i];
      if (v < 1 || v > max)
        return std::string("steht die ") + what + " " + std::to_string(v) + ", erlaubt sind 1 bis " + std::to_string(max) + ".";
      // Compares only with earlier positions, so a repeat is reported at its second occurrence.
      for (std::size_t j = 0; j < i; ++j)
        if (numbers[j] == numbers[i]) return std::string("steht die ") + what + " " + std::to_string(v) + " zweimal.";
    }
    return {};
  };
  // Stars are checked only when the main numbers pass, so only the first problem found is
  // reported.
  std::string problem = check(row.GZ, 50, "Zahl");
  return problem.empty() ? check(row.SZ, 12, "Sternzahl") : problem;
}

Result<std::vector<TSchein>> LoadCheckedSlipRows(const std::string& path) {
  auto bytes = ReadSlipBytes(path);
  if (!bytes) return bytes.error();
  const std::string named = "Die Spielschein-Datei \"" + FileNameOf(path) + "\"";
  const std::string end = "\r\rSie ist vermutlich beschädigt; ich werte sie nicht aus.";
  if (bytes->empty()) return Refused(named + " enthält keine Tippreihe.\r\rIch breche erst einmal ab.");
  // A size that is no multiple of the record size means a torn last record. With 7-byte records,
  // 15 bytes give two whole rows and a row 3 holding 1 byte.
  if (const std::size_t torn = bytes->size() % TSchein::kSize; torn != 0)
    return Refused(named + " endet mit einem unvollständigen Datensatz: Reihe " +
                   std::to_string(bytes->size() / TSchein::kSize + 1) + " hat nur " + std::to_string(torn) +
                   (torn == 1 ? " Byte" : " Bytes") + " statt 7." + end);
  std::vector<TSchein> rows = DecodeSlipRecords(*bytes);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (const std::string problem = TipRowProblem(rows[i]); !problem.empty())
      return Refused("In Reihe " + std::to_string(i + 1) + " der Spielschein-Datei \"" + FileNameOf(path) + "\" " +
                     problem + end);
  return rows;
}

Result<void> SaveSlipRows(const std::vector<TSchein>& rows, const std::string& path) {
  return WriteFileAtomically(path, EncodeRecords(rows));
}

}  // namespace kw
