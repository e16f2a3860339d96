/*
 * Runs the bundled browser as a separate process and judges it from outside, by the requests that
 * reach a local server, its output and its exit status. The fixture must write the configuration
 * before a test starts the process. Each test then waits for the page's report, so that the
 * termination signal meets a browser that is fully up.
 */
#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/bundle/bundle_copy.h"
#include "tests/windows/kiosk_page.h"

namespace {

using testing::HasSubstr;

// The bundle started as a user starts it, with a configuration whose test engine is a local
// server.
class KioskBundleTest : public testing::Test {
 protected:
  // Members are initialized in the order of their declaration: the address needs the server, and
  // the temporary folder's path needs the bundle copy.
  KioskBundleTest()
      : loader_url_(ServeKioskPage(server_)), temp_folder_(bundle_.folder() + "/tmp") {
    std::ofstream(bundle_.config_path()) << R"({"toolkitUrl": ")" << loader_url_ << R"("})";
    std::filesystem::create_directory(temp_folder_);
  }

  e2e::LocalServer server_;
  const std::string loader_url_;
  BundleCopy bundle_;
  const std::string temp_folder_;
};

TEST_F(KioskBundleTest, TerminationRequestClosesTheWindowAndTheBrowserExitsWithStatus0) {

  BundleRun run(bundle_, {"--vek-json-preview=abc"}, temp_folder_);
  ASSERT_TRUE(server_.WaitForReport("loaded")) << run.Output();
  EXPECT_TRUE(LoaderRequested(server_, "abc"));

  run.Signal(SIGTERM);
  // Status 0 means the browser handled the signal and left by itself.
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  EXPECT_THAT(run.Output(), HasSubstr("Audio Capture Status: 1\nVideo Capture Status: 1\n"));
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("kiosk options")));
}

TEST_F(KioskBundleTest, UnderUseViewsTheLoaderShowsInAViewsWindowAndTheTerminationRequestEndsWith0) {

  BundleRun run(bundle_, {"--use-views"}, temp_folder_);
  ASSERT_TRUE(server_.WaitForReport("loaded")) << run.Output();
  EXPECT_TRUE(LoaderRequested(server_, nullptr));

  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("Views windows are not available")));
  // The Views window's icons ship with the bundle.
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("Failed to load image")));
}

}  // namespace
