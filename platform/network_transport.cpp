/*
 * Runs the update's HTTP(S) downloads on Qt Network and drives update jobs, either blocking in a
 * local event loop or step by step from the program's event loop. StartGet builds one GET and arms
 * a stall timer, restarted on every header or data arrival, plus an optional whole-request timer.
 * It moves the body into a shared GetOperation as it arrives, and its finished handler turns the
 * flags left by timers, size checks, redirect check and stop into one GetReply with a German
 * message. BlockingTransport waits for that reply in a QEventLoop. AsyncJobRunner::Impl asks the
 * job for each step and answers it, and callbacks hold only weak pointers so late answers to a
 * gone runner are dropped.
 */
#include "platform/network_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <thread>

#include "core/german_format.h"
#include "core/program.h"
#include "update/server_config.h"
#include "update/update_check.h"

namespace kw::platform {

namespace {

// A function-local static, so the hook exists on first use; while it is empty, IsOnline asks the
// system.
std::function<bool(const std::string&)>& OnlineHook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

// "1 Sekunde", "1,5 Sekunden", "30 Sekunden".
std::string SecondsText(std::chrono::milliseconds ms) {
  const auto count = ms.count();
  // Whole seconds stay integers: 1000 gives the singular and 30000 gives "30 Sekunden"; 1500 is
  // not whole, so it goes through FormatGrouped with one decimal.
  if (count == 1000) return "1 Sekunde";
  if (count % 1000 == 0) return std::to_string(count / 1000) + " Sekunden";
  return FormatGrouped(static_cast<double>(count) / 1000.0, 1) + " Sekunden";
}

// Qt keeps at most this much of a body unread; the rest waits in the system's socket buffer, so
// that a fast server cannot fill the memory before the size check sees the data.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// The server's HTTP status in words; the number stays for whoever runs the server.
std::string HttpStatusText(int status) {
  // Every mapped message ends with this suffix, so 404 reads "Die Datei gibt es auf dem Server
  // nicht (Fehler 404).".
  const std::string code = " (Fehler " + std::to_string(status) + ").";
  switch (status) {
    case 401:
    case 407: return "Der Server verlangt eine Anmeldung" + code;
    case 403: return "Der Server verweigert den Zugriff auf die Datei" + code;
    case 404:
    case 410: return "Die Datei gibt es auf dem Server nicht" + code;
    case 429: return "Der Server ist gerade überlastet. Bitte versuchen Sie es später noch einmal" + code;
    case 502:
    case 504: return "Ein Server auf dem Weg hat keine Antwort bekommen" + code;
    case 503: return "Der Server ist gerade nicht verfügbar. Bitte versuchen Sie es später noch einmal" + code;
    default: break;
  }
  // Unlisted codes fall back by class: 500 and above is a server fault, 400 to 499 a refusal;
  // anything lower carries its number in its own wording instead of the suffix.
  if (status >= 500) return "Auf dem Server ist ein Fehler aufgetreten" + code;
  if (status >= 400) return "Der Server lehnt die Anfrage ab" + code;
  return "Der Server hat unerwartet geantwortet (Status " + std::to_string(status) + ").";
}

// Qt's transport errors come first and map to fixed texts; only when the error is none of those
// and the HTTP status is at least 400 does the status text apply. A missing status attribute reads
// as 0 and gets the generic text.
std::string ErrorText(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError: return "Der Server hat die Verbindung abgelehnt.";
    case QNetworkReply::RemoteHostClosedError: return "Der Server hat die Verbindung vorzeitig beendet.";
    case QNetworkReply::HostNotFoundError:
      return "Der Server \"" + reply->url().host().toStdString() + "\" wurde nicht gefunden.";
    case QNetworkReply::TimeoutError: return "Der Server antwortet nicht.";
    case QNetworkReply::OperationCanceledError: return "Die Verbindung wurde abgebrochen.";
    case QNetworkReply::SslHandshakeFailedError: return "Die verschlüsselte Verbindung zum Server ist gescheitert.";
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return "Die Verbindung zum Netzwerk ist unterbrochen.";
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
      return "Der Proxy-Server ist nicht erreichbar. Bitte prüfen Sie die Proxy-Einstellungen des Systems.";
    case QNetworkReply::ProxyNotFoundError:
      return "Der Proxy-Server wurde nicht gefunden. Bitte prüfen Sie die Proxy-Einstellungen des Systems.";
    case QNetworkReply::ProxyAuthenticationRequiredError: return "Der Proxy-Server verlangt eine Anmeldung.";
    // Only http and https are ever asked for: an unknown scheme comes from a redirect.
    case QNetworkReply::ProtocolUnknownError: return "Der Server leitet auf eine nicht unterstützte Adresse um.";
    case QNetworkReply::InsecureRedirectError: return "Der Server leitet auf eine unverschlüsselte Adresse um.";
    case QNetworkReply::TooManyRedirectsError: return "Der Server leitet zu oft auf andere Adressen um.";
    case QNetworkReply::ProtocolFailure: return "Die Antwort des Servers ist ungültig.";
    default: break;
  }
  if (status >= 400) return HttpStatusText(status);
  return "Die Verbindung zum Server ist gescheitert.";
}

// What the overall time limit message calls the download: the file's name, else the address.
std::string DownloadName(const QUrl& url) {
  const QString file = url.fileName();
  // For an address ending in "/" the file name is empty, so the whole address is shown, with user
  // name and password removed.
  return (file.isEmpty() ? url.toDisplayString(QUrl::RemoveUserInfo) : file).toStdString();
}

// One GET in flight. `done` is called once, from the event loop.
struct GetOperation {
  // QPointer turns null once Qt deletes the reply, so stop() and ~Impl never call into a deleted
  // reply.
  QPointer<QNetworkReply> reply;
  QByteArray data;
  // Set when the answer is delivered; stop() checks it so a finished request is not aborted again.
  bool finished = false;
  bool stopped = false;
  bool timedOut = false;  // nothing arrived for the stall time
  bool overTime = false;  // the whole request took longer than its limit
  bool tooLarge = false;
  std::string unsafeRedirect;

