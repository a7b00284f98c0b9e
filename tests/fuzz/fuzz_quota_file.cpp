// Any bytes as "EMQuoten.emq" (and as tip rows): loading, showing, extending, saving and
// evaluating must neither crash nor break the store's invariants.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/game_rules.h"
#include "core/german_format.h"
#include "core/quota_entry.h"
#include "core/quota_file.h"
#include "core/quota_store.h"
#include "evaluation/evaluation.h"

namespace {

void Check(bool ok) {
  // A trap instruction ends the run at once, without going through abort handlers.
  if (!ok) __builtin_trap();
}

// tmpfs keeps the many synced rewrites cheap.
const std::string& Folder() {
  // The static lambda runs once per process, so every input reuses one folder. If /dev/shm cannot
  // be used, the folder falls back to /tmp. The trailing slash lets file names be appended
  // directly.
  static const std::string folder = [] {
    char pattern[] = "/dev/shm/kw-fuzz-quota-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
      char fallback[] = "/tmp/kw-fuzz-quota-XXXXXX";
      made = mkdtemp(fallback);
      Check(made != nullptr);
      return std::string(made) + "/";
    }
    return std::string(made) + "/";
  }();
  return folder;
}

void CheckStoreMatchesFile(const kw::DataSet& s) {
  auto bytes = kw::ReadWholeFile(s.dataFile(kw::kQuotasFileName), kw::kMaxQuotaFileBytes);
  Check(bytes.ok());
  // After a successful save, the bytes on disk must be exactly the encoding of the in-memory
  // quotas.
  Check(*bytes == kw::EncodeQuotaFile(s.Quotas));
}

