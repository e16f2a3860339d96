// Runs without the framework loaded first: this program does not link the test framework
// environment.
#include <string>

#include <gtest/gtest.h>

#include "include/base/cef_logging.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_library_loader.h"

namespace {

TEST(LibraryLoaderTest, WithoutTheFrameworkLogsGoToStandardErrorFromWarningOn) {
  // Captures standard error, since that is where the lines go while no framework is loaded.
  testing::internal::CaptureStderr();
  LOG(INFO) << "not written";
  LOG(WARNING) << "written";
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written.find("not written"), std::string::npos);
  EXPECT_NE(written.find(":WARNING:library_loader_test.cc("), std::string::npos);
}

TEST(LibraryLoaderTest, TheApiWorksOnlyWhileTheLoaderHoldsTheFramework) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The call aborts in a child process, so this process goes on without the framework loaded.
  EXPECT_DEATH(CefCurrentlyOn(TID_UI), "The CEF framework is not loaded");

  testing::internal::CaptureStderr();
  // A failed load returns false and writes exactly one line; it does not abort.
  EXPECT_FALSE(CefScopedLibraryLoader().Load("/nonexistent/Chromium Embedded Framework"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load the CEF framework.\n");

  {
    // The block bounds the time the framework is loaded. The loader's destructor releases it, so
    // the same call dies again below.
    CefScopedLibraryLoader loader;
    ASSERT_TRUE(loader.Load(VEK_CEF_FRAMEWORK_PATH));
    // CefInitialize has not been called, yet the main thread already counts as the UI thread.
    EXPECT_TRUE(CefCurrentlyOn(TID_UI));
    EXPECT_FALSE(CefCurrentlyOn(TID_IO));
  }
  EXPECT_DEATH(CefCurrentlyOn(TID_UI), "The CEF framework is not loaded");
}

}  // namespace
