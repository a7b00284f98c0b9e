/*
 * Runs one job at a time on its own thread and hands its progress and its end back to this
 * object's thread. start makes a fresh JobControl shared with the worker, polls its count every 50
 * ms and connects the thread's end to finish. finish joins the thread, reports the last count,
 * then calls onDone and emits ended. abandon does the same teardown but disconnects first, so
 * onDone never runs.
 */
#include "ui/common/background_job.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace kw::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (control_ && onProgress_) onProgress_(control_->done_.load(std::memory_order_relaxed));
  });
}

BackgroundJob::~BackgroundJob() { abandon(); }

bool BackgroundJob::start(const QString& name, std::function<void(JobControl&)> work,
                          std::function<void(std::int64_t)> onProgress, std::function<void()> onDone) {
  if (thread_) return false;
  control_ = std::make_shared<JobControl>();
  onProgress_ = std::move(onProgress);
  onDone_ = std::move(onDone);
  // The worker lambda holds its own reference to the control.
  thread_ = QThread::create([control = control_, work = std::move(work)] { work(*control); });
  thread_->setObjectName(name);
  connect(thread_, &QThread::finished, this, &BackgroundJob::finish);
  timer_->start();
  thread_->start();
  return true;
}

void BackgroundJob::stop() {
  if (control_) control_->stop_.store(true, std::memory_order_relaxed);
}

void BackgroundJob::finish() {
  if (!thread_) return;
  timer_->stop();
  // finished is emitted from the worker thread just before it really ends, so the thread is waited
  // for before it is deleted.
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  if (onProgress_) onProgress_(control_->done_.load(std::memory_order_relaxed));
  control_.reset();
  onProgress_ = nullptr;
  // onDone may start the next job.
  const std::function<void()> done = std::move(onDone_);
  onDone_ = nullptr;
  if (done) done();
  emit ended();
}

void BackgroundJob::abandon() {
  if (!thread_) return;
  stop();
  timer_->stop();
  // Disconnecting first keeps a queued finished from reaching finish and running onDone.
  disconnect(thread_, nullptr, this, nullptr);
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  control_.reset();
  onProgress_ = nullptr;
  onDone_ = nullptr;
}

bool BackgroundJob::waitForDone(int ms) {
  if (!thread_) return true;
  QEventLoop loop;
  connect(this, &BackgroundJob::ended, &loop, &QEventLoop::quit);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  // True only once finish has cleared thread_; a timeout leaves it set.
  return !thread_;
}

}  // namespace kw::ui
