/*
 * Takes a finished check into the data folder and into `data`. ApplyCheck does nothing offline or
 * after a stop, then sends a source check to ApplySources and a mirror check to ApplyMirror.
 * ApplySources collects the files of every source that answered and hands them to
 * MergeIntoDataFolder. ApplyMirror takes the folder lock, rereads the stores, merges the
 * downloaded history and then the quota file against the draws just merged, and writes both files
 * together. Each selected part's status and message in `result` is set along the way, and `data`
 * is replaced only after a successful write.
 */
#include "update/apply_update.h"

#include <algorithm>
#include <tuple>

#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/folder_lock.h"
#include "core/quota_store.h"
#include "core/results_merge.h"
#include "core/stores.h"
#include "update/downloads.h"
#include "core/quota_file.h"
#include "core/program.h"

namespace kw::update {

namespace {
// Joins messages with a blank line and skips empty ones, so no stray separator appears: "" plus
// "A" gives "A", and adding "B" then gives "A\r\rB".
void Append(std::string& text, const std::string& more) {
  if (more.empty()) return;
  if (!text.empty()) text += "\r\r";
  text += more;
}

// Only the parts the check selected are marked failed, all with the same message; an unselected
// part keeps its status.
void Fail(CheckResult& result, const std::string& message) {
  if (result.options.draws) {
    result.draws.status = StepStatus::Failed;
    result.draws.message = message;
  }
  if (result.options.quotas) {
    result.quotas.status = StepStatus::Failed;
    result.quotas.message = message;
  }
}
}  // namespace

// The guard repeats ApplyCheck's so this can be called directly.
void ApplySources(DataSet& data, CheckResult& result) {
  if (!result.fromSources || !result.online || result.stopped) return;
  std::vector<ResultsFile> files;
  std::string failures;
  bool amounts = false;
  for (const SourceOutcome& source : result.sources) {
    // A failing source adds only its message; the files of working sources keep the order of
    // result.sources.
    if (!source.ok) {
      Append(failures, source.message);
      continue;
    }
    for (const ResultsFile& f : source.files) {
      files.push_back(f);
      // One row with amounts anywhere is enough; this flag alone decides the quota status below.
      amounts = amounts || std::any_of(f.rows.begin(), f.rows.end(), [](const ResultsRow& r) { return r.hasAmounts; });
    }
  }
  // With no file from any source, the fixed message comes first and the individual failures follow
  // it.
  if (files.empty()) {
    std::string message = "Keine der Quellen lieferte Gewinnzahlen.";
    Append(message, failures);
    return Fail(result, message);
  }
  MergeOptions options{MergeRule::KeepStored, result.options.draws, result.options.quotas};
  auto merged = MergeIntoDataFolder(data, files, options);
  if (!merged) return Fail(result, merged.error().message);
  // Draws count as updated only when the merge reports at least one new draw.
  if (result.options.draws) result.draws.status = merged->newDraws > 0 ? StepStatus::Updated : StepStatus::NothingNewer;
  if (result.options.quotas) {
    // The quota status follows whether amounts arrived, not whether the merge changed a stored
    // amount.
    result.quotas.status = amounts ? StepStatus::Updated : StepStatus::Failed;
    if (!amounts) result.quotas.message = "Keine der erreichbaren Quellen lieferte Gewinnquoten.";
  }
  // The notice is rebuilt: the merge's report of differing values first, then the failed sources,
  // so a partial success still names them.
  result.sourceNotice.clear();
  Append(result.sourceNotice, merged->differingText);
  Append(result.sourceNotice, failures);
}

namespace {
// The mirror's files merged with the stores on disk now, both written in one go.
void ApplyMirror(DataSet& data, CheckResult& result) {
  // Only parts the check marked Updated and for which it kept a downloaded file are taken; a part
  // that is "NothingNewer" or already failed stays untouched.
  const bool draws = result.draws.status == StepStatus::Updated && !result.draws.file.empty();
  const bool quotas = result.quotas.status == StepStatus::Updated && !result.quotas.file.empty();
  if (!draws && !quotas) return;
  const auto fail = [&](const std::string& message) {
    for (auto [taken, status, text] : {std::tuple{draws, &result.draws.status, &result.draws.message},
                                       std::tuple{quotas, &result.quotas.status, &result.quotas.message}})
      if (taken) {
        *status = StepStatus::Failed;
        *text = message;
      }
  };
  // A history that could not be read at start is never written over.
  if (data.HistoryUnreadable) return fail(kHistoryUnreadableAtStartMessage);
  auto lock = FolderLock::Acquire(data.DataDir);
  if (!lock) return fail(lock.error().message);
  // The stores are reread under the lock, so draws or amounts saved by another window meanwhile
  // are merged instead of overwritten.
  auto read = ReadStores(data.DataDir);
  if (!read) return fail(read.error().message);
  Stores& now = *read;

  std::vector<TGewZahlen> newDraws = now.draws;
  std::vector<std::uint8_t> drawBytes;
  if (draws) {
    auto update = UpdateDraws(now.draws, result.draws.file, result.today);
    if (!update) {
      result.draws.status = StepStatus::Failed;
      result.draws.message = update.error().message;
    } else {
      result.draws.notice = update->notice;
      result.draws.appended = update->appended;
      // Draws saved meanwhile may have brought what the mirror had.
      if (update->appended.empty()) result.draws.status = StepStatus::NothingNewer;
      newDraws.insert(newDraws.end(), update->appended.begin(), update->appended.end());
      // The history is encoded only when draws were appended; otherwise no draw file is written.
      // Held draws from disk go along unchanged.
      if (!update->appended.empty()) drawBytes = EncodeHistory(newDraws, now.held);
    }
  }
  // Quotas aligned to the new draw list are what `data` receives when the quota part is not taken
  // or fails. The quota merge also uses newDraws, so just-appended draws get their records.
  std::vector<TQuoten> newQuotas = AlignQuotas(now.quotas, newDraws);
  std::vector<std::uint8_t> quotaBytes;
  if (quotas) {
    auto update = UpdateQuotas(newDraws, now.quotas, result.quotas.file);
    if (!update) {
      result.quotas.status = StepStatus::Failed;
      result.quotas.message = update.error().message;
    } else {
      result.quotas.merged = update->merged;
      result.quotas.changed = update->changed;
      newQuotas = update->merged;
      // A quota file is written only when the merged list differs from the one on disk.
      if (update->changed) quotaBytes = EncodeQuotaFile(update->merged);
    }
  }
  std::vector<FileToWrite> files;
  if (!drawBytes.empty()) files.push_back({data.dataFile(kDrawsFileName), std::move(drawBytes)});
  if (!quotaBytes.empty()) files.push_back({data.dataFile(kQuotasFileName), std::move(quotaBytes)});
  if (auto written = WriteFilesTogether(files); !written) {
    // Neither file was changed: neither part came in.
    for (auto [status, text, appended] : {std::tuple{&result.draws.status, &result.draws.message, true},
                                          std::tuple{&result.quotas.status, &result.quotas.message, false}}) {
      // Only parts still marked Updated are reset. Appended draws are cleared so the caller does
      // not report draws that were never stored.
      if (*status != StepStatus::Updated) continue;
      *status = StepStatus::Failed;
      *text = written.error().message;
      if (appended) result.draws.appended.clear();
    }
    return;
  }
  // Memory follows disk only after both files were written.
  data.Draws = std::move(newDraws);
  data.HeldDraws = std::move(now.held);
  data.Quotas = std::move(newQuotas);
}
}  // namespace

void ApplyCheck(DataSet& data, CheckResult& result) {
  if (!result.online || result.stopped) return;
  if (result.fromSources) return ApplySources(data, result);
  ApplyMirror(data, result);
}

}  // namespace kw::update
