#pragma once
// What the commands of kugelwerk-cli share: exit codes, the usage text, messages on standard
// error and the reading of the data folder's stores.
#include <optional>
#include <string>
#include <string_view>

#include "core/data_set.h"

namespace kw::cli {

inline constexpr int kOk = 0;
inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;

// All commands with their options, as printed for a call without a command.
extern const char* const kUsageText;

// The problem (when there is one), then `usage` on standard error; exit status 2.
int Usage(const std::string& problem = {}, std::string_view usage = kUsageText);
// The heading line of kUsageText followed by `lines`: the usage of one group of commands.
std::string UsageOf(std::string_view lines);
// "Aufruf: kugelwerk-cli " and the usage line of one command.
std::string UsageOfCommand(std::string_view line);

// The program's message on standard error ("\r" as line breaks); the command goes on.
void Warn(const std::string& message);
// Warn, then exit status 1.
int Refuse(const std::string& message);
// The update's messages may be empty or end in a line break of their own: an empty one prints
// nothing, and no blank line follows the text.
void WarnTrimmed(const std::string& message);
int RefuseTrimmed(const std::string& message);

// Reads the history without changing the data folder. A damaged one is warned about and shown
// as far as it can be; false (after refusing) when it cannot be read at all.
bool ReadHistory(DataSet& data);
// ReadHistory, and the amounts that belong to its draws.
bool ReadStores(DataSet& data);
// The history for a command that writes: a damaged one keeps its copy, as at the program's start.
bool LoadHistory(DataSet& data);

// A text file of at most the size of a CSV import; the German message in `error` otherwise.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

}  // namespace kw::cli
