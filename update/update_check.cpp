/*
 * Runs the online update check as a step machine: UpdateCheck names one network request at a time
 * through next() and moves its stage on in each answer method, so RunJob or a window can carry out
 * the steps. The order is the connection test, then either every configured source in turn, or the
 * draws file (an FTP size query first, the download only when needed) and the quotas file, and in
 * both cases the version file last. Each start method only sets the next stage, and an answer that
 * arrives in another stage is ignored. Server files go through TwoPassDownload, which fetches each
 * file twice and keeps the second copy. The results gather in CheckResult, which CheckMessages and
 * StatusDetail turn into German texts.
 */
#include "update/update_check.h"

#include <filesystem>

#include "core/dates.h"
#include "core/draw_history.h"
#include "core/file_io.h"
#include "core/german_format.h"
#include "import/results_files.h"
#include "update/downloads.h"
#include "update/version_info.h"

namespace kw::update {

namespace {
// "eine Ausspielung vom 31.12.9999 (Datei x, Zeile 5)" for the first row after latestDay; empty when none.
std::string FutureDrawText(const std::vector<ResultsFile>& files, double latestDay) {
  // Returns the first such row in file and row order, not the one with the earliest date.
  for (const ResultsFile& f : files)
    for (const ResultsRow& row : f.rows)
      if (row.date > latestDay)
        return "eine Ausspielung vom " + DateText(row.date) + " (" + f.name + ", Zeile " + std::to_string(row.line) + ")";
  return {};
}
}  // namespace

std::string StatusText(StepStatus status) {
  switch (status) {
    case StepStatus::Updated: return "Aktualisiert";
    case StepStatus::Failed: return "Aktualisierung fehlgeschlagen";
    case StepStatus::NothingNewer: return "Nichts aktuelleres online";
    case StepStatus::NoConnection: return "Keine Internetverbindung";
    // NotRun has no text and falls through to the empty string.
    case StepStatus::NotRun: break;
  }
  return {};
}

std::int64_t LocalFileSize(const std::string& path) {
  std::error_code ec;
  // -1 for a missing file, a folder or any error; an empty file gives 0.
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

std::int64_t ServerFileSize(bool online, std::optional<std::int64_t> queried) {
  // No connection gives 0, a failed or negative size query gives -1, so the two cases stay apart.
  if (!online) return 0;
  return queried && *queried >= 0 ? *queried : -1;
}

TwoPassDownload::TwoPassDownload(std::string url, std::string fileName, std::size_t maxBytes, bool secureOnly,
                                 std::chrono::milliseconds timeout)
    : fileName_(std::move(fileName)) {
  request_.url = std::move(url);
  request_.maxBytes = maxBytes;
  request_.secureOnly = secureOnly;
  request_.totalTimeout = timeout;
}

GetRequest TwoPassDownload::request() const { return request_; }

std::optional<Result<std::vector<std::uint8_t>>> TwoPassDownload::answer(GetReply reply) {
  const std::string file = "Die Datei \"" + fileName_ + "\"";
  // A failure in either pass ends the download at once, with the transport's error added after a
  // blank line.
  if (!reply.ok) {
    std::string message = file + " konnte nicht vom Server geladen werden.";
    if (!reply.error.empty()) message += "\r\r" + reply.error;
    return Result<std::vector<std::uint8_t>>(Refused(message));
  }
  if (reply.bytes.size() < kMinDownloadBytes)
    return Result<std::vector<std::uint8_t>>(Refused(file + " auf dem Server ist mit " +
                                                     std::to_string(reply.bytes.size()) +
                                                     " Bytes zu kurz, um gültig zu sein."));
  // A good first reply is dropped, and nullopt tells the caller to send the same request again;
  // only the bytes of the second pass are returned.
  if (pass_ == 1) {
    pass_ = 2;
    return std::nullopt;
  }
  return Result<std::vector<std::uint8_t>>(std::move(reply.bytes));
}

UpdateCheck::UpdateCheck(CheckInputs inputs, CheckOptions options)
    : in_(std::move(inputs)), options_(options), draws_(in_.draws) {
  result_.options = options;
  result_.version.installed = in_.programVersion;
  result_.today = in_.today;
  // Sources are used only when the list is not empty and draws or quotas are asked for; a
  // version-only check goes to the server alone.
  result_.fromSources = !in_.server.sources.empty() && (options.draws || options.quotas);
}

Step UpdateCheck::next() const {
  switch (stage_) {
    case Stage::Connection:
      // The test aims at whatever is fetched first: the first source, or else the web root.
      return ConnectionTest{result_.fromSources ? in_.server.sources.front() : in_.server.server};
    case Stage::SourceDownload: {
      GetRequest request;
      request.url = in_.server.sources[source_];
      request.maxBytes = kMaxResultsFileBytes;
      request.totalTimeout = dataTimeout();
      return request;
    }
    case Stage::DrawsSize:
      return FtpSizeQuery{FtpSizeUrl(in_.server, kDrawsFileName), in_.server.ftpUser, in_.server.ftpPassword};
    case Stage::DrawsDownload:
    case Stage::QuotasDownload:
    // These three stages share download_, which the start method of each stage has just set up.
    case Stage::VersionDownload: return download_.request();
    case Stage::Done: break;
  }
  return Finished{};
}

void UpdateCheck::answerConnection(bool online) {
  if (stage_ != Stage::Connection) return;
  result_.online = online;
  if (online) {
    startData();
    return;
  }
  // The no-connection message is only for a check the user started; each part that was asked for
  // gets its own NoConnection mark, and the version is shown as not checked.
  if (options_.userInitiated) result_.messages.push_back(kNoConnectionMessage);
  if (options_.draws) result_.draws.status = StepStatus::NoConnection;
  if (options_.quotas) result_.quotas.status = StepStatus::NoConnection;
  if (options_.version) result_.version.showNotChecked = true;
  stage_ = Stage::Done;
}

std::chrono::milliseconds UpdateCheck::dataTimeout() const {
  return std::chrono::seconds(in_.server.dataTimeoutSeconds);
}

void UpdateCheck::startData() {
  if (!result_.fromSources) return startDraws();
  startSource(0);
}

void UpdateCheck::startSource(std::size_t index) {
  // After the last source the check goes straight to the version: sources replace the server's
  // draws and quotas files.
  if (index >= in_.server.sources.size()) return startVersion();
  source_ = index;
  stage_ = Stage::SourceDownload;
}

void UpdateCheck::answerSource(GetReply reply) {
  const std::string& url = in_.server.sources[source_];
  SourceOutcome out;
  out.url = url;
  // A stop records the source with only its address and ends the whole check, with the stop noted
  // on the draws.
  if (reply.stopped) {
    result_.sources.push_back(std::move(out));
    return endStopped(&result_.draws.message, &result_.draws.status);
  }
  const std::string named = "Die Quelle " + url;
  if (!reply.ok) {
    out.message = named + " ist nicht erreichbar." + (reply.error.empty() ? "" : "\r" + reply.error);
  } else if (auto files = ReadResultsFiles(SourceFileName(url), reply.bytes); !files) {
    out.message = named + " liefert keine brauchbare Datei: " + files.error().message +
                  "\rBitte prüfen Sie die Adresse in den Programmeinstellungen.";
  } else if (const std::string future = FutureDrawText(*files, in_.today + 1); !future.empty()) {
    out.message = named + " liefert " + future + ", die noch gar nicht stattgefunden hat. Ich übernehme nichts von ihr.";
  } else {
    out.ok = true;
    out.files = std::move(*files);
  }
  result_.sources.push_back(std::move(out));
  // Every source is fetched in turn, whether or not an earlier one failed or succeeded.
  startSource(source_ + 1);
}

void UpdateCheck::startDraws() {
  if (!options_.draws) return startQuotas();
  // Checked before anything is fetched: a draw typed in but not yet saved blocks the update.
  if (!draws_.empty() && !IsCompleteDraw(draws_.back())) {
    result_.draws.status = StepStatus::Failed;
    result_.draws.message = kUnsavedDrawMessage;
    return startQuotas();
  }
  stage_ = Stage::DrawsSize;
}

void UpdateCheck::answerFtpSize(std::optional<std::int64_t> size) {
  if (stage_ != Stage::DrawsSize) return;
  // The server's size is compared with the local file before anything is downloaded; a failed
  // query enters as -1.
  if (!DrawsDownloadNeeded(ServerFileSize(true, size), in_.localDrawsFileSize)) {
    result_.draws.status = StepStatus::NothingNewer;
    return startQuotas();
  }
  stage_ = Stage::DrawsDownload;
  // secureOnly stays false for data files, unlike the installer download.
  download_ = TwoPassDownload(ResourceUrl(in_.server, kServerDrawsPath), kDrawsFileName, kMaxDrawsDownloadBytes, false,
                              dataTimeout());
}

void UpdateCheck::startQuotas() {
  if (!options_.quotas) return startVersion();
  stage_ = Stage::QuotasDownload;
  download_ = TwoPassDownload(ResourceUrl(in_.server, kServerQuotasPath), kQuotasFileName, kMaxQuotasDownloadBytes,
                              false, dataTimeout());
}

void UpdateCheck::startVersion() {
  if (!options_.version) {
    result_.version.showNotChecked = true;
    stage_ = Stage::Done;
    return;
  }
  stage_ = Stage::VersionDownload;
  download_ = TwoPassDownload(ResourceUrl(in_.server, kServerVersionPath), kVersionFileName, kMaxVersionFileBytes,
                              false, dataTimeout());
}

void UpdateCheck::endStopped(std::string* message, StepStatus* status) {
  result_.stopped = true;
  *message = kStoppedMessage;
  if (status) *status = StepStatus::Failed;
  stage_ = Stage::Done;
}

void UpdateCheck::answerGet(GetReply reply) {
  if (stage_ == Stage::SourceDownload) return answerSource(std::move(reply));
  // Answers in the connection, size or done stage are ignored.
  if (stage_ != Stage::DrawsDownload && stage_ != Stage::QuotasDownload && stage_ != Stage::VersionDownload) return;
  const bool stopped = reply.stopped;
  if (stage_ == Stage::DrawsDownload) {
    // The stop is checked before download_.answer, so a stop in either pass ends the check at
    // once.
    if (stopped) return endStopped(&result_.draws.message, &result_.draws.status);
    auto done = download_.answer(std::move(reply));
    // nullopt means the first pass; the stage stays, so next() asks for the same request again.
    if (!done) return;
    DrawsOutcome& out = result_.draws;
    // Failed is the default; only newly appended draws turn it into Updated, so a download without
    // newer draws also counts as failed, with its own message.
    out.status = StepStatus::Failed;
    if (!*done) {
      out.message = done->error().message;
    } else {
      out.downloaded = true;
      out.file = **done;
      auto update = UpdateDraws(draws_, **done, in_.today);
      if (!update) {
        out.message = update.error().message;
      } else {
        out.notice = update->notice;
        out.appended = std::move(update->appended);
        if (out.appended.empty()) {
          out.message = "Auf dem Server gibt es keine neueren Gewinnzahlen als bei Ihnen.";
        } else {
          out.status = StepStatus::Updated;
          // The new draws join draws_ so that UpdateQuotas below sees them.
          draws_.insert(draws_.end(), out.appended.begin(), out.appended.end());
        }
      }
    }
    return startQuotas();
  }
  if (stage_ == Stage::QuotasDownload) {
    if (stopped) return endStopped(&result_.quotas.message, &result_.quotas.status);
    auto done = download_.answer(std::move(reply));
    if (!done) return;
    QuotasOutcome& out = result_.quotas;
    out.status = StepStatus::Failed;
    if (!*done) {
      out.message = done->error().message;
    } else if (auto update = UpdateQuotas(draws_, in_.quotas, **done); !update) {
      out.message = update.error().message;
    } else {
      out.status = StepStatus::Updated;
      out.merged = std::move(update->merged);
      out.changed = update->changed;
      out.file = std::move(**done);
    }
    return startVersion();
  }
  // Version.
  VersionOutcome& out = result_.version;
  if (stopped) return endStopped(&out.message, nullptr);
  auto done = download_.answer(std::move(reply));
  if (!done) return;
  // Done is set before the result is read, so the check also ends when the version file is bad.
  stage_ = Stage::Done;
  // A failed download passes its error on as if the version file could not be read.
  Result<VersionRecord> record = *done ? ReadVersionInfo(**done) : Result<VersionRecord>(done->error());
  if (!record) {
    out.message = record.error().message;
    if (options_.userInitiated) result_.messages.push_back(kCheckFailedMessage);
    return;
  }
  out.checked = true;
  out.online = record->version;
  // The download is offered only when the online version is newer than the installed one.
  out.showDownload = IsNewerVersion(out.installed, out.online);
}

CheckResult RunCheck(CheckInputs inputs, CheckOptions options, Transport& transport, const ProgressFn& progress,
                     const std::atomic<bool>* stop) {
  UpdateCheck check(std::move(inputs), options);
  RunJob(check, transport, progress, stop);
  return check.result();
}

Result<std::vector<std::uint8_t>> DownloadResource(Transport& transport, const std::string& url,
                                                   std::string_view fileName, std::size_t maxBytes,
                                                   bool secureOnly) {
  TwoPassDownload download(url, std::string(fileName), maxBytes, secureOnly);
  // A failed pass returns at once and a good first pass loops once more, so at most two requests
  // are made, without progress or stop.
  for (;;) {
    GetReply reply = transport.get(download.request(), {}, nullptr);
    if (auto done = download.answer(std::move(reply))) return std::move(*done);
  }
}

Result<void> DownloadFile(Transport& transport, const std::string& url, const std::string& target,
                          std::size_t maxBytes, bool secureOnly) {
  auto bytes = DownloadResource(transport, url, FileNameOf(target), maxBytes, secureOnly);
  if (!bytes) return bytes.error();
  // The target is written only after both passes succeeded.
  return WriteFileAtomically(target, *bytes);
}

std::string NewsUrl(const ServerSettings& s) { return ResourceUrl(s, kServerNewsPath); }

std::string SourceFileName(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') path.pop_back();
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() || name.find(':') != std::string::npos ? url : name;
}

std::vector<std::string> CheckMessages(const CheckResult& result) {
  // A check stopped by the user needs no message; one without connection has its own.
  if (result.stopped || !result.online) return result.online ? std::vector<std::string>{} : result.messages;
  std::vector<std::string> out;
  std::string details;
  // Joins every non-empty text with a blank line between them, so all details go into one box.
  auto add = [&](const std::string& text) {
    if (text.empty()) return;
    if (!details.empty()) details += "\r\r";
    details += text;
  };
  if (IsFailure(result.draws.status)) add(result.draws.message);
  add(result.draws.notice);
  // Draws and amounts from the same sources fail with the same message.
  if (IsFailure(result.quotas.status) && result.quotas.message != result.draws.message)
    add(result.quotas.message);
  add(result.sourceNotice);
  // The details box comes first, then the general messages in their order.
  if (!details.empty()) out.push_back(details);
  for (const std::string& message : result.messages) {
    // The general failure message gets the version file's own error on the next line.
    if (message == kCheckFailedMessage && !result.version.message.empty())
      out.push_back(message + "\r" + result.version.message);
    else
      out.push_back(message);
  }
  return out;
}

std::string StatusDetail(const CheckResult& result, const std::string& message) {
  // The source notice follows after a blank line, or stands alone when the message is empty.
  if (result.sourceNotice.empty()) return message;
  return message + (message.empty() ? "" : "\r\r") + result.sourceNotice;
}

}  // namespace kw::update
