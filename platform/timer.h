#ifndef PLATFORM_TIMER_H_
#define PLATFORM_TIMER_H_

#include <atomic>
#include <memory>

#include "platform/main_thread.h"

namespace platform {

// A timer on the main thread's loop (the NSTimer stand-in). The loop keeps the timer until
// it is invalidated; a one-shot timer invalidates itself when it fires.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  // Any thread: a timer that runs `action` on the main thread `interval_seconds` from now
  // and, when `repeats`, again every interval until invalidated.
  static std::shared_ptr<Timer> Schedule(double interval_seconds, bool repeats, Closure action);

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Any thread: the timer never fires again. A firing already running finishes.
  void Invalidate();

  // Any thread: false once invalidated, and for a one-shot timer once it has fired.
  bool IsValid() const;

  // The interval in seconds, as the timer uses it.
  double TimeInterval() const { return interval_seconds_; }

 private:
  Timer(double interval_seconds, bool repeats, Closure action);

  void ScheduleNextFiring();
  void Fire();

  const double interval_seconds_;
  const bool repeats_;
  const Closure action_;
  std::atomic<bool> valid_{true};
};

}  // namespace platform

#endif  // PLATFORM_TIMER_H_