void CheckQuotaFor(const kw::DataSet& s) {
  // The index runs from one below to one above the valid range (-1 and size), so out-of-range
  // lookups are probed as well. Every result must still be a valid amount.
  for (int i = -1; i <= static_cast<int>(s.Quotas.size()); ++i)
    for (int k = 1; k <= kw::kClassCount; ++k) {
      const std::int64_t q = kw::QuotaFor(s.Quotas, i, kw::kFirstDrawDay, k);
      Check(q >= 0 && q <= kw::kMaxAmountCents);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first three bytes steer the run: the draw count, the mode bits and an extra byte. The rest
  // of the input is the quota file.
  if (size < 3) return 0;
  const int drawCount = data[0] % 48;
  const std::uint8_t mode = data[1];
  const std::uint8_t extra = data[2];
  const std::vector<std::uint8_t> file(data + 3, data + size);
  const auto decoded = kw::DecodeQuotaFile(file);
  // An undecodable file yields no records, so every draw then gets a synthetic date.
  const std::vector<kw::TQuoten> records = decoded ? decoded->records : std::vector<kw::TQuoten>{};

  kw::DataSet s;
  s.DataDir = Folder();
  // Draws dated like the records (mostly), so that loading keeps some of them.
  for (int i = 0; i < drawCount; ++i) {
    kw::TGewZahlen d;
    const auto idx = static_cast<std::size_t>(i);
    // If bit i%8 of mode is clear and record i exists, the draw takes that record's date.
    // Otherwise it takes the first draw day plus 3i. For example, with mode 0 and 2 records, draws
    // 0 and 1 copy the record dates and draw 2 gets kFirstDrawDay + 6.
    d.datum = idx < records.size() && ((mode >> (i % 8)) & 1) == 0 ? records[idx].datum : kw::kFirstDrawDay + 3.0 * i;
    // Each draw reads 7 file bytes, raw and unvalidated. The five main numbers come from idx*7 to
    // idx*7+4, and the two extra numbers from idx*7+5 and idx*7+6. Past the end of the file, the
    // defaults are 1..5 and 1..2.
    for (std::size_t n = 0; n < 5; ++n) d.GZ[n] = file.size() > idx * 7 + n ? file[idx * 7 + n] : static_cast<std::uint8_t>(n + 1);
    for (std::size_t n = 0; n < 2; ++n) d.SZ[n] = file.size() > idx * 7 + 5 + n ? file[idx * 7 + 5 + n] : static_cast<std::uint8_t>(n + 1);
    s.Draws.push_back(d);
  }

  const std::string path = s.dataFile(kw::kQuotasFileName);
  const std::string copy = path + kw::kQuotaCopySuffix;
  // Removing the copy stops a previous input's leftover from affecting this load.
  std::remove(copy.c_str());
  Check(kw::WriteFileAtomically(path, file).ok());
  const auto loaded = kw::LoadQuotasKeepingAmounts(s);
  // Loading must fail exactly when plain decoding of the same bytes fails.
  Check(loaded.ok() == decoded.ok());
  if (!loaded.ok()) return 0;
  // There can be no more quotas than draws, and each quota must carry the date of the draw at the
  // same index.
  for (std::size_t i = 0; i < s.Quotas.size(); ++i) Check(i < s.Draws.size() && s.Quotas[i].datum == s.Draws[i].datum);
  auto onDisk = kw::ReadWholeFile(path, kw::kMaxQuotaFileBytes);
  Check(onDisk.ok());
  // The file changes only into the store's own image, and what that drops of worth is in a copy.
  if (*onDisk != file) Check(*onDisk == kw::EncodeQuotaFile(s.Quotas));
  const auto once = s.Quotas;
  Check(kw::LoadQuotasKeepingAmounts(s).ok());  // loading again changes nothing
  Check(s.Quotas == once);
  CheckQuotaFor(s);

  // Evaluate the tip rows hidden in the input against the draws (any numbers 0..255).
  if (!s.Draws.empty()) {
    // The low bit of extra chooses one or two slip sets.
    std::vector<std::vector<kw::TSchein>> slips(1 + extra % 2);
    // Each tip goes to a set chosen by its first number modulo the number of sets.
    for (const auto& tip : kw::DecodeSlipRecords(file)) slips[tip.GZ[0] % slips.size()].push_back(tip);
    // from ends up in -1..drawCount-1 and to in -1..drawCount. For example, with drawCount 5 and
    // mode 200, 200 % 6 = 2, so from is 1.
    const int from = static_cast<int>(mode) % (drawCount + 1) - 1;
    const int to = static_cast<int>(extra) % (drawCount + 2) - 1;
    kw::EvalRequest request{s.Draws, s.Quotas, {from, to, (extra & 8) != 0}, {}, 1};
    for (std::size_t f = 0; f < slips.size(); ++f) request.slips.push_back({f ? "B" : "A", slips[f]});
    if (auto result = kw::Evaluate(request); result.ok()) {
      const kw::EvalTable& table = result->table;
      std::int64_t sum = 0;
      for (int row = 0; row < table.rowCount(); ++row) {
        // Every cell is read only to exercise its formatting, and the values are discarded.
        for (int c = 0; c < table.columnCount(); ++c) (void)table.cell(c, row);
        sum += table.amountCents(row);
        // Each row's running total must equal the sum of the amounts up to and including that row.
        Check(table.runningTotalCents(row) == sum);
        Check(table.prizeClass(row) >= 0 && table.prizeClass(row) <= kw::kClassCount);
      }
      Check(table.totalCents() == sum);
    }
  }

  // The window's path: show, fill in defaults, extend, save.
  kw::TextTable table(kw::kQuotaTableColumns, 1);
  // An empty store gets default quotas starting at a date set by the low four bits of mode, in
  // steps of 3.5 days. For example, mode 5 starts them at the first draw day plus 17.5.
  if (s.Quotas.empty()) kw::MakeDefaultQuotas(s, kw::kFirstDrawDay + (mode % 16) * 3.5);
  kw::ShowQuotas(s, table);
  // The table always has one row more than there are quota lines.
  Check(table.rowCount() == static_cast<int>(s.Quotas.size()) + 1);
  if (!s.Quotas.empty()) {
    const double last = s.Quotas.back().datum;
    // A non-finite last date is replaced by a fixed serial day. An extension may add at most 12
    // lines.
    const auto added = kw::ExtendQuotas(s, table, std::isfinite(last) ? last + extra % 20 : 45369.0);
    Check(added.size() <= 12);
    Check(table.rowCount() == static_cast<int>(s.Quotas.size()) + 1);
  }
  const auto before = s.Quotas;
  if (kw::SaveQuotas(s, table).ok()) {
    CheckStoreMatchesFile(s);
  } else {
    // A save that fails must leave the in-memory quotas as they were.
    Check(s.Quotas == before);
  }
  CheckQuotaFor(s);

  // Amount texts: whatever is parsed shows again.
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40));
  // Up to the first 40 raw bytes are parsed as an amount, with the unknown marker as the fallback.
  // Formatting that amount and parsing it again must give the same value, including the marker
  // itself.
  const std::int64_t amount = kw::ParseAmount(text, kw::kUnknownCents);
  Check(kw::ParseAmount(kw::FormatCents(amount), kw::kUnknownCents) == amount);
  for (std::size_t i = 0; i < records.size() && i < 2; ++i)
    for (std::int64_t q : records[i].q) (void)kw::FormatCents(q);
  return 0;
}
