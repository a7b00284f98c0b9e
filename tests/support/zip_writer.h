#pragma once
// Zip archives for tests and benchmarks: local headers, central directory and CRC-32 as zip tools
// write them, so that `unzip -t` and Python's zipfile accept the result.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kwtest {

// One entry per (name, bytes), in that order; deflated (method 8) or stored (method 0).
std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                                  bool deflate = true);

}  // namespace kwtest
