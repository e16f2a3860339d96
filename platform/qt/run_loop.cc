/*
 * Runs nested event loops on the main thread and ends the innermost one on Quit, which other
 * threads may call, as it then posts itself to the main thread.
 */
#include "platform/run_loop.h"

#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/main_thread.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// Main thread only.
std::vector<QEventLoop*> g_running_loops;
// A Quit with no loop running is remembered for the next Run, which handles the waiting events
// once and returns. Several such calls count as one.
bool g_quit_pending = false;

}  // namespace

void RunLoop::Run() {
  qt::EnsureQtApplication();
  if (g_quit_pending) {
    g_quit_pending = false;
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  g_running_loops.push_back(&loop);
  loop.exec();
  g_running_loops.pop_back();
}

void RunLoop::Quit() {
  if (!IsMainThread()) {
    PostToMainThread([] { Quit(); });
    return;
  }
  if (g_running_loops.empty())
    g_quit_pending = true;
  else
    g_running_loops.back()->exit();
}

void RunLoop::RunOnce(double max_seconds) {
  qt::EnsureQtApplication();
  // Written this way so that NaN, too, takes the branch that doesn't wait.
  if (!(max_seconds > 0)) {
    QCoreApplication::processEvents();
    return;
  }
  // The timer exists to wake the wait below. Rounding up turns 0.0004 seconds into 1 ms instead of
  // 0, and the cap keeps the cast within int.
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  limit.start(static_cast<int>(std::min(std::ceil(max_seconds * 1000), 2147483647.0)));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
