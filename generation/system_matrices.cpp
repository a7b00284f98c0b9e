/*
 * Reads and writes the line-based text form of the reduced systems' row matrices. parse walks the
 * text as a small state machine. A header line sets the current key, its row length and its
 * position range, and then either announces row lines, which are checked and appended to one
 * shared byte vector, or copies an earlier key's reference so both keys point at the same bytes.
 * text walks the keys the other way and writes a key as "same" when an earlier key has an equal
 * reference. Each fault stops parsing at once with a message that names the line.
 */
#include "generation/system_matrices.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <utility>

namespace kw::system_matrices {
namespace {

// text writes this first; every line starts with "#", so parse skips it when the output is read
// back.
constexpr std::string_view kHeader =
    "# Row matrices of the reduced systems 1..237: positions 1..WZ in the ascending list of chosen numbers.\n"
    "# Written by tools/coverings (kw_coverings --out data/systems/matrices.txt); change the generator or\n"
    "# tools/coverings/found/ and run it again instead of editing this file. The build embeds it.\n"
    "# \"key K k N rows R\" is followed by R rows of N positions; \"key K same B\" takes the rows of key B.\n";

// Splits on blanks and tabs only; runs of them, or leading and trailing ones, give no empty words,
// so each returned word has at least one character.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Digits only (no sign, no blanks), at most 65535.
std::optional<int> number(std::string_view word) {
  int value = 0;
  // from_chars accepts a leading minus for int, so the word[0] test refuses it; end must reach the
  // word's end, so "12a" is refused. The 65535 bound keeps a row count inside the uint16 of
  // MatrixRef.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc{} || end != word.data() + word.size() || word.empty() || word[0] == '-' || value > 65535)
    return std::nullopt;
  return value;
}

std::string quoted(std::string_view word) { return "„" + std::string(word) + "“"; }

// "Zeile N: " and the message pieces; the parse result of a faulty text.
ParseResult fault(int line, std::initializer_list<std::string_view> pieces) {
  std::string error = "Zeile " + std::to_string(line) + ": ";
  for (std::string_view piece : pieces) error += piece;
  return {{}, std::move(error)};
}

std::string str(int n) { return std::to_string(n); }

}  // namespace

ParseResult parse(std::string_view text, const std::vector<Shape>& shapes) {
  // shapes[0] is unused, so with 238 shapes the text must hold keys 1 to 237.
  const int keys = static_cast<int>(shapes.size()) - 1;
  Matrices m;
  m.refs.resize(shapes.size());
  int lineNo = 0;
  int key = 0;         // key of the last header
  int headerLine = 0;  // its line
  int announced = 0;   // rows it announced
  int rowsLeft = 0;
  int k = 0;
  int wz = 0;
  // Names the header line of the system being read, not the current line: with 5 rows announced
  // and 2 still missing, the message says 3 of 5.
  auto shortBy = [&] {
    return fault(headerLine, {"System ", str(key), " hat nur ", str(announced - rowsLeft), " von ", str(announced),
                              " angekündigten Zeilen"});
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // When no newline is left, end is text.size() and at passes the end, so the loop stops after
    // the last line.
    at = end + 1;
    ++lineNo;
    // Drops a trailing carriage return so CRLF text parses like LF text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w[0].front() == '#') continue;

    // Row lines of the current header need exactly k words, each a position in 1..wz strictly
    // above the one before, so duplicates fail too.
    if (rowsLeft > 0) {
      // A new header before all announced rows have arrived means the previous system is short.
      if (w[0] == "key") return shortBy();
      if (static_cast<int>(w.size()) != k)
        return fault(lineNo, {str(static_cast<int>(w.size())), " statt ", str(k), " Positionen"});
      int previous = 0;
      for (std::string_view word : w) {
        const auto p = number(word);
        if (!p) return fault(lineNo, {quoted(word), " ist keine Position"});
        if (*p < 1 || *p > wz) return fault(lineNo, {"Position ", str(*p), " liegt nicht in 1 bis ", str(wz)});
        if (*p <= previous) return fault(lineNo, {"Positionen nicht aufsteigend"});
        previous = *p;
        m.bytes.push_back(static_cast<std::uint8_t>(*p));
      }
      --rowsLeft;
      continue;
    }

    if (w[0] != "key") return fault(lineNo, {"Kopfzeile „key …“ erwartet, gefunden ", quoted(line)});
    const auto next = w.size() >= 2 ? number(w[1]) : std::nullopt;
    // Keys must come in order from 1 with no gaps; key is the last one read, 0 before the first
    // header.
    if (!next || *next != key + 1)
      return fault(lineNo, {"System ", str(key + 1), " erwartet, gefunden ", w.size() >= 2 ? quoted(w[1]) : "nichts"});
    if (key + 1 > keys) return fault(lineNo, {"mehr als ", str(keys), " Systeme"});
    key = *next;
    headerLine = lineNo;
    k = shapes[key].k;
    wz = shapes[key].wz;
    if (w.size() == 4 && w[2] == "same") {
      const auto base = number(w[3]);
      if (!base || *base < 1 || *base >= key)
        return fault(lineNo, {"„same“ braucht ein früheres System, gefunden ", quoted(w[3])});
      if (shapes[*base].wz != wz || shapes[*base].k != k)
        return fault(lineNo, {"System ", str(*base), " hat andere WZ oder Zeilenlänge als System ", str(key)});
      // Copying the earlier reference gives both keys the same offset, rows and k, which is what
      // text compares to write "same" again.
      m.refs[key] = m.refs[*base];
      continue;
    }
    if (w.size() != 6 || w[2] != "k" || w[4] != "rows")
      return fault(lineNo, {"Kopfzeile „key K k N rows R“ oder „key K same B“ erwartet, gefunden ", quoted(line)});
    const auto givenK = number(w[3]);
    if (!givenK || *givenK != k)
      return fault(lineNo, {"System ", str(key), " hat Zeilen zu ", str(k), " Positionen, angegeben ", quoted(w[3])});
    const auto rows = number(w[5]);
    if (!rows || *rows < 1) return fault(lineNo, {"Zeilenzahl ", quoted(w[5]), " ungültig"});
    announced = rowsLeft = *rows;
    // The offset is the byte count before this system's rows, which then follow contiguously, rows
    // × k bytes.
    m.refs[key] = MatrixRef{static_cast<std::uint32_t>(m.bytes.size()), static_cast<std::uint16_t>(*rows),
                            static_cast<std::uint8_t>(k)};
  }
  if (rowsLeft > 0) return shortBy();
  // End-of-text faults name the line after the last one. With 237 keys and 236 read, one system is
  // missing; with 235 read, the message names systems 236 to 237.
  if (key + 1 == keys) return fault(lineNo + 1, {"Dateiende, es fehlt System ", str(keys)});
  if (key < keys) return fault(lineNo + 1, {"Dateiende, es fehlen die Systeme ", str(key + 1), " bis ", str(keys)});
  return {std::move(m), {}};
}

std::string text(const Matrices& matrices) {
  std::string out(kHeader);
  // Key 0 is skipped. For each key the earliest earlier key with an equal reference is searched,
  // so a key filled by "same" is written as "same" again.
  for (std::size_t key = 1; key < matrices.refs.size(); ++key) {
    const MatrixRef& ref = matrices.refs[key];
    std::size_t base = 1;
    while (base < key && !(matrices.refs[base] == ref)) ++base;
    if (base < key) {
      out += "key " + std::to_string(key) + " same " + std::to_string(base) + '\n';
      continue;
    }
    out += "key " + std::to_string(key) + " k " + std::to_string(ref.k) + " rows " + std::to_string(ref.rows) + '\n';
    std::size_t at = ref.offset;
    for (int r = 0; r < ref.rows; ++r) {
      for (int c = 0; c < ref.k; ++c, ++at) {
        if (c > 0) out += ' ';
        out += at < matrices.bytes.size() ? std::to_string(matrices.bytes[at]) : "0";
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace kw::system_matrices
