#pragma once
// What a file of draw results holds once it has been read: one row per draw, with its numbers,
// its prize amounts or both, and where it stood. The readers (import/results_files.h) make
// these; the merge (core/results_merge.h) takes them into the stores.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace kw {

// The file layouts the program recognises by content.
enum class ResultsLayout {
  ProgramDraws,     // "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2" (data/history/draws.csv, kugelwerk-cli draws --csv)
  ProgramQuotas,    // "Datum;GK1;...;GK13" (data/history/quotas.csv, kugelwerk-cli quotas)
  OperatorArchive,  // the operator's result archive of any era (draws and amounts)
  UkDrawHistory,    // the UK lottery's draw-history list (draws only)
};

struct ResultsRow {
  std::size_t line = 0;  // 1-based line in its file, the header being line 1
  double date = 0;       // day number
  bool hasDraw = false;  // draw.GZ and draw.SZ hold the numbers, ascending
  TGewZahlen draw;       // draw.datum == date
  bool hasAmounts = false;
  // Class k at [k - 1] in cents; kUnknownCents where the file had none (and for class 13
  // before 10.05.2011, which did not exist).
  std::array<std::int64_t, 13> cents{};
};

struct ResultsFile {
  std::string name;  // for messages: "euromillions_202002.csv", inside a zip "archiv.zip: euromillions_202002.csv"
  ResultsLayout layout = ResultsLayout::ProgramDraws;
  std::vector<ResultsRow> rows;  // in file order
};

}  // namespace kw
