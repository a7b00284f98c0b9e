/*
 * Creates a per-test folder with a random name and removes it with its contents on destruction,
 * and adds small helpers for reading, writing and listing files.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kwtest {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
  std::random_device rd;
  // create_directory returns false when the name already exists, so up to 100 random names are
  // tried before an exception is thrown.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = parent / ("kw-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights are added first so that a folder a test made read-only can still be removed;
  // errors go to ec, so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string HistoryDataFile(const std::string& name) { return std::string(KW_HISTORY_DIR) + "/" + name; }

std::vector<std::string> LeftoverTemporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The length check leaves out a name that is exactly ".tmp~".
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".tmp~") == 0) names.push_back(name);
  }
  return names;
}

}  // namespace kwtest