  // Moves what Qt holds into data; false when the body would pass maxBytes (0: no limit).
  bool take(std::size_t maxBytes) {
    // The chunk is checked before it is appended, so data never passes maxBytes: with maxBytes
    // 100, 90 bytes held and a 20-byte chunk, 110 > 100 gives false and data stays at 90.
    const QByteArray chunk = reply->readAll();
    if (maxBytes > 0 && static_cast<std::size_t>(data.size()) + static_cast<std::size_t>(chunk.size()) > maxBytes)
      return false;
    data += chunk;
    return true;
  }

  void stop() {
    // stopped is set before abort, so the finished handler reports a stop rather than Qt's cancel
    // error.
    if (finished || !reply) return;
    stopped = true;
    reply->abort();
  }
};

std::shared_ptr<GetOperation> StartGet(QNetworkAccessManager& nam, const update::GetRequest& request,
                                       std::chrono::milliseconds stallTimeout, const update::ProgressFn& progress,
                                       std::function<void(update::GetReply)> done) {
  // Shared because the timer, signal lambdas and the caller all hold it, and any of them may
  // outlast the others.
  auto op = std::make_shared<GetOperation>();
  const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // An address that is not valid, has no host, is not http or https, or fails IsSafeInstallerUrl
  // for a secureOnly request never reaches the network.
  if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
      (request.secureOnly && !update::IsSafeInstallerUrl(request.url))) {
    // Delivered through a zero-delay timer so the caller has stored the returned op first: in
    // Impl::step, a synchronous done would reset current before StartGet's result is assigned to
    // it.
    QTimer::singleShot(0, &nam, [op, done, address = request.url] {
      op->finished = true;
      update::GetReply reply;
      reply.error = "Die Adresse \"" + address + "\" kann nicht geladen werden.";
      done(std::move(reply));
    });
    return op;
  }

