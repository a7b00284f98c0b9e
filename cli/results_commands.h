#pragma once
// kugelwerk-cli import, quotas and draws --csv: result files of any known layout into the data
// folder, and the stores out again in the layouts of data/history.
#include <string>
#include <vector>

namespace kw::cli {

// Reads every file (recognised by content), merges them all into the data folder or refuses
// them all; one line per file: "FILE<TAB>N Ziehungen neu, M Quoten ergänzt".
int ImportResults(const std::string& dataDir, const std::vector<std::string>& files);
// The stored amounts in the layout of quotas.csv.
int PrintQuotasCsv(const std::string& dataDir);
// The draws in the layout of draws.csv.
int PrintDrawsCsv(const std::string& dataDir);

}  // namespace kw::cli
