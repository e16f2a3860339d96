/*
 * Hands closures to the main thread's loop through PostToMainThread, blocking the caller until
 * they have run when asked, and sleeps the calling thread.
 */
#include "platform/thread.h"

#include <errno.h>
#include <time.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace platform {

Thread& Thread::Main() {
  static Thread* main_thread = new Thread();
  return *main_thread;
}

Thread* Thread::Current() {
  return IsMainThread() ? &Main() : nullptr;
}

void Thread::SleepForTimeInterval(double seconds) {
  if (!(seconds > 0))
    return;
  double whole;
  const double fraction = std::modf(seconds, &whole);
  timespec remaining = {static_cast<time_t>(whole), static_cast<long>(fraction * 1e9)};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

bool Thread::IsCurrent() const {
  return IsMainThread();
}

void Thread::Perform(Closure closure, bool wait_until_done) {
  if (!wait_until_done) {
    PostToMainThread(std::move(closure));
    return;
  }
  // Posting and waiting here would block the very loop that has to run the closure.
  if (IsCurrent()) {
    closure();
    return;
  }
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  PostToMainThread([&] {
    closure();
    // Notifying under the lock keeps the waiter from returning and destroying the mutex and
    // condition variable on its stack during the call.
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    done_changed.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  done_changed.wait(lock, [&] { return done; });
}

}  // namespace platform
