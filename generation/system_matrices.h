#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Row matrices of the reduced systems (keys 1..237). They are kept as text in
// data/systems/matrices.txt, written by tools/coverings; the build puts that text into the
// library, so nothing is read from disk at run time. The catalogue (systeme.h) reads it.
namespace kw::system_matrices {

struct MatrixRef {
  std::uint32_t offset = 0;  // first byte in Matrices::bytes
  std::uint16_t rows = 0;
  std::uint8_t k = 0;  // positions per row

  friend bool operator==(const MatrixRef&, const MatrixRef&) = default;
};

struct Matrices {
  // The rows one after another, each as k positions 1..WZ.
  std::vector<std::uint8_t> bytes;
  // Indexed by key; index 0 is unused and empty. Keys that share a matrix share its offset.
  std::vector<MatrixRef> refs;
};

// What the rows of a key must be: k positions out of 1..wz.
struct Shape {
  int wz = 0;
  int k = 0;
};

struct ParseResult {
  Matrices matrices;  // empty when the text is faulty
  std::string error;  // "Zeile N: …" for the first fault; empty when the text is sound
};

// Reads the text form: keys 1 to shapes.size() - 1 in order (shapes[key] for each), each either
// "key K k N rows R" followed by R lines of N ascending positions, or "key K same B" for the
// matrix of the earlier key B. Lines that are empty or start with "#" are skipped.
ParseResult parse(std::string_view text, const std::vector<Shape>& shapes);

// The text form of the matrices, as parse reads it back; keys sharing an earlier key's matrix
// are written as "same".
std::string text(const Matrices& matrices);

// The data file as the build embedded it.
std::string_view embeddedText();

}  // namespace kw::system_matrices
