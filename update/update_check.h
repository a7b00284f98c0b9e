#pragma once
// The update check behind "Abfrage starten": draws, quotas and the program version, each with
// its status, as a job of network steps (update/transport.h). It takes the current draws and
// quotas as inputs and returns what to apply: the draws to append, the merged quota store, the
// server's version. It changes no file and no shared state.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/records.h"
#include "core/result.h"
#include "core/results_rows.h"
#include "core/program.h"
#include "update/server_config.h"
#include "update/transport.h"

namespace kw::update {

enum class StepStatus { NotRun, Updated, Failed, NothingNewer, NoConnection };

// "Aktualisiert", "Aktualisierung fehlgeschlagen", "Nichts aktuelleres online",
// "Keine Internetverbindung"; empty for NotRun.
std::string StatusText(StepStatus status);
// Updated is success; Failed and NoConnection are failures; NothingNewer is neither.
inline bool IsFailure(StepStatus s) { return s == StepStatus::Failed || s == StepStatus::NoConnection; }

inline constexpr const char* kNotCheckedText = "nicht geprüft";
inline constexpr const char* kNoConnectionMessage = "Für die Aktualisierung muss eine Verbindung zum Internet bestehen.";
inline constexpr const char* kCheckFailedMessage = "Die Aktualisierung hat leider nicht geklappt.\r";
inline constexpr const char* kNewsNoConnectionMessage =
    "Für den Seiten-Aufruf muss eine Verbindung zum Internet bestehen.";
inline constexpr const char* kStoppedMessage = "Die Aktualisierung wurde abgebrochen.";

// A resource shorter than this counts as a failed download.
inline constexpr std::size_t kMinDownloadBytes = 4;

// Size in bytes, -1 when there is no such file.
std::int64_t LocalFileSize(const std::string& path);
// The size the check compares with: 0 without connection, -1 when the query failed.
std::int64_t ServerFileSize(bool online, std::optional<std::int64_t> queried);
// The history is fetched unless the server's copy is known not to be larger.
inline bool DrawsDownloadNeeded(std::int64_t serverSize, std::int64_t localSize) {
  return serverSize < 0 || localSize < serverSize;
}

// The two passes of a download: the first proves that the resource is there and holds at
// least 4 bytes, the second fetches what is taken. Both must arrive whole.
class TwoPassDownload {
 public:
  TwoPassDownload() = default;
  // `timeout` limits each pass as a whole (zero: no limit).
  TwoPassDownload(std::string url, std::string fileName, std::size_t maxBytes, bool secureOnly = false,
                  std::chrono::milliseconds timeout = {});
  GetRequest request() const;
  // nullopt while another pass follows; then the bytes or a German message naming the file.
  std::optional<Result<std::vector<std::uint8_t>>> answer(GetReply reply);
  int pass() const { return pass_; }