  QNetworkRequest r(url);
  r.setHeader(QNetworkRequest::UserAgentHeader, QString::fromUtf8(std::string(kProgramTitle) + "/" + kProgramVersion));
  // Bypasses Qt's cache, so every request sees the server's current file.
  r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // The body as it is sent: Qt's own unpacking ends a compression bomb with an error that, with a
  // bounded read buffer, never finishes the reply. Our files are packed already.
  r.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
  // With UserVerifiedRedirectPolicy Qt waits at each redirect until redirectAllowed is emitted,
  // which the redirected handler below does only for approved targets; NoLessSafe lets Qt refuse a
  // step from https to http itself, reported as InsecureRedirectError.
  r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                 request.secureOnly ? QNetworkRequest::UserVerifiedRedirectPolicy
                                    : QNetworkRequest::NoLessSafeRedirectPolicy);
  // A sixth redirect ends the reply with TooManyRedirectsError.
  r.setMaximumRedirectsAllowed(5);
  QNetworkReply* reply = nam.get(r);
  op->reply = reply;
  // Set right after get and before control returns to the event loop, so no data can arrive before
  // the limit holds.
  reply->setReadBufferSize(kReadBufferBytes);

  // Both timers are children of the reply, so its deleteLater removes them and they cannot fire on
  // a deleted reply.
  auto* stall = new QTimer(reply);
  stall->setSingleShot(true);
  stall->setInterval(static_cast<int>(stallTimeout.count()));
  QObject::connect(stall, &QTimer::timeout, reply, [op, reply] {
    op->timedOut = true;
    reply->abort();
  });
  stall->start();

  // The stall timer alone lets a server that sends a byte now and then hold the update forever.
  const std::chrono::milliseconds totalTimeout = request.totalTimeout;
  // A total limit of 0 or less means no overall timer.
  if (totalTimeout.count() > 0) {
    auto* total = new QTimer(reply);
    total->setSingleShot(true);
    // QTimer takes an int, so longer limits are clamped to INT_MAX milliseconds.
    total->setInterval(static_cast<int>(std::min<std::int64_t>(totalTimeout.count(), INT_MAX)));
    QObject::connect(total, &QTimer::timeout, reply, [op, reply] {
      op->overTime = true;
      reply->abort();
    });
    total->start();
  }

  const std::size_t maxBytes = request.maxBytes;
  // Progress is told from every arrival: Qt's own progress signal skips arrivals close together,
  // so a server that falls silent after its first bytes would show none.
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [op, reply, stall, maxBytes, progress] {
    // Restarted on every arrival, so the stall timer measures silence, not total duration.
    stall->start();
    if (!op->take(maxBytes)) {
      // The flag is set before abort so the finished handler reports the size, not the cancel.
      op->tooLarge = true;
      reply->abort();
      return;
    }
    if (progress) {
      bool known = false;
      const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
      // Without a readable Content-Length the total is passed as -1, so the callback only gets the
      // bytes so far.
      progress(op->data.size(), known ? total : -1);
    }
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [op, reply, stall, maxBytes] {
    stall->start();
    // A body announced larger than the limit is refused before it comes.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // Only a 2xx length counts, since an error page's size does not matter: with maxBytes 1000000,
    // a 200 announcing 5000000 bytes is aborted before any body arrives.
    if (maxBytes > 0 && status >= 200 && status <= 299 && known && announced > 0 &&
        static_cast<std::uint64_t>(announced) > maxBytes) {
      op->tooLarge = true;
      reply->abort();
    }
  });
  // Only connected for secureOnly; under NoLessSafeRedirectPolicy Qt follows redirects without
  // asking.
  if (request.secureOnly)
    QObject::connect(reply, &QNetworkReply::redirected, reply, [op, reply](const QUrl& target) {
      const std::string address = target.toString().toStdString();
      if (update::IsSafeInstallerUrl(address)) {
        emit reply->redirectAllowed();
      } else {
        // The target is kept so the message can name it.
        op->unsafeRedirect = address;
        reply->abort();
      }
    });
  QObject::connect(reply, &QNetworkReply::finished, reply, [op, reply, done, stallTimeout, totalTimeout, maxBytes] {
    op->finished = true;
    update::GetReply out;
    // An open reply may still hold its last bytes in Qt's buffer; they are taken under the same
    // limit.
    if (reply->isOpen() && !op->take(maxBytes)) op->tooLarge = true;
    // Own reasons are checked first, in this order, because each of them ended in an abort that Qt
    // reports as OperationCanceledError, which would otherwise yield the plain cancel text.
    if (op->stopped) {
      out.stopped = true;
      out.error = update::kStoppedMessage;
    } else if (op->overTime) {
      out.timedOut = true;
      out.error = "Der Download von \"" + DownloadName(reply->request().url()) + "\" hat länger als " +
                  SecondsText(totalTimeout) + " gedauert und wurde abgebrochen.";
    } else if (op->timedOut) {
      out.timedOut = true;
      out.error = "Der Server hat " + SecondsText(stallTimeout) +
                  " lang keine Daten geschickt. Ich habe den Download abgebrochen.";
    } else if (op->tooLarge) {
      out.error = "Die Datei auf dem Server ist größer als " + FormatGroupedInteger(static_cast<std::int64_t>(maxBytes)) +
                  " Bytes und damit keine Datei dieses Programms. Ich habe den Download abgebrochen.";
    } else if (!op->unsafeRedirect.empty()) {
      out.error = "Der Server leitet auf die Adresse \"" + op->unsafeRedirect +
                  "\" um. Die Installations-Datei wird nur über eine verschlüsselte Verbindung (https) geladen.";
    } else if (reply->error() != QNetworkReply::NoError) {
      out.error = ErrorText(reply);
    } else {
      const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      // A missing status counts as success; any present status outside 200 to 299 is an error,
      // even without a Qt error.
      if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        out.error = HttpStatusText(status.toInt());
      } else {
        out.ok = true;
        out.bytes.assign(op->data.begin(), op->data.end());
      }
    }
    // The buffer is freed now, since the op can be held longer than the reply by the caller.
    op->data.clear();
    // deleteLater, because this runs inside the reply's own signal.
    reply->deleteLater();
    // done comes last, after every read of the reply, because it may quit the loop or start the
    // next request.
    done(std::move(out));
  });
  return op;
}

