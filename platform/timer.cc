/*
 * Builds a timer from single delayed posts to the main thread: each firing runs the action, and a
 * repeating timer then posts the next. The pending post holds a reference that keeps the timer
 * alive.
 */
#include "platform/timer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Like NSTimer, a repeating timer waits at least this long between firings.
constexpr double kMinimumRepeatInterval = 0.0001;

// About 285 years; longer intervals wait this long.
constexpr double kLongestIntervalMs = 9e12;

}  // namespace

std::shared_ptr<Timer> Timer::Schedule(double interval_seconds, bool repeats, Closure action) {
  std::shared_ptr<Timer> timer(new Timer(interval_seconds, repeats, std::move(action)));
  timer->ScheduleNextFiring();
  return timer;
}

Timer::Timer(double interval_seconds, bool repeats, Closure action)
    : interval_seconds_(repeats ? std::max(interval_seconds, kMinimumRepeatInterval)
                                : std::max(interval_seconds, 0.0)),
      repeats_(repeats),
      action_(std::move(action)) {}

void Timer::Invalidate() {
  valid_ = false;
}

bool Timer::IsValid() const {
  return valid_;
}

void Timer::ScheduleNextFiring() {
  // Rounds up to whole milliseconds, so 0.0001 s waits 1 ms; the cap keeps the cast in range.
  const auto delay_ms = static_cast<int64_t>(std::min(std::ceil(interval_seconds_ * 1000), kLongestIntervalMs));
  PostDelayedToMainThread([timer = shared_from_this()] { timer->Fire(); }, delay_ms);
}

void Timer::Fire() {
  if (!valid_)
    return;
  // Cleared before the action, which therefore already sees IsValid() as false.
  if (!repeats_)
    valid_ = false;
  if (action_)
    action_();
  // Checked again because the action may invalidate the timer; the next interval starts once it
  // returns.
  if (repeats_ && valid_)
    ScheduleNextFiring();
}

}  // namespace platform
