// import, quotas, draws --csv and the update from the official sources, end to end: the real
// tool on whole-era archive files built from the shipped history, and a web server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/dates.h"
#include "core/german_format.h"
#include "support/archive_writer.h"
#include "cli/cli_run.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"
#include "update/local_servers.h"
#include "update/real_history.h"

namespace {

using kwtest::Slurp;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using kwtest::ArchiveLayout;

template <class Record>
std::vector<Record> Where(const std::vector<Record>& all, const std::function<bool(double)>& keep) {
  std::vector<Record> out;
  for (const Record& r : all)
    if (keep(r.datum)) out.push_back(r);
  return out;
}

// One era's archive, the operator's file of that era, from the shipped draws and amounts.
Bytes EraArchive(ArchiveLayout layout, const std::function<bool(double)>& keep = [](double) { return true; }) {
  const auto inEra = [&](double d) { return kwtest::InArchiveEra(layout, d) && keep(d); };
  return kwtest::WriteArchiveCsv(layout, Where(kwtest::RealDraws(), inEra), Where(kwtest::RealQuotas(), inEra));
}

int KnownAmounts(const std::vector<kw::TQuoten>& quotas) {
  int n = 0;
  for (const auto& q : quotas)
    for (std::int64_t c : q.q) n += c != kw::kUnknownCents;
  return n;
}

class ResultsCli : public ::testing::Test {
 protected:
  kwtest::CliRun run(const std::string& dataDir, const std::vector<std::string>& args) {
    return kwtest::RunCli(dir_, dataDir, args);
  }
  std::string folder(const std::string& name) const { return dir_.file(name) + "/"; }
  std::string put(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_.file(name);
    fs::create_directories(fs::path(path).parent_path());
    kwtest::WriteBytes(path, bytes);
    return path;
  }
  // The stores of a folder in the layouts of data/history.
  std::pair<std::string, std::string> exported(const std::string& dataDir) {
    const kwtest::CliRun draws = run(dataDir, {"draws", "--csv"});
    EXPECT_EQ(draws.exitCode, 0) << draws.err;
    const kwtest::CliRun quotas = run(dataDir, {"quotas"});
    EXPECT_EQ(quotas.exitCode, 0) << quotas.err;
    return {draws.out, quotas.out};
  }
  Bytes fileOf(const std::string& dataDir, const char* name) { return kwtest::ReadBytes(dataDir + name); }

  kwtest::TempDir dir_;
};

// The six archives of the operator, two of them zipped, imported in a mixed order into an empty
// data folder, give exactly the shipped draws and amounts; again, they add nothing.
TEST_F(ResultsCli, TheSixArchivesInAnyOrderGiveTheShippedHistory) {
  std::vector<std::string> paths;
  std::string expectedOut;
  const ArchiveLayout order[] = {ArchiveLayout::Euromillions4, ArchiveLayout::Euromillions,
                                 ArchiveLayout::Euromillions202002, ArchiveLayout::Euromillions2,
                                 ArchiveLayout::Euromillions201902, ArchiveLayout::Euromillions3};
  for (ArchiveLayout layout : order) {
    const std::string csv = kwtest::ArchiveFileName(layout);
    const bool zipped = layout == ArchiveLayout::Euromillions4 || layout == ArchiveLayout::Euromillions202002;
    const Bytes bytes = EraArchive(layout);
    const std::string path = zipped ? put(csv.substr(0, csv.size() - 4) + ".zip", kwtest::MakeZip({{csv, bytes}}))
                                     : put(csv, bytes);
    paths.push_back(path);
    const auto inEra = [&](double d) { return kwtest::InArchiveEra(layout, d); };
    const auto draws = Where(kwtest::RealDraws(), inEra);
    const int amounts = KnownAmounts(Where(kwtest::RealQuotas(), inEra));
    expectedOut += path + "\t" + kw::FormatGroupedInteger(static_cast<std::int64_t>(draws.size())) +
                   " Ziehungen neu, " + kw::FormatGroupedInteger(amounts) + " Quoten ergänzt\n";
  }
  const std::string data = folder("leer");
  std::vector<std::string> args = {"import"};
  args.insert(args.end(), paths.begin(), paths.end());
  const kwtest::CliRun imported = run(data, args);
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, expectedOut);
  EXPECT_EQ(imported.err, "");
  const auto [draws, quotas] = exported(data);
  EXPECT_EQ(draws, Slurp(kwtest::HistoryDataFile("draws.csv")));
  EXPECT_EQ(quotas, Slurp(kwtest::HistoryDataFile("quotas.csv")));

