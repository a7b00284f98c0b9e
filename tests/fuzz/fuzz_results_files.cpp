// Any bytes as a file of draw results (CSV of any layout, or a zip of them): reading must neither
// crash nor hand back a row that the game could not have had.
#include <cstdint>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/game_rules.h"
#include "core/records.h"
#include "import/results_files.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto files = kw::ReadResultsFiles("fuzz.csv", bytes);
  if (!files) {
    const std::string& message = files.error().message;
    Check(!message.empty() && message.starts_with("\"fuzz.csv"));
    return 0;
  }
  Check(!files->empty());
  for (const kw::ResultsFile& file : *files) {
    std::size_t line = 1;
    for (const kw::ResultsRow& row : file.rows) {
      Check(row.line > line);
      line = row.line;
      Check(kw::DrawDayProblem(row.date).empty());
      if (row.hasDraw) {
        Check(row.draw.datum == row.date && kw::DrawProblem(row.draw).empty());
        for (std::size_t i = 1; i < row.draw.GZ.size(); ++i) Check(row.draw.GZ[i - 1] < row.draw.GZ[i]);
        Check(row.draw.SZ[0] < row.draw.SZ[1]);
      }
      for (std::size_t k = 0; k < row.cents.size(); ++k) {
        Check(row.cents[k] >= kw::kUnknownCents);
        if (static_cast<int>(k) >= kw::ClassCountOn(row.date)) Check(row.cents[k] == kw::kUnknownCents);
        if (!row.hasAmounts) Check(row.cents[k] == kw::kUnknownCents);
      }
    }
  }
  return 0;
}
