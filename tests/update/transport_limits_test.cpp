// The HTTP transport against servers that do not stop: the whole download has a time limit,
// the size limit holds before the data is in memory, a refused redirect is said in words. Each
// case runs through the blocking transport (command-line tool) and the job runner (windows).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "local_servers.h"
#include "platform/network_transport.h"
#include "support/temp_dir.h"

namespace kw::platform {
namespace {

using namespace std::chrono_literals;
using update::GetReply;
using update::GetRequest;

// Tests that would otherwise hang on a transport without an overall limit end here as stopped.
constexpr auto kWatchdog = 6s;

std::string TooLargeMessage(const char* bytes) {
  return std::string("Die Datei auf dem Server ist größer als ") + bytes +
         " Bytes und damit keine Datei dieses Programms. Ich habe den Download abgebrochen.";
}

// A job of one GET, for the job runner.
struct OneGet : update::Job {
  explicit OneGet(GetRequest r) : request(std::move(r)) {}
  update::Step next() const override {
    if (reply) return update::Finished{};
    return request;
  }
  void answerConnection(bool) override {}
  void answerGet(GetReply r) override { reply = std::move(r); }
  void answerFtpSize(std::optional<std::int64_t>) override {}
  GetRequest request;
  std::optional<GetReply> reply;
};

// Sets the stop flag after kWatchdog unless the test is done first.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_for(lock, kWatchdog, [this] { return done_; })) stop.store(true);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  std::atomic<bool> stop{false};

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

GetReply GetBlocking(const GetRequest& request, const TransportOptions& options) {
  auto transport = MakeBlockingTransport(options);
  Watchdog watchdog;
  return transport->get(request, {}, &watchdog.stop);
}

GetReply GetThroughJobRunner(const GetRequest& request, const TransportOptions& options) {
  const auto app = EnsureQtApplication();
  OneGet job(request);
  AsyncJobRunner runner(options);
  bool done = false;
  EXPECT_TRUE(runner.start(job, {}, [&] { done = true; }));
  if (!ProcessEventsUntil([&] { return done; }, kWatchdog)) {
    runner.stop();
    ProcessEventsUntil([&] { return done; }, 5s);
  }
  return job.reply.value_or(GetReply{});
}

enum class Runner { Blocking, JobRunner };

struct Case {
  const char* name;
  std::function<kwtest::LocalServer()> server;
  std::size_t maxBytes;
  std::chrono::milliseconds totalLimit;
  std::string error;  // empty: the download succeeds with `bytes` bytes of "0123456789"...
  bool timedOut = false;
  std::size_t bytes = 0;
  bool gzip = false;  // succeeds with the packed body as sent instead
};

const Case kCases[] = {
    {"DripPastTheOverallLimit", kwtest::LocalServer::Drip, 1u << 20, 2s,
     "Der Download von \"GZahlen.emz\" hat länger als 2 Sekunden gedauert und wurde abgebrochen.", true},
    {"EndlessBodyPastTheSizeLimit", kwtest::LocalServer::Endless, 1u << 20, 20s, TooLargeMessage("1.048.576")},
    // Only the header says it: refused before any waiting for the body.
    {"AnnouncedSizeAboveTheLimit", [] { return kwtest::LocalServer::Sized(std::int64_t{1} << 40, 10); }, 1u << 20,
     20s, TooLargeMessage("1.048.576")},
    {"AnnouncedSizeOneAboveTheLimit", [] { return kwtest::LocalServer::Sized(4097, 10); }, 4096, 20s,
     TooLargeMessage("4.096")},
    // Many fills of the read buffer, and exactly the limit: all of it arrives.
    {"BodyOfExactlyTheLimit", [] { return kwtest::LocalServer::Sized(3'000'017, 3'000'017); }, 3'000'017, 20s, "",
     false, 3'000'017},
    {"RedirectToGopher", [] { return kwtest::LocalServer::Redirect("gopher://127.0.0.1/1/GZahlen.emz"); }, 1u << 20,
     20s, "Der Server leitet auf eine nicht unterstützte Adresse um."},
    {"RedirectToALocalFile", [] { return kwtest::LocalServer::Redirect("file:///etc/passwd"); }, 1u << 20, 20s,
     "Der Server leitet auf eine nicht unterstützte Adresse um."},
    // 64 MiB of zeros in 64 KiB: Qt would unpack it and end in an error that never finishes.
    {"CompressionBombArrivesAsSent", [] { return kwtest::LocalServer::Gzip(std::int64_t{64} << 20); }, 1u << 20,
     20s, "", false, 0, true},
    // The server's refusals in words, with the status for whoever runs the server.
    {"ServiceUnavailable", [] { return kwtest::LocalServer::Status(503); }, 1u << 20, 20s,
     "Der Server ist gerade nicht verfügbar. Bitte versuchen Sie es später noch einmal (Fehler 503)."},
    {"InternalServerError", [] { return kwtest::LocalServer::Status(500); }, 1u << 20, 20s,
     "Auf dem Server ist ein Fehler aufgetreten (Fehler 500)."},
    {"LoginRequired", [] { return kwtest::LocalServer::Status(401); }, 1u << 20, 20s,
     "Der Server verlangt eine Anmeldung (Fehler 401)."},
    {"TooManyRequests", [] { return kwtest::LocalServer::Status(429); }, 1u << 20, 20s,
     "Der Server ist gerade überlastet. Bitte versuchen Sie es später noch einmal (Fehler 429)."},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(Runner r, std::ostream* os) { *os << (r == Runner::Blocking ? "blocking" : "job runner"); }

class TransportLimits : public ::testing::TestWithParam<std::tuple<Case, Runner>> {};

TEST_P(TransportLimits, DownloadEndsAsExpected) {
  const auto& [c, runner] = GetParam();
  const kwtest::LocalServer server = c.server();
  GetRequest request;
  request.url = server.url() + "downloads/GZahlen.emz";
  request.maxBytes = c.maxBytes;
  request.totalTimeout = c.totalLimit;
  // A short stall limit, so that a transport that waits for the announced body fails soon.
  TransportOptions options;
  options.stallTimeout = 4s;

  const auto start = std::chrono::steady_clock::now();
  const GetReply reply =
      runner == Runner::Blocking ? GetBlocking(request, options) : GetThroughJobRunner(request, options);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_LT(took, c.totalLimit + 3s);
  EXPECT_FALSE(reply.stopped) << "the watchdog had to stop it: " << reply.error;
  EXPECT_EQ(reply.timedOut, c.timedOut);
  if (c.gzip) {
    ASSERT_TRUE(reply.ok) << reply.error;
    ASSERT_GT(reply.bytes.size(), 2u);
    EXPECT_LT(reply.bytes.size(), std::size_t{1} << 20);
    EXPECT_EQ(reply.bytes[0], 0x1f);
    EXPECT_EQ(reply.bytes[1], 0x8b);
  } else if (c.error.empty()) {
    ASSERT_TRUE(reply.ok) << reply.error;
    ASSERT_EQ(reply.bytes.size(), c.bytes);
    bool pattern = true;
    for (std::size_t i = 0; i < reply.bytes.size() && pattern; ++i) pattern = reply.bytes[i] == '0' + i % 10;
    EXPECT_TRUE(pattern) << "the body arrived out of order or with gaps";
  } else {
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, c.error);
    EXPECT_TRUE(reply.bytes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransportLimits,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Runner::Blocking, Runner::JobRunner)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) == Runner::Blocking ? "_Blocking" : "_JobRunner");
                         });

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and quarantine swamp the figure: only the message is checked.
constexpr bool kMemoryIsMeasured = false;
#else
constexpr bool kMemoryIsMeasured = true;
#endif

