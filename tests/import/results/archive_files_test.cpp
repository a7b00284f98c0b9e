// Whole-era files: the shipped history written in each layout of the operator's archive (and
// the UK list) and read back must give exactly the draws and amounts written.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "import/results_files.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace kw {
namespace {

using kwtest::ArchiveLayout;
using Bytes = std::vector<std::uint8_t>;

struct History {
  std::vector<TGewZahlen> draws;
  std::vector<TQuoten> amounts;
};

const History& Shipped() {
  static const History history = [] {
    History h;
    for (const char* name : {"draws.csv", "quotas.csv"}) {
      auto files = ReadResultsFiles(name, kwtest::ReadBytes(kwtest::HistoryDataFile(name)));
      if (!files) throw std::runtime_error(files.error().message);
      for (const ResultsRow& row : files->front().rows) {
        if (row.hasDraw) h.draws.push_back(row.draw);
        if (row.hasAmounts) h.amounts.push_back({row.date, row.cents});
      }
    }
    return h;
  }();
  return history;
}

History Era(ArchiveLayout layout) {
  History era;
  for (const TGewZahlen& d : Shipped().draws)
    if (kwtest::InArchiveEra(layout, d.datum)) era.draws.push_back(d);
  for (const TQuoten& q : Shipped().amounts)
    if (kwtest::InArchiveEra(layout, q.datum)) era.amounts.push_back(q);
  return era;
}

std::vector<std::string> Lines(const Bytes& bytes) {
  std::vector<std::string> lines;
  std::string text(bytes.begin(), bytes.end());
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(';', start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// "23/09/16" -> "99/99/99": the form of a field without its value.
std::string Shape(std::string field) {
  for (char& c : field)
    if (c >= '0' && c <= '9') c = '9';
  return field;
}

// Header byte for byte, line ends, field counts and the forms of number, date and closing date in
// the first and last rows are the sample's (the row order is checked by reading back).
TEST(ArchiveWriter, WritesEachSamplesLayout) {
  for (const ArchiveLayout layout : kwtest::kArchiveLayouts) {
    const std::string name = kwtest::ArchiveFileName(layout);
    SCOPED_TRACE(name);
    const Bytes sampleBytes = kwtest::ReadBytes(std::string(KW_ARCHIVE_SAMPLES_DIR) + "/" + name);
    const History era = Era(layout);
    const Bytes written = kwtest::WriteArchiveCsv(layout, era.draws, era.amounts);
    ASSERT_FALSE(sampleBytes.empty());
    EXPECT_EQ(sampleBytes.back(), '\n');
    EXPECT_EQ(written.back(), '\n');
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'),
              std::count(sampleBytes.begin(), sampleBytes.end(), '\r'));

    const std::vector<std::string> sample = Lines(sampleBytes), ours = Lines(written);
    ASSERT_EQ(sample.size(), 5u);
    ASSERT_EQ(ours.size(), era.draws.size() + 1);
    EXPECT_EQ(ours[0], sample[0]);
    const std::vector<std::string> header = Fields(sample[0]);
    const auto column = [&](const char* title) {
      return static_cast<std::size_t>(std::find(header.begin(), header.end(), title) - header.begin());
    };
    for (std::size_t i = 1; i < ours.size(); ++i) ASSERT_EQ(Fields(ours[i]).size(), Fields(sample[1]).size()) << i;
    for (const auto& [s, o] : {std::pair{sample[1], ours[1]}, std::pair{sample[4], ours.back()}}) {
      const std::vector<std::string> sf = Fields(s), of = Fields(o);
      for (const char* title : {"annee_numero_de_tirage", "date_de_tirage", "date_de_forclusion"})
        EXPECT_EQ(Shape(of[column(title)]), Shape(sf[column(title)])) << title << " in " << o.substr(0, 40);
    }
  }
}

void ExpectSameHistory(const ResultsFile& file, const History& era, bool newestFirst) {
  ASSERT_EQ(file.rows.size(), era.draws.size());
  for (std::size_t n = 0; n < file.rows.size(); ++n) {
    const std::size_t i = newestFirst ? era.draws.size() - 1 - n : n;
    const ResultsRow& row = file.rows[n];
    ASSERT_EQ(row.line, n + 2);
    ASSERT_EQ(row.draw, era.draws[i]) << DateText(row.date);
    ASSERT_TRUE(row.hasDraw);
    if (file.layout == ResultsLayout::UkDrawHistory) continue;
    ASSERT_TRUE(row.hasAmounts);
    const auto q = std::find_if(era.amounts.begin(), era.amounts.end(),
                                [&](const TQuoten& a) { return a.datum == row.date; });
    ASSERT_NE(q, era.amounts.end());
    ASSERT_EQ(row.cents, q->q) << DateText(row.date);
  }
}

TEST(ArchiveWriter, WholeEraFilesReadBackExactly) {
  std::vector<std::pair<std::string, Bytes>> zipped;
  std::size_t total = 0;
  for (const ArchiveLayout layout : kwtest::kArchiveLayouts) {
    const std::string name = kwtest::ArchiveFileName(layout);
    SCOPED_TRACE(name);
    const History era = Era(layout);
    ASSERT_GT(era.draws.size(), 50u);
    total += era.draws.size();
    const Bytes written = kwtest::WriteArchiveCsv(layout, era.draws, era.amounts);
    auto files = ReadResultsFiles(name, written);
    ASSERT_TRUE(files) << files.error().message;
    EXPECT_EQ(files->front().layout, ResultsLayout::OperatorArchive);
    ExpectSameHistory(files->front(), era, layout != ArchiveLayout::Euromillions4);
    zipped.emplace_back("euromillions/" + name, written);
  }
  EXPECT_EQ(total, Shipped().draws.size());

  // The six files in one zip, as a whole history.
  auto files = ReadResultsFiles("alle.zip", kwtest::MakeZip(zipped));
  ASSERT_TRUE(files) << files.error().message;
  ASSERT_EQ(files->size(), kwtest::kArchiveLayouts.size());
  std::size_t rows = 0;
  for (std::size_t i = 0; i < files->size(); ++i) {
    EXPECT_EQ((*files)[i].name, "alle.zip: " + kwtest::ArchiveFileName(kwtest::kArchiveLayouts[i]));
    rows += (*files)[i].rows.size();
  }
  EXPECT_EQ(rows, total);
}

TEST(ArchiveWriter, UkListReadsBackExactly) {
  History recent;
  recent.draws.assign(Shipped().draws.end() - 80, Shipped().draws.end());
  auto files = ReadResultsFiles("euromillions-draw-history.csv", kwtest::WriteUkCsv(recent.draws));
  ASSERT_TRUE(files) << files.error().message;
  EXPECT_EQ(files->front().layout, ResultsLayout::UkDrawHistory);
  ExpectSameHistory(files->front(), recent, true);
}

}  // namespace
}  // namespace kw
