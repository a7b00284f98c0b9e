// The system matrices as text: the embedded data file reads back as the program's matrices,
// and a faulty file is refused with the number of its first faulty line.
#include "generation/system_matrices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/systeme.h"

namespace {

namespace sm = kw::system_matrices;

using Lines = std::vector<std::string>;

// Lines are split on '\n'. A last line without a newline is kept, text ending in a newline gives
// no empty last line, and empty text gives no lines. For example, "a\nb" gives "a", then substr(2,
// npos) gives "b" and the loop stops.
Lines split(std::string_view text) {
  Lines lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string join(const Lines& lines) {
  std::string text;
  // Every line, including the last, gets a newline, so join(split(t)) gives back t when t ends
  // with a newline.
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The shapes are the program's own, so the embedded file is checked against the real catalogue.
sm::ParseResult parse(std::string_view text) { return sm::parse(text, kw::matrixShapes()); }

TEST(SystemMatricesText, EmbeddedFileIsWhatTheProgramUses) {
  const sm::ParseResult parsed = parse(sm::embeddedText());
  ASSERT_EQ(parsed.error, "");
  const sm::Matrices& m = parsed.matrices;
  // For each reduced key, the parsed row count and row length must match the catalogue, and every
  // parsed position must equal the program's position.
  for (int key = 1; key <= kw::kReducedSystemCount; ++key) {
    SCOPED_TRACE("key " + std::to_string(key));
    const sm::MatrixRef& ref = m.refs[key];
    ASSERT_EQ(ref.rows, kw::entry(key).r);
    ASSERT_EQ(ref.k, kw::rowLength(key));
    for (int r = 1; r <= ref.rows; ++r)
      for (int c = 1; c <= ref.k; ++c)
        ASSERT_EQ(kw::position(key, r, c), m.bytes[ref.offset + static_cast<std::size_t>((r - 1) * ref.k + c - 1)])
            << "row " << r << ", column " << c;
  }
  // Written again, the matrices give the file byte for byte: the file is what tools/coverings writes.
  const std::string written = sm::text(parsed.matrices);
  // On a mismatch, only the first differing line is reported, numbered from 1, with "(end)"
  // standing in when one text runs out first.
  if (written != sm::embeddedText()) {
    const Lines a = split(sm::embeddedText()), b = split(written);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "line " << i + 1 << " of the file: \"" << (i < a.size() ? a[i] : "(end)") << "\", written: \""
                  << (i < b.size() ? b[i] : "(end)") << '"';
  }
}

TEST(SystemMatricesText, WindowsLineEndsReadTheSame) {
  std::string crlf;
  // Rewriting every line with "\r\n" means the parse must drop each '\r' to produce the same bytes
  // and refs.
  for (const std::string& line : split(sm::embeddedText())) crlf += line + "\r\n";
  const sm::ParseResult parsed = parse(crlf);
  const sm::ParseResult plain = parse(sm::embeddedText());
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.matrices.bytes == plain.matrices.bytes && parsed.matrices.refs == plain.matrices.refs);
}

// Four keys: rows of three out of 4, 5 and 5 positions, then rows of four out of 6.
const std::vector<sm::Shape> kShapes = {{}, {4, 3}, {5, 3}, {5, 3}, {6, 4}};
// The trailing numbers are the line numbers that the error messages use. Key 3 reuses key 2's rows
// through "same 2" and adds no rows of its own. Index 0 of kShapes is an empty placeholder, so the
// key equals the index.
const Lines kSmallFile = {
    "# a comment",       // 1
    "key 1 k 3 rows 2",  // 2
    "1 2 3",             // 3
    "1 2 4",             // 4
    "key 2 k 3 rows 2",  // 5
    "1 2 5",             // 6
    "3 4 5",             // 7
    "key 3 same 2",      // 8
    "key 4 k 4 rows 1",  // 9
    "1 2 3 6",           // 10
};

TEST(SystemMatricesText, SmallFileReads) {
  const sm::ParseResult parsed = sm::parse(join(kSmallFile), kShapes);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.matrices.bytes, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 4, 1, 2, 5, 3, 4, 5, 1, 2, 3, 6}));
  // Each ref is {offset, rows, k}. Key 3 points at key 2's offset 6 and adds no bytes, so key 4
  // starts at 12.
  const std::vector<sm::MatrixRef> refs = {{0, 0, 0}, {0, 2, 3}, {6, 2, 3}, {6, 2, 3}, {12, 1, 4}};
  EXPECT_TRUE(parsed.matrices.refs == refs);
}

TEST(SystemMatricesText, FaultyLineIsNamed) {
  // One line of the small file replaced (an empty line is skipped, as if it were not there).
  const struct {
    int line;
    const char* replacement;
    const char* error;
  } cases[] = {
      {3, "1 2 3 4", "Zeile 3: 4 statt 3 Positionen"},
      {4, "1 2 5", "Zeile 4: Position 5 liegt nicht in 1 bis 4"},
      {6, "0 2 5", "Zeile 6: Position 0 liegt nicht in 1 bis 5"},
      {7, "3 x 5", "Zeile 7: „x“ ist keine Position"},
      {7, "4 3 5", "Zeile 7: Positionen nicht aufsteigend"},
      {7, "3 3 5", "Zeile 7: Positionen nicht aufsteigend"},
      {4, "", "Zeile 2: System 1 hat nur 1 von 2 angekündigten Zeilen"},
      {5, "1 3 4", "Zeile 5: Kopfzeile „key …“ erwartet, gefunden „1 3 4“"},
      {5, "key 3 k 3 rows 2", "Zeile 5: System 2 erwartet, gefunden „3“"},
      {9, "key 4 k 3 rows 1", "Zeile 9: System 4 hat Zeilen zu 4 Positionen, angegeben „3“"},
      {9, "key 4 k 4 rows", "Zeile 9: Kopfzeile „key K k N rows R“ oder „key K same B“ erwartet"},
      {9, "key 4 k 4 rows 0", "Zeile 9: Zeilenzahl „0“ ungültig"},
      {8, "key 3 same 4", "Zeile 8: „same“ braucht ein früheres System, gefunden „4“"},
      {8, "key 3 same 1", "Zeile 8: System 1 hat andere WZ oder Zeilenlänge als System 3"},
      {10, "", "Zeile 9: System 4 hat nur 0 von 1 angekündigten Zeilen"},
      {10, "1 2 3 6\nkey 5 k 3 rows 1", "Zeile 11: mehr als 4 Systeme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " as \"" + c.replacement + '"');
    Lines lines = kSmallFile;
    lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
    const sm::ParseResult parsed = sm::parse(join(lines), kShapes);
    // Only the expected prefix is compared, so the message may go on after it.
    EXPECT_EQ(parsed.error.substr(0, std::string_view(c.error).size()), c.error);
    // Any error must leave no bytes at all, not just the ones before the fault.
    EXPECT_TRUE(parsed.matrices.bytes.empty());
  }
}

TEST(SystemMatricesText, MissingKeysAtTheEndAreNamed) {
  Lines lines = kSmallFile;
  lines.resize(8);
  EXPECT_EQ(sm::parse(join(lines), kShapes).error, "Zeile 9: Dateiende, es fehlt System 4");
  lines.resize(4);
  EXPECT_EQ(sm::parse(join(lines), kShapes).error, "Zeile 5: Dateiende, es fehlen die Systeme 2 bis 4");
}

}  // namespace
