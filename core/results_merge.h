#pragma once
// Draws and prize amounts of result files taken into the stores, by date: a new draw goes to its
// place in the history (also before the first one), a draw that is there already adds nothing,
// an amount fills a class that has none. What to do where a file differs from what is stored is
// the caller's choice: an import refuses everything, an update keeps the stored value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data_set.h"
#include "core/result.h"
#include "core/results_rows.h"
#include "core/stores.h"

namespace kw {

enum class MergeRule {
  Refuse,     // a differing draw or amount, or amounts without their draw, refuse the whole merge
  KeepStored  // the stored draw or amount stays; the first such date is reported
};

struct MergeOptions {
  MergeRule rule = MergeRule::Refuse;
  bool takeDraws = true;    // new draws join the history
  bool takeAmounts = true;  // amounts fill classes without one
};

struct FileMergeCount {
  std::string name;
  int newDraws = 0;       // draws new to the history that this file brought first
  int filledAmounts = 0;  // class amounts this file filled first
};

struct MergeOutcome {
  std::vector<TGewZahlen> draws;
  std::vector<HeldDrawRecord> held;  // at their places in the new history
  // One record per draw, then the stored records of days after the last draw. Empty when
  // nothing was stored and no amount came.
  std::vector<TQuoten> quotas;
  bool drawsChanged = false;
  bool quotasChanged = false;
  // Stored records that no draw takes, holding amounts (they leave the file).
  int droppedQuotaRecords = 0;
  std::vector<FileMergeCount> files;
  int newDraws = 0;
  int filledAmounts = 0;
  // KeepStored: how many draws or amounts differed, and a German sentence naming the first date.
  int differing = 0;
  std::string differingText;
};

// Refused (MergeRule::Refuse) with a German message naming file, line and date.
Result<MergeOutcome> MergeResults(const Stores& stored, const std::vector<ResultsFile>& files,
                                  const MergeOptions& options);

// The merge on the data folder as it is on disk now: under the folder's lock "GZahlen.emz" and
// "EMQuoten.emq" are read afresh (never a copy read earlier), merged, and what changed is written
// in one go (WriteFilesTogether, the history first), so that no amount is ever stored without
// its draw. Refused when either file cannot be read or the history could not be read at start;
// stored amounts that leave the file stay in "EMQuoten.emq.sicherung". On success `data` holds
// what was written; on failure it is as it was.
Result<MergeOutcome> MergeIntoDataFolder(DataSet& data, const std::vector<ResultsFile>& files,
                                         const MergeOptions& options);

// "N Ziehungen neu, M Quoten ergänzt".
std::string MergeCountText(const FileMergeCount& count);

}  // namespace kw
