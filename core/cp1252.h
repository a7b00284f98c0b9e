#pragma once
// Windows-1252 <-> UTF-8: the 8-bit paths in "Einstellungen.emo" and the text of files that come
// in either encoding.
#include <cstddef>
#include <string>
#include <string_view>

namespace kw {

// Every byte becomes one character. The five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does,
// so that any byte string survives the way there and back.
std::string Cp1252ToUtf8(std::string_view bytes);

// One byte per character; a character outside Windows-1252 and every byte of malformed
// UTF-8 become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// The longest leading part of utf8 that takes at most maxBytes bytes in Windows-1252,
// cut between characters, never inside one.
std::string CutToCp1252Length(std::string_view utf8, std::size_t maxBytes);

// True when Utf8ToCp1252 keeps every character, i.e. the text comes back unchanged.
bool FitsCp1252(std::string_view utf8);

// Length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates); 0 when
// there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);
bool IsWellFormedUtf8(std::string_view bytes);
// Text bytes as UTF-8: well-formed UTF-8 stays as it is, anything else is read as Windows-1252.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace kw
