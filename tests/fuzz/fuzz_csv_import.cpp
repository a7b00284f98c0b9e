// Draw and quota CSV parsing: never a crash, and what is accepted obeys the import's own rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/csv_import.h"
#include "core/quota_file.h"
#include "core/dates.h"
#include "core/draw_history.h"

namespace {

// Aborting turns any broken property into a crash that the fuzzer records, and unlike assert it
// stays active when NDEBUG is defined.
void Check(bool ok) {
  if (!ok) std::abort();
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. Anything else, such as a bare continuation byte 10xxxxxx, gives 0. For
    // example, 0xC3 >> 5 is 6, so the length is 2.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence that runs past the end of the text counts as invalid, just as a bad lead byte
    // does.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

void CheckRefusal(const kw::Error& e) {
  constexpr std::string_view kAbort = "\r\rIch breche den Import ab, es wurde nichts geändert.";
  Check(e.kind == kw::ErrorKind::Refused);
  // The message must end with exactly this closing sentence and must also have text before it, so
  // a message made of the sentence alone fails.
  Check(e.message.size() > kAbort.size() && e.message.ends_with(kAbort));
  Check(ValidUtf8(e.message));
}

// Each date must be a whole serial day, later than the one before it, fall on a Tuesday or Friday,
// and come back unchanged when formatted to text and parsed again.
void CheckDate(double date, double previous) {
  Check(date > previous);
  Check(date == std::floor(date));
  const int weekday = kw::DayOfWeek(date);
  Check(weekday == kw::kTuesday || weekday == kw::kFriday);
  Check(kw::ParseDateText(kw::DateText(date)) == date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<kw::TGewZahlen> draws;
  if (auto parsed = kw::ParseDrawsCsv(text)) {
    Check(!parsed->empty());
    // Starting at -1 lets the first date pass the ordering check as long as it is a whole day of
    // at least 0.
    double previous = -1;
    for (const auto& d : *parsed) {
      Check(kw::IsCompleteDraw(d));
      // Strictly ascending main numbers also rule out any repeated number within a draw.
      for (std::size_t i = 1; i < d.GZ.size(); ++i) Check(d.GZ[i - 1] < d.GZ[i]);
      Check(d.SZ[0] < d.SZ[1]);
      CheckDate(d.datum, previous);
      previous = d.datum;
    }
    // What the import accepts, the history file takes back unchanged.
    const auto history = kw::DecodeHistory(kw::EncodeRecords(*parsed));
    // A badRecord of -1 means that decoding rejected no record.
    Check(history.badRecord == -1 && history.draws == *parsed);
    draws = *parsed;
  } else {
    CheckRefusal(parsed.error());
  }

  // The same bytes are parsed as quotas whether or not the draw parse succeeded.
  auto quotas = kw::ParseQuotasCsv(text);
  if (!quotas) {
    CheckRefusal(quotas.error());
    return 0;
  }
  Check(!quotas->empty());
  double previous = -1;
  for (const auto& line : *quotas) {
    CheckDate(line.date, previous);
    previous = line.date;
    for (std::int64_t q : line.q) Check(q == kw::kUnknownCents || (q >= 0 && q <= kw::kMaxAmountCents));
  }
  // Merge against a history made of every other quota date plus one date of its own.
  std::vector<kw::TGewZahlen> history;
  for (std::size_t i = 0; i < quotas->size(); i += 2) {
    kw::TGewZahlen d;
    d.datum = (*quotas)[i].date;
    history.push_back(d);
  }
  kw::TGewZahlen extra;
  // Quota dates are strictly ascending, so three days after the last one no quota line can match
  // this date.
  extra.datum = quotas->back().date + 3;
  history.push_back(extra);
  std::vector<kw::TQuoten> existing(1);
  existing[0].datum = extra.datum;
  // The row for the extra date is filled with one marker value, so the check at the end can see
  // whether the merge left it untouched.
  existing[0].q.fill(4711);
  kw::QuotaImportSummary summary;
  const auto merged = kw::MergeQuotaLines(history, existing, *quotas, summary);
  Check(merged.size() == history.size());
  // Every history date except the extra one has a quota line, and quota lines with no history date
  // count as unknown. With 5 lines, 3 are merged and 2 are unknown.
  Check(summary.merged == static_cast<int>(history.size() - 1));
  Check(summary.merged + summary.unknownDates == static_cast<int>(quotas->size()));
  for (std::size_t i = 0; i < merged.size(); ++i) Check(merged[i].datum == history[i].datum);
  for (std::size_t i = 0; i + 1 < merged.size(); ++i) Check(merged[i].q == (*quotas)[2 * i].q);
  Check(merged.back() == existing[0]);
  return 0;
}