// The download of an endless body runs in a process of its own, whose peak memory the system
// tells when it ends. The first progress report holds the event loop for half a second, as a
// busy window does: whatever Qt takes from the socket meanwhile stays in memory.
TEST(TransportMemory, EndlessBodyIsRefusedWithoutFillingTheMemory) {
  struct Limit {
    std::size_t maxBytes;
    const char* shown;
    long peakMegabytes;
  };
  const Limit limits[] = {{1u << 20, "1.048.576", 100}, {64u << 20, "67.108.864", 300}};
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.shown);
    const kwtest::LocalServer server = kwtest::LocalServer::Endless();
    kwtest::TempDir dir;
    const std::string out = dir.file("out");
    kwtest::ChildProcess probe({KW_TRANSPORT_PROBE, server.url() + "downloads/GZahlen.emz",
                                std::to_string(limit.maxBytes), "20000", "500"},
                               out);
    int status = 0;
    rusage usage{};
    ASSERT_TRUE(probe.wait(30s, &status, &usage)) << "the download did not end";
    std::ifstream in(out);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(said, TooLargeMessage(limit.shown));
    if (kMemoryIsMeasured) {
      EXPECT_LT(usage.ru_maxrss / 1024, limit.peakMegabytes) << "peak memory in MB of the download";
    }
  }
}

}  // namespace
}  // namespace kw::platform