class BlockingTransport : public update::Transport {
 public:
  // app_ holds an application object when EnsureQtApplication had to create one, and the manager
  // is created after it.
  explicit BlockingTransport(const TransportOptions& options) : options_(options), app_(EnsureQtApplication()) {
    nam_ = std::make_unique<QNetworkAccessManager>();
  }
  // The manager is released before app_.
  ~BlockingTransport() override { nam_.reset(); }

  bool isOnline(const std::string& url) override { return IsOnline(url); }

  update::GetReply get(const update::GetRequest& request, const update::ProgressFn& progress,
                       const std::atomic<bool>* stop) override {
    update::GetReply out;
    bool finished = false;
    QEventLoop loop;
    // The callback captures locals by reference; get returns only after it has run and set
    // finished.
    auto op = StartGet(*nam_, request, options_.stallTimeout, progress, [&](update::GetReply reply) {
      out = std::move(reply);
      finished = true;
      loop.quit();
    });
    QTimer poll;
    if (stop) {
      QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop->load()) op->stop();
      });
      // The stop flag is polled every 50 ms from inside the loop; op->stop aborts the reply, which
      // then comes back as stopped.
      poll.start(50);
    }
    while (!finished) loop.exec();
    return out;
  }

  std::optional<std::int64_t> ftpSize(const update::FtpSizeQuery& query) override {
    return QueryFtpSize(query, options_);
  }

 private:
  TransportOptions options_;
  std::shared_ptr<void> app_;
  std::unique_ptr<QNetworkAccessManager> nam_;
};

}  // namespace

std::shared_ptr<void> EnsureQtApplication() {
  // When an application object exists the handle is empty and owns nothing.
  if (QCoreApplication::instance()) return {};
  // Static because QCoreApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "kugelwerk";
  static char* argv[] = {name, nullptr};
  return std::make_shared<QCoreApplication>(argc, argv);
}

void SetOnlineHook(std::function<bool(const std::string& url)> hook) { OnlineHook() = std::move(hook); }

