#include "core/stores.h"

#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/program.h"
#include "core/quota_file.h"
#include "core/quota_store.h"

namespace kw {

Result<Stores> ReadStores(const std::string& dataDir) {
  Stores out;
  DataSet history{dataDir, {}, {}, {}, false};
  // A damaged history is read as far as it goes; its held records go back where they stood.
  if (auto read = ReadDraws(history); !read && history.HistoryUnreadable) return read.error();
  out.draws = std::move(history.Draws);
  out.held = std::move(history.HeldDraws);
  const std::string quotaPath = history.dataFile(kQuotasFileName);
  if (!FileExists(quotaPath)) return out;
  auto bytes = ReadWholeFile(quotaPath, kMaxQuotaFileBytes);
  if (!bytes) return bytes.error();
  auto contents = DecodeQuotaFile(*bytes);
  if (!contents) return Refused("\"" + std::string(kQuotasFileName) + "\": " + contents.error().message);
  out.quotas = std::move(contents->records);
  out.quotaFile = std::move(*bytes);
  return out;
}

}  // namespace kw
