#ifndef PLATFORM_THREAD_H_
#define PLATFORM_THREAD_H_

#include "platform/main_thread.h"

namespace platform {

// A thread that closures can be posted to (the NSThread stand-in). Only the main thread has
// a loop to run them, so it is the one such thread.
class Thread {
 public:
  // The main thread.
  static Thread& Main();

  // The calling thread's object: Main() on the main thread, null on any other.
  static Thread* Current();

  // Any thread: blocks the calling thread for `seconds` (nothing for 0 or less).
  static void SleepForTimeInterval(double seconds);

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // True when called on this thread.
  bool IsCurrent() const;

  // Any thread: runs `closure` on this thread's loop after what was posted before it
  // (performSelector:onThread:withObject:waitUntilDone:). With `wait_until_done` the caller
  // blocks until it has run; on this thread itself it then runs at once.
  void Perform(Closure closure, bool wait_until_done);

 private:
  Thread() = default;
};

}  // namespace platform

#endif  // PLATFORM_THREAD_H_