bool IsOnline(const std::string& url) {
  if (OnlineHook()) return OnlineHook()(url);
  // A server on this machine needs no connection to the outside.
  if (update::IsLoopbackUrl(url)) return true;
  // The reachability backend is loaded on the first call; when loading fails, instance() stays
  // null.
  if (!QNetworkInformation::instance())
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  const QNetworkInformation* info = QNetworkInformation::instance();
  // Many systems have no backend: then the request itself has to show whether it gets through.
  return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

std::unique_ptr<update::Transport> MakeBlockingTransport(const TransportOptions& options) {
  return std::make_unique<BlockingTransport>(options);
}

// Callbacks capture a weak pointer and lock it before acting, so once the runner releases Impl
// every pending answer is ignored.
struct AsyncJobRunner::Impl : std::enable_shared_from_this<Impl> {
  TransportOptions options;
  // Parent of the zero-delay step timers; destroying it with Impl cancels steps not yet run.
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  std::unique_ptr<QNetworkAccessManager> nam;
  update::Job* job = nullptr;
  update::ProgressFn progress;
  std::function<void()> onDone;
  std::shared_ptr<GetOperation> current;
  bool stopRequested = false;

  // A running request is aborted; its done callback then finds the weak pointer expired, so the
  // job gets no answer and onDone is not called.
  ~Impl() {
    if (current && current->reply) {
      current->finished = true;
      current->reply->abort();
    }
  }

  // The next step starts from the event loop, never inside the previous answer.
  void scheduleStep() {
    std::weak_ptr<Impl> weak = weak_from_this();
    QTimer::singleShot(0, context.get(), [weak] {
      if (auto self = weak.lock()) self->step();
    });
  }

  void step() {
    // No job means the job ended or was never started, and a stray scheduled step does nothing.
    if (!job) return;
    const update::Step s = job->next();
    std::weak_ptr<Impl> weak = weak_from_this();
    if (const auto* test = std::get_if<update::ConnectionTest>(&s)) {
      // The connection test is answered at once, then the next step is queued.
      job->answerConnection(IsOnline(test->url));
      scheduleStep();
    } else if (const auto* get = std::get_if<update::GetRequest>(&s)) {
      // A stop asked for before the GET starts is answered as stopped without touching the
      // network; the job decides what follows.
      if (stopRequested) {
        update::GetReply reply;
        reply.stopped = true;
        reply.error = update::kStoppedMessage;
        job->answerGet(std::move(reply));
        scheduleStep();
        return;
      }
      // current keeps the op so stop() can abort it; it is reset when the answer comes.
      current = StartGet(*nam, *get, options.stallTimeout, progress, [weak](update::GetReply reply) {
        auto self = weak.lock();
        if (!self || !self->job) return;
        self->current.reset();
        self->job->answerGet(std::move(reply));
        self->scheduleStep();
      });
    } else if (const auto* ftp = std::get_if<update::FtpSizeQuery>(&s)) {
      // libcurl blocks: the query runs on its own thread and its answer comes back as an event.
      std::thread([weak, query = *ftp, opts = options] {
        const auto size = QueryFtpSize(query, opts);
        if (QCoreApplication* app = QCoreApplication::instance())
          QMetaObject::invokeMethod(
              app,
              [weak, size] {
                auto self = weak.lock();
                if (!self || !self->job) return;
                self->job->answerFtpSize(size);
                self->scheduleStep();
              },
              Qt::QueuedConnection);
      }).detach();
    } else {
      // Any other step ends the job. Job, onDone and progress are cleared before onDone runs, so
      // onDone can start a new job without start refusing it.
      job = nullptr;
      auto done = std::move(onDone);
      onDone = nullptr;
      progress = nullptr;
      if (done) done();
    }
  }
};

AsyncJobRunner::AsyncJobRunner(const TransportOptions& options) : impl_(std::make_shared<Impl>()) {
  impl_->options = options;
}

AsyncJobRunner::~AsyncJobRunner() = default;

bool AsyncJobRunner::start(update::Job& job, update::ProgressFn progress, std::function<void()> onDone) {
  // One job at a time.
  if (impl_->job) return false;
  // The network manager is created on the first start and reused by later jobs.
  if (!impl_->nam) impl_->nam = std::make_unique<QNetworkAccessManager>();
  impl_->job = &job;
  impl_->progress = std::move(progress);
  impl_->onDone = std::move(onDone);
  impl_->stopRequested = false;
  // The first step runs from the event loop, so start returns before job->next is called.
  impl_->scheduleStep();
  return true;
}

void AsyncJobRunner::stop() {
  if (!impl_->job) return;
  // stopRequested covers GETs not yet started, current->stop the running one; an FTP query already
  // under way runs to its end.
  impl_->stopRequested = true;
  if (impl_->current) impl_->current->stop();
}

bool AsyncJobRunner::running() const { return impl_->job != nullptr; }

// Runs the event loop in slices of 20 ms and checks done between them, so the wait can run up to
// one slice past the limit; a limit of 1000 ms allows about 50 slices.
bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= limit.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace kw::platform
