#pragma once
// Files of EuroMillions draw results, recognised by their content whatever their name: the
// program's own CSV lists, the operator's result archives of every era (also zipped, as the
// operator serves them) and the UK lottery's draw list. GUI-free; the merge takes the rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/results_rows.h"

namespace kw {

// Larger inputs (and larger unpacked zip entries) are no result files.
inline constexpr std::size_t kMaxResultsFileBytes = std::size_t{64} << 20;

// One file's bytes, recognised by content: a zip is opened and every .csv entry in it read (a zip
// without one is refused); a CSV is one of the ResultsLayout layouts. `name` is the file name used
// in messages. Refused with one German message that names the file, the 1-based line and, where it
// could be read, the date, e.g.
// "euromillions_202002.csv", Zeile 17 (07.08.2026): Die Gewinnzahl 7 kommt zweimal vor.
// The message carries no closing sentence; callers add theirs.
Result<std::vector<ResultsFile>> ReadResultsFiles(const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace kw
