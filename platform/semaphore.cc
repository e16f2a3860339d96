/*
 * Counts under one mutex; waiters sleep on a condition variable until the count is positive.
 */
#include "platform/semaphore.h"

#include <algorithm>
#include <chrono>

namespace platform {

Semaphore::Semaphore(long value) : value_(std::max(value, 0L)) {}

long Semaphore::Signal() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++value_;
  if (waiters_ == 0)
    return 0;
  available_.notify_one();
  return 1;
}

long Semaphore::Wait(int64_t timeout_ns) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  const auto available = [this] { return value_ > 0; };
  bool taken;
  // Waits without a deadline, since adding the largest int64_t to the current time would overflow.
  if (timeout_ns == kForever) {
    available_.wait(lock, available);
    taken = true;
  } else {
    // A negative timeout counts as 0, which takes an available unit or gives up at once.
    taken = available_.wait_for(lock, std::chrono::nanoseconds(std::max<int64_t>(timeout_ns, 0)),
                                available);
  }
  --waiters_;
  if (!taken)
    return 1;
  --value_;
  return 0;
}

}  // namespace platform
