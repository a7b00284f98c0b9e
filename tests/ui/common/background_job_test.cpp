// The one helper for long work: progress and the end arrive on the window's thread, a stop is
// seen by the work, a closing window ends the work without its result.
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "ui/common/background_job.h"
#include "ui/ui_fixture.h"

using kw::ui::BackgroundJob;
using kw::ui::JobControl;

namespace kwtest {
namespace {

class BackgroundJobTest : public UiTest {};

TEST_F(BackgroundJobTest, ProgressAndTheEndArriveOnTheWindowsThread) {
  BackgroundJob job;
  std::int64_t lastSeen = -1;
  bool doneOnThisThread = false;
  QThread* ui = QThread::currentThread();
  ASSERT_TRUE(job.start(
      QStringLiteral("Probe"),
      [](JobControl& control) {
        for (int i = 1; i <= 20; ++i) {
          control.progress(i);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      },
      [&](std::int64_t done) { lastSeen = done; }, [&] { doneOnThisThread = QThread::currentThread() == ui; }));
  EXPECT_TRUE(job.running());
  EXPECT_FALSE(job.start(QStringLiteral("Zweite"), [](JobControl&) {}, {}, {}));  // one at a time
  ASSERT_TRUE(job.waitForDone(10000));
  EXPECT_FALSE(job.running());
  EXPECT_TRUE(doneOnThisThread);
  EXPECT_EQ(lastSeen, 20);  // the last count is shown before the end
}

TEST_F(BackgroundJobTest, AStopIsSeenAndAnAbandonedJobGivesNoResult) {
  BackgroundJob job;
  std::atomic<bool> sawStop{false};
  bool done = false;
  job.start(
      QStringLiteral("Stopp"),
      [&](JobControl& control) {
        while (!control.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = true;
      },
      {}, [&] { done = true; });
  job.stop();
  ASSERT_TRUE(job.waitForDone(10000));
  EXPECT_TRUE(sawStop);
  EXPECT_TRUE(done);

  done = false;
  job.start(
      QStringLiteral("Verlassen"),
      [](JobControl& control) {
        while (!control.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      {}, [&] { done = true; });
  job.abandon();
  EXPECT_FALSE(job.running());
  QCoreApplication::processEvents();
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace kwtest
