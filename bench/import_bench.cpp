// The import of the operator's archive of one era (04.02.2020 on, 684 draws with their amounts,
// zipped as the operator serves it) beside the plainest way to get at the same data: unzip it
// with zlib and split the text into fields. The import also decodes the text, finds its columns,
// checks every date, number and amount, and merges the draws and amounts into the stores.
// Report: BM_PlainUnzipAndSplit is the yardstick; BM_ImportArchive should stay within 5 times it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "bench/bench_data.h"
#include "core/results_merge.h"
#include "import/results_files.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

const std::vector<std::uint8_t>& ArchiveZip() {
  static const std::vector<std::uint8_t> zip = [] {
    const kw::DataSet real = kwbench::RealHistory(true);
    const auto layout = kwtest::ArchiveLayout::Euromillions202002;
    std::vector<kw::TGewZahlen> draws;
    std::vector<kw::TQuoten> amounts;
    for (const auto& d : real.Draws)
      if (kwtest::InArchiveEra(layout, d.datum)) draws.push_back(d);
    for (const auto& q : real.Quotas)
      if (kwtest::InArchiveEra(layout, q.datum)) amounts.push_back(q);
    return kwtest::MakeZip({{kwtest::ArchiveFileName(layout), kwtest::WriteArchiveCsv(layout, draws, amounts)}});
  }();
  return zip;
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The one entry of the zip inflated, trusting its local header; then every line split at ";".
void BM_PlainUnzipAndSplit(benchmark::State& state) {
  const auto& zip = ArchiveZip();
  std::vector<char> text;
  for (auto _ : state) {
    const std::uint8_t* local = zip.data();
    const std::uint32_t packed = U32(local + 18), size = U32(local + 22);
    const std::size_t data = 30u + U16(local + 26) + U16(local + 28);
    text.resize(size);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(zip.data() + data);
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(text.data());
    z.avail_out = size;
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate");
    inflateEnd(&z);
    std::size_t fields = 0, lines = 0;
    std::vector<std::string_view> row;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!eol) eol = end;
      row.clear();
      for (const char* f = p;;) {
        const char* semi = static_cast<const char*>(std::memchr(f, ';', static_cast<std::size_t>(eol - f)));
        row.emplace_back(f, static_cast<std::size_t>((semi ? semi : eol) - f));
        if (!semi) break;
        f = semi + 1;
      }
      fields += row.size();
      ++lines;
      p = eol + 1;
    }
    benchmark::DoNotOptimize(fields);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(zip.size()));
}
BENCHMARK(BM_PlainUnzipAndSplit)->Unit(benchmark::kMicrosecond);

// Recognised, unzipped, decoded, checked and merged into empty stores, in memory.
void BM_ImportArchive(benchmark::State& state) {
  const auto& zip = ArchiveZip();
  for (auto _ : state) {
    auto files = kw::ReadResultsFiles("euromillions_202002.zip", zip);
    if (!files) {
      state.SkipWithError(files.error().message.c_str());
      break;
    }
    auto merged = kw::MergeResults({}, *files, {});
    if (!merged || merged->newDraws != 684) {
      state.SkipWithError("merge");
      break;
    }
    benchmark::DoNotOptimize(merged->quotas.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(zip.size()));
}
BENCHMARK(BM_ImportArchive)->Unit(benchmark::kMicrosecond);

// The parts of the import: the reader alone.
void BM_ReadArchive(benchmark::State& state) {
  const auto& zip = ArchiveZip();
  for (auto _ : state) {
    auto files = kw::ReadResultsFiles("euromillions_202002.zip", zip);
    benchmark::DoNotOptimize(files.ok());
  }
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMicrosecond);

// The whole "Importieren" into an empty data folder, files written to disk.
void BM_ImportIntoDataFolder(benchmark::State& state) {
  const auto& zip = ArchiveZip();
  kwtest::TempDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(dir.file("GZahlen.emz").c_str());
    std::remove(dir.file("EMQuoten.emq").c_str());
    kw::DataSet data;
    data.DataDir = dir.path();
    state.ResumeTiming();
    auto files = kw::ReadResultsFiles("euromillions_202002.zip", zip);
    if (!files || !kw::MergeIntoDataFolder(data, *files, {})) {
      state.SkipWithError("import");
      break;
    }
  }
}
BENCHMARK(BM_ImportIntoDataFolder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
