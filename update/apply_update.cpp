#include "update/apply_update.h"

#include <algorithm>

#include "core/file_io.h"
#include "core/results_merge.h"
#include "core/quota_file.h"
#include "core/program.h"

namespace kw::update {

void ApplyToDataSet(DataSet& data, const std::vector<TGewZahlen>& drawsAtStart,
                    const std::vector<TQuoten>& quotasAtStart, CheckResult& result) {
  // The history the quotas were merged with: the one at the start plus what the check appended.
  std::vector<TGewZahlen> checkedDraws = drawsAtStart;
  DrawsOutcome& draws = result.draws;
  if (draws.status == StepStatus::Updated && !draws.appended.empty()) {
    checkedDraws.insert(checkedDraws.end(), draws.appended.begin(), draws.appended.end());
    if (data.Draws != drawsAtStart) {
      draws.status = StepStatus::Failed;
      draws.message = kDrawsChangedMeanwhileMessage;
    } else if (auto written = WriteFileAtomically(data.dataFile(kDrawsFileName), EncodeRecords(checkedDraws));
               !written) {
      draws.status = StepStatus::Failed;
      draws.message = written.error().message;
    } else {
      data.Draws = checkedDraws;
    }
  }

  QuotasOutcome& quotas = result.quotas;
  if (quotas.status != StepStatus::Updated || !quotas.changed) return;
  if (data.Quotas != quotasAtStart || (data.Draws != checkedDraws && data.Draws != drawsAtStart)) {
    quotas.status = StepStatus::Failed;
    quotas.message = data.Quotas != quotasAtStart ? kQuotasChangedMeanwhileMessage : kDrawsChangedMeanwhileMessage;
    return;
  }
  if (auto written = WriteFileAtomically(data.dataFile(kQuotasFileName), EncodeQuotaFile(quotas.merged)); !written) {
    quotas.status = StepStatus::Failed;
    quotas.message = written.error().message;
    return;
  }
  data.Quotas = quotas.merged;
}

namespace {
void Append(std::string& text, const std::string& more) {
  if (more.empty()) return;
  if (!text.empty()) text += "\r\r";
  text += more;
}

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

void ApplySources(DataSet& data, CheckResult& result) {
  if (!result.fromSources || !result.online || result.stopped) return;
  std::vector<ResultsFile> files;
  std::string failures;
  bool amounts = false;
  for (const SourceOutcome& source : result.sources) {
    if (!source.ok) {
      Append(failures, source.message);
      continue;
    }
    for (const ResultsFile& f : source.files) {
      files.push_back(f);
      amounts = amounts || std::any_of(f.rows.begin(), f.rows.end(), [](const ResultsRow& r) { return r.hasAmounts; });
    }
  }
  if (files.empty()) {
    std::string message = "Keine der Quellen lieferte Gewinnzahlen.";
    Append(message, failures);
    return Fail(result, message);
  }
  MergeOptions options{MergeRule::KeepStored, result.options.draws, result.options.quotas};
  auto merged = MergeIntoDataFolder(data, files, options);
  if (!merged) return Fail(result, merged.error().message);
  if (result.options.draws) result.draws.status = merged->newDraws > 0 ? StepStatus::Updated : StepStatus::NothingNewer;
  if (result.options.quotas) {
    result.quotas.status = amounts ? StepStatus::Updated : StepStatus::Failed;
    if (!amounts) result.quotas.message = "Keine der erreichbaren Quellen lieferte Gewinnquoten.";
  }
  result.sourceNotice.clear();
  Append(result.sourceNotice, merged->differingText);
  Append(result.sourceNotice, failures);
}

}  // namespace kw::update
