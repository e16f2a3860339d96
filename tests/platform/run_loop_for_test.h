#ifndef TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_
#define TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_

#include <gtest/gtest.h>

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

}  // namespace platform

#endif  // TESTS_PLATFORM_RUN_LOOP_FOR_TEST_H_
