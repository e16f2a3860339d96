#ifndef TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_
#define TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_

#include <gtest/gtest.h>

#include <functional>

#include "platform/run_loop.h"
#include "platform/timer.h"

namespace platform {

// Runs the main loop until something quits it; a test that never does fails instead of
// hanging.
inline void RunUntilQuit() {
  auto guard = Timer::Schedule(20, false, [] {
    ADD_FAILURE() << "The loop was not quit";
    RunLoop::Quit();
  });
  RunLoop::Run();
  guard->Invalidate();
}

// Runs the main loop until `done` holds (checked every 10 ms); false when it did not within
// 20 seconds.
inline bool RunUntil(const std::function<bool()>& done) {
  if (done())
    return true;
  bool held = false;
  auto check = Timer::Schedule(0.01, true, [&] {
    if (done()) {
      held = true;
      RunLoop::Quit();
    }
  });
  auto guard = Timer::Schedule(20, false, [] { RunLoop::Quit(); });
  RunLoop::Run();
  check->Invalidate();
  guard->Invalidate();
  return held;
}

}  // namespace platform

#endif  // TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_
