#pragma once
// The history and the prize amounts of a data folder as they are on disk now: what a writer
// merges into while it holds the folder's lock, never a copy read earlier.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data_set.h"
#include "core/records.h"
#include "core/result.h"

namespace kw {

struct Stores {
  std::vector<TGewZahlen> draws;      // the draws the history shows
  std::vector<HeldDrawRecord> held;   // its held records, in their places
  std::vector<TQuoten> quotas;        // the records of "EMQuoten.emq", in file order
  std::vector<std::uint8_t> quotaFile;  // its bytes, kept in a copy before records leave it
};

// Missing files are empty stores. Refused when a file is there but cannot be read, or the quota
// file is of another version: what could not be read is never written.
Result<Stores> ReadStores(const std::string& dataDir);

}  // namespace kw