  const Bytes drawFile = fileOf(data, "GZahlen.emz"), quotaFile = fileOf(data, "EMQuoten.emq");
  std::vector<std::string> again = {"import", paths[3], paths[0], paths[5]};
  const kwtest::CliRun second = run(data, again);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, paths[3] + "\t0 Ziehungen neu, 0 Quoten ergänzt\n" + paths[0] +
                            "\t0 Ziehungen neu, 0 Quoten ergänzt\n" + paths[5] + "\t0 Ziehungen neu, 0 Quoten ergänzt\n");
  EXPECT_EQ(fileOf(data, "GZahlen.emz"), drawFile);
  EXPECT_EQ(fileOf(data, "EMQuoten.emq"), quotaFile);

  // What one folder exports, another reads back to the same files.
  const std::string copy = folder("kopie");
  const std::string drawsCsv = put("export/draws.csv", Bytes(draws.begin(), draws.end()));
  const std::string quotasCsv = put("export/quotas.csv", Bytes(quotas.begin(), quotas.end()));
  ASSERT_EQ(run(copy, {"import", quotasCsv, drawsCsv}).exitCode, 0);
  EXPECT_EQ(fileOf(copy, "GZahlen.emz"), drawFile);
  EXPECT_EQ(fileOf(copy, "EMQuoten.emq"), quotaFile);
}

// A damaged or contradicting file refuses the whole import, the good files with it: no byte of
// the data folder changes.
TEST_F(ResultsCli, ADamagedOrContradictingFileChangesNothing) {
  const std::string data = folder("daten");
  const auto era = [](double d) { return kwtest::InArchiveEra(ArchiveLayout::Euromillions4, d); };
  ASSERT_EQ(run(data, {"import", put("alt.csv", EraArchive(ArchiveLayout::Euromillions4))}).exitCode, 0);
  const Bytes drawFile = fileOf(data, "GZahlen.emz"), quotaFile = fileOf(data, "EMQuoten.emq");
  const std::string good = put("neu.csv", EraArchive(ArchiveLayout::Euromillions201902));

  // 30.09.2016 with one other number; 04.10.2016 with another class-2 amount.
  auto draws = Where(kwtest::RealDraws(), era);
  auto quotas = Where(kwtest::RealQuotas(), era);
  auto otherDraw = draws;
  otherDraw[1].GZ[0] = otherDraw[1].GZ[0] == 1 ? 2 : 1;
  auto otherAmount = quotas;
  otherAmount[2].cents(2) += 1;
  Bytes truncatedZip = kwtest::MakeZip({{"euromillions_4.csv", EraArchive(ArchiveLayout::Euromillions4)}});
  truncatedZip.resize(truncatedZip.size() / 2);
  const std::string page = "<!DOCTYPE html><html><body>Wartungsarbeiten</body></html>";
  struct Case {
    std::string file;
    std::string part;  // of the message
  };
  const Case cases[] = {
      {put("anders.csv", kwtest::WriteArchiveCsv(ArchiveLayout::Euromillions4, otherDraw, quotas)),
       "(30.09.2016): Die Ziehung"},
      {put("betrag.csv", kwtest::WriteArchiveCsv(ArchiveLayout::Euromillions4, draws, otherAmount)),
       "(04.10.2016): Die Quote der Gewinnklasse 2"},
      {put("kaputt.zip", truncatedZip), "\"kaputt.zip\""},
      {put("seite.csv", Bytes(page.begin(), page.end())), "Web-Seite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const kwtest::CliRun refused = run(data, {"import", good, c.file});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(c.part), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Ich breche den Import ab, es wurde nichts geändert."), std::string::npos);
    EXPECT_EQ(fileOf(data, "GZahlen.emz"), drawFile);
    EXPECT_EQ(fileOf(data, "EMQuoten.emq"), quotaFile);
  }
  EXPECT_EQ(run(data, {"import"}).exitCode, 2);
}

