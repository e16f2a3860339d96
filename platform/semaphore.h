#ifndef PLATFORM_SEMAPHORE_H_
#define PLATFORM_SEMAPHORE_H_

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

namespace platform {

// A counting semaphore (the dispatch_semaphore stand-in). Any thread.
class Semaphore {
 public:
  // Wait() timeout that never ends (DISPATCH_TIME_FOREVER).
  static constexpr int64_t kForever = std::numeric_limits<int64_t>::max();

  // Starts with `value`; a negative value counts as 0.
  explicit Semaphore(long value);
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Adds one; returns non-zero when that woke a waiting thread.
  long Signal();

  // Takes one, waiting at most `timeout_ns` nanoseconds for it; returns 0 when taken and
  // non-zero when the time ran out.
  long Wait(int64_t timeout_ns = kForever);

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  long value_;
  long waiters_ = 0;
};

}  // namespace platform

#endif  // PLATFORM_SEMAPHORE_H_
