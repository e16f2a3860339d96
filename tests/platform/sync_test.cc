/*
 * Checks a counting semaphore, first across threads and then through its timeouts, and goes on to
 * use it as the means of blocking on capture permission answers. A nonzero result from a wait
 * means that it ran out of time. The permission tests ask for the status directly and then through
 * a callback that must run on another thread, since the main thread is blocked until that callback
 * signals.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/capture_device.h"
#include "platform/main_thread.h"
#include "platform/semaphore.h"

namespace platform {
namespace {

// Waits take nanoseconds, so one millisecond is 1,000,000.
constexpr int64_t kMillisecond = 1'000'000;

TEST(SemaphoreTest, WaitTakesWhatAnotherThreadSignals) {
  Semaphore semaphore(0);
  std::atomic<bool> signalled{false};
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Set before the signal, so a wait that returns too early finds it still false.
    signalled = true;
    semaphore.Signal();
  });
  EXPECT_EQ(semaphore.Wait(), 0);
  EXPECT_TRUE(signalled);
  signaller.join();
}

TEST(SemaphoreTest, WaitTimesOutWhenNothingIsLeft) {
  Semaphore semaphore(2);
  EXPECT_EQ(semaphore.Wait(0), 0);
  EXPECT_EQ(semaphore.Wait(kMillisecond), 0);
  // The two waits above took the count from 2 to 0, so this one can only run out its 10 ms.
  EXPECT_NE(semaphore.Wait(10 * kMillisecond), 0);
  EXPECT_EQ(semaphore.Signal(), 0);  // nobody waiting
  EXPECT_EQ(semaphore.Wait(0), 0);
  EXPECT_NE(Semaphore(-3).Wait(0), 0);
}

TEST(CaptureDeviceTest, CameraAndMicrophoneAreAuthorized) {
  EXPECT_EQ(CaptureDevice::AuthorizationStatusForMediaType(kMediaTypeAudio),
            AuthorizationStatus::kAuthorized);
  EXPECT_EQ(CaptureDevice::AuthorizationStatusForMediaType(kMediaTypeVideo),
            AuthorizationStatus::kAuthorized);
  EXPECT_EQ(CaptureDevice::AuthorizationStatusForMediaType("text"),
            AuthorizationStatus::kDenied);
}

// The main thread blocks on the answer, as window creation does.
TEST(CaptureDeviceTest, RequestAnswersOffTheMainThreadWhileItWaits) {
  ASSERT_TRUE(IsMainThread());
  Semaphore answered(0);
  std::vector<bool> grants;
  // Starts as true so that only a callback that ran off the main thread can turn it false.
  std::atomic<bool> on_main{true};
  for (const char* media_type : {kMediaTypeAudio, kMediaTypeVideo}) {
    CaptureDevice::RequestAccessForMediaType(media_type, [&](bool granted) {
      on_main = IsMainThread();
      grants.push_back(granted);
      answered.Signal();
    });
    // Waiting within the loop keeps the callbacks from overlapping, so grants needs no lock and
    // its order is audio, then video.
    answered.Wait();
  }
  EXPECT_FALSE(on_main);
  EXPECT_EQ(grants, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace platform
