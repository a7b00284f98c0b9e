#pragma once
// Long work off the window's thread: the work runs on a thread of its own, reports how far it
// got and looks for a stop request; the window sees the progress and the end on its own thread.
// One helper for every long run, so that no window pumps the event loop itself.
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;
class QTimer;

namespace kw::ui {

// What the work gets: where to report and whether to stop. Used from the worker thread.
class JobControl {
 public:
  void progress(std::int64_t done) { done_.store(done, std::memory_order_relaxed); }
  bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }

 private:
  friend class BackgroundJob;
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> stop_{false};
};

class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundJob(QObject* parent = nullptr);
  // A running job is stopped and waited for; its onDone is not called.
  ~BackgroundJob() override;

  // Runs `work` on a new thread named `name`. While it runs, `onProgress` gets the last reported
  // count every 50 ms; once it has ended (also after a stop), `onDone` runs. Both on this
  // object's thread. Refused (false) while another job runs.
  bool start(const QString& name, std::function<void(JobControl&)> work,
             std::function<void(std::int64_t done)> onProgress, std::function<void()> onDone);
  // Asks the work to stop; it ends at its next look at stopRequested().
  void stop();
  bool running() const { return thread_ != nullptr; }
  // Stops and waits for a running job without calling its onDone (a closing window).
  void abandon();
  // Tests: lets the event loop run until the job's onDone has run; false after `ms`.
  bool waitForDone(int ms = 60000);

 signals:
  // After onDone has run.
  void ended();

 private:
  void finish();
  QThread* thread_ = nullptr;
  QTimer* timer_ = nullptr;
  std::shared_ptr<JobControl> control_;
  std::function<void(std::int64_t)> onProgress_;
  std::function<void()> onDone_;
};

}  // namespace kw::ui
