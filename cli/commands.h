#pragma once
// The commands of kugelwerk-cli. Each gets the words after its name and returns the exit status:
// kOk, kRefused (message on standard error) or kUsage (wrong call).
#include <string>
#include <vector>

namespace kw::cli {

struct Context {
  std::string dataDir;  // with trailing "/"; empty when no data folder is known
};

using Command = int (*)(const Context& context, const std::vector<std::string>& args);

// draws_commands.cpp: the data folder's history and amounts, in and out.
int RunDataDir(const Context& context, const std::vector<std::string>& args);
int RunDraws(const Context& context, const std::vector<std::string>& args);
int RunQuotas(const Context& context, const std::vector<std::string>& args);
// Result files of any known layout (recognised by content): all merged or all refused.
int RunImport(const Context& context, const std::vector<std::string>& args);
int RunImportDraws(const Context& context, const std::vector<std::string>& args);
int RunImportQuotas(const Context& context, const std::vector<std::string>& args);

// evaluation_commands.cpp: the stored draws of a period against slips, and their statistics.
int RunEvaluate(const Context& context, const std::vector<std::string>& args);
int RunStats(const Context& context, const std::vector<std::string>& args);

// rows_commands.cpp: rows typed, counted, analysed, generated and taken from systems.
int RunTips(const Context& context, const std::vector<std::string>& args);
int RunBinomial(const Context& context, const std::vector<std::string>& args);
int RunAnalyse(const Context& context, const std::vector<std::string>& args);
int RunSystems(const Context& context, const std::vector<std::string>& args);
int RunSystemRows(const Context& context, const std::vector<std::string>& args);
int RunRandom(const Context& context, const std::vector<std::string>& args);
int RunApplySystem(const Context& context, const std::vector<std::string>& args);

// update_commands.cpp: the online update without windows, and the server side of it.
int RunKeygen(const Context& context, const std::vector<std::string>& args);
int RunPublish(const Context& context, const std::vector<std::string>& args);
int RunUpdate(const Context& context, const std::vector<std::string>& args);

}  // namespace kw::cli