// The sources in their order: one that does not exist, one that answers with a web page, the
// operator's current archive as a zip and the UK list, which disagrees on one draw and knows
// the draws after the archive's last.
TEST_F(ResultsCli, UpdateFromTheOfficialSources) {
  const double endOf2025 = kw::EncodeDate(2025, 12, 31);
  const double archiveEnd = kw::EncodeDate(2026, 8, 7);
  const std::string data = folder("bis2025");
  const auto upTo2025 = [&](double d) { return d <= endOf2025; };
  std::vector<std::string> history = {"import"};
  for (ArchiveLayout layout : kwtest::kArchiveLayouts)
    history.push_back(put("bis2025/" + kwtest::ArchiveFileName(layout), EraArchive(layout, upTo2025)));
  ASSERT_EQ(run(data, history).exitCode, 0);

  const std::string root = dir_.file("web");
  const std::string page = "<html><head><title>Seite nicht gefunden</title></head></html>";
  put("web/service/seite", Bytes(page.begin(), page.end()));
  put("web/static/euromillions_202002.zip",
      kwtest::MakeZip({{"euromillions_202002.csv",
                        EraArchive(ArchiveLayout::Euromillions202002, [&](double d) { return d <= archiveEnd; })}}));
  auto latest = Where(kwtest::RealDraws(), [&](double d) { return d > kw::EncodeDate(2025, 12, 20); });
  latest[0].SZ = {1, 2};  // the UK list has another draw of 23.12.2025 than the folder
  put("web/uk/draw-history.csv", kwtest::WriteUkCsv(latest));
  const auto server = kwtest::LocalServer::Http(root);
  const std::string url = server.url();

  const kwtest::CliRun updated = run(data, {"update", "--draws", "--quotas", "--source", url + "service/fehlt",
                                     "--source", url + "service/seite", "--source",
                                     url + "static/euromillions_202002.zip", "--source", url + "uk/draw-history.csv"});
  EXPECT_EQ(updated.exitCode, 0) << updated.err;
  EXPECT_EQ(updated.out, "Gewinnzahlen\tAktualisiert\nGewinnquoten\tAktualisiert\n");
  EXPECT_NE(updated.err.find("Die Quelle " + url + "service/fehlt ist nicht erreichbar."), std::string::npos)
      << updated.err;
  EXPECT_NE(updated.err.find("Die Quelle " + url + "service/seite liefert keine brauchbare Datei: \"seite\" ist eine "
                             "Web-Seite"),
            std::string::npos)
      << updated.err;
  EXPECT_NE(updated.err.find("Die Ausspielung vom 23.12.2025 steht in \"draw-history.csv\" mit anderen Zahlen"),
            std::string::npos)
      << updated.err;
  // Every draw up to 21.08.2026 with every published amount (up to 07.08.2026).
  const auto [draws, quotas] = exported(data);
  EXPECT_EQ(draws, Slurp(kwtest::HistoryDataFile("draws.csv")));
  EXPECT_EQ(quotas, Slurp(kwtest::HistoryDataFile("quotas.csv")));

  // Again: nothing newer, and the failing sources are named once more.
  const kwtest::CliRun again = run(data, {"update", "--draws", "--source", url + "static/euromillions_202002.zip"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "Gewinnzahlen\tNichts aktuelleres online\n");

  // No source serves: both parts fail and say why; nothing changes.
  const Bytes before = fileOf(data, "GZahlen.emz");
  const kwtest::CliRun failed = run(data, {"update", "--draws", "--quotas", "--source", url + "service/fehlt"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, "Gewinnzahlen\tAktualisierung fehlgeschlagen\nGewinnquoten\tAktualisierung fehlgeschlagen\n");
  EXPECT_NE(failed.err.find("Keine der Quellen lieferte Gewinnzahlen."), std::string::npos) << failed.err;
  EXPECT_EQ(fileOf(data, "GZahlen.emz"), before);

  // A source that plants a draw years ahead would refuse every honest update after it: none of it is taken.
  auto planted = latest;
  planted.back().datum = kw::EncodeDate(2099, 1, 2);  // a Friday
  put("web/uk/geplant.csv", kwtest::WriteUkCsv(planted));
  const kwtest::CliRun refused = run(data, {"update", "--draws", "--source", url + "uk/geplant.csv"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("Die Quelle " + url + "uk/geplant.csv liefert eine Ausspielung vom 02.01.2099"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(fileOf(data, "GZahlen.emz"), before);
}

}  // namespace