 private:
  GetRequest request_;
  std::string fileName_;
  int pass_ = 1;
};

struct CheckOptions {
  bool draws = false;    // "Gewinnzahlen aktualisieren"
  bool quotas = false;   // "Gewinnquoten aktualisieren"
  bool version = false;  // "Prüfen, ob neuere Programmversion verfügbar ist"
  bool userInitiated = false;  // only then are `messages` meant to be shown
};

struct CheckInputs {
  ServerSettings server;  // normalised (CheckServerSettings)
  std::vector<TGewZahlen> draws;
  std::vector<TQuoten> quotas;
  std::int64_t localDrawsFileSize = -1;  // LocalFileSize of the data folder's "GZahlen.emz"
  std::string programVersion = kProgramVersion;
  double today = TodayDayNumber();  // no downloaded draw may be dated after the next day
};

struct DrawsOutcome {
  StepStatus status = StepStatus::NotRun;
  std::vector<TGewZahlen> appended;  // new beside the check's inputs, in order
  std::vector<std::uint8_t> file;    // the downloaded "GZahlen.emz", checked whole
  std::string message;  // why it failed (German), empty otherwise
  std::string notice;   // local draws that differ from the server's, kept as they are
  bool downloaded = false;
};

struct QuotasOutcome {
  StepStatus status = StepStatus::NotRun;
  std::vector<TQuoten> merged;  // the whole new store beside the check's inputs
  bool changed = false;
  std::vector<std::uint8_t> file;  // the downloaded "EMQuoten.emq", checked whole
  std::string message;
};

struct VersionOutcome {
  bool checked = false;        // the server's version was read
  std::string installed;       // "Installierte Version"
  std::string online;          // "Aktuelle Version"
  bool showDownload = false;   // the download area: the versions differ
  bool showNotChecked = false; // the panel "nicht geprüft"
  std::string message;         // why the check failed
};

// One source of draws and amounts and what it gave.
struct SourceOutcome {
  std::string url;
  bool ok = false;                 // its file was read and checked whole
  std::string message;             // why not (German, names the address)
  std::vector<ResultsFile> files;  // what it gave, when ok
};

struct CheckResult {
  CheckOptions options;
  bool online = true;
  bool stopped = false;
  // Draws and amounts came from the sources (ApplySources takes them over); otherwise from the
  // mirror, as `draws` and `quotas` below say.
  bool fromSources = false;
  double today = TodayDayNumber();  // of the inputs, for the second look at the files when they are written
  std::vector<SourceOutcome> sources;
  // Sources that failed while others served, and where a source differs from the stored data.
  std::string sourceNotice;
  DrawsOutcome draws;
  QuotasOutcome quotas;
  VersionOutcome version;
  std::vector<std::string> messages;  // information boxes of a user-initiated check
};

// Order: connection test; with sources, each of them once for draws and amounts together;
// otherwise from the mirror the draws (FTP size, then the history unless the server's file is
// not larger) and the quotas (always fetched); then the version. Unselected parts keep NotRun.
class UpdateCheck : public Job {
 public:
  UpdateCheck(CheckInputs inputs, CheckOptions options);
  Step next() const override;
  void answerConnection(bool online) override;
  void answerGet(GetReply reply) override;
  void answerFtpSize(std::optional<std::int64_t> size) override;
  const CheckResult& result() const { return result_; }
  // The history as it stands after the draws part: inputs + appended.
  const std::vector<TGewZahlen>& draws() const { return draws_; }

 private:
  enum class Stage { Connection, SourceDownload, DrawsSize, DrawsDownload, QuotasDownload, VersionDownload, Done };
  std::chrono::milliseconds dataTimeout() const;
  void startData();
  void startSource(std::size_t index);
  void answerSource(GetReply reply);
  void startDraws();
  void startQuotas();
  void startVersion();
  // The user stopped the running download: that part failed, the rest is not run.
  void endStopped(std::string* message, StepStatus* status);

  CheckInputs in_;
  CheckOptions options_;
  CheckResult result_;
  std::vector<TGewZahlen> draws_;
  Stage stage_ = Stage::Connection;
  TwoPassDownload download_;
  std::size_t source_ = 0;
};

// The whole check through a blocking transport.
CheckResult RunCheck(CheckInputs inputs, CheckOptions options, Transport& transport, const ProgressFn& progress = {},
                     const std::atomic<bool>* stop = nullptr);

// Two passes through a blocking transport, no connection test: the bytes or a German message.
Result<std::vector<std::uint8_t>> DownloadResource(Transport& transport, const std::string& url,
                                                   std::string_view fileName, std::size_t maxBytes,
                                                   bool secureOnly = false);
// The same into a file: the target is replaced only by a complete download (written beside it
// and renamed), a failed download leaves it as it was.
Result<void> DownloadFile(Transport& transport, const std::string& url, const std::string& target,
                          std::size_t maxBytes, bool secureOnly = false);

// The file name an address names, for messages: its last path part ("euromillions_202002.zip").
std::string SourceFileName(const std::string& url);

// The news page "EMI/aktuell.html" of the server, for the window's browser.
std::string NewsUrl(const ServerSettings& s);

// The texts to show after a check the user started: its own messages and why a part failed;
// none after a stop, only the connection message without a connection.
std::vector<std::string> CheckMessages(const CheckResult& result);
// The detail beside a part's status: its message, and the sources that failed or differ.
std::string StatusDetail(const CheckResult& result, const std::string& message);

}  // namespace kw::update
