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
TEST(KioskBundleTest, TerminationRequestClosesTheWindowAndTheBrowserExitsWithStatus0) {
  e2e::LocalServer server;
  const std::string loader_url = ServeKioskPage(server);
  BundleCopy bundle;
  std::ofstream(bundle.config_path()) << R"({"toolkitUrl": ")" << loader_url << R"("})";
  const std::string temp_folder = bundle.folder() + "/tmp";
  std::filesystem::create_directory(temp_folder);

  BundleRun run(bundle, {"--vek-json-preview=abc"}, temp_folder);
  ASSERT_TRUE(server.WaitForReport("loaded")) << run.Output();
  EXPECT_TRUE(LoaderRequested(server, "abc"));

  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  EXPECT_THAT(run.Output(), HasSubstr("Audio Capture Status: 1\nVideo Capture Status: 1\n"));
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("kiosk options")));
}

TEST(KioskBundleTest, UnderUseViewsTheLoaderShowsInAViewsWindowAndTheTerminationRequestEndsWith0) {
  e2e::LocalServer server;
  const std::string loader_url = ServeKioskPage(server);
  BundleCopy bundle;
  std::ofstream(bundle.config_path()) << R"({"toolkitUrl": ")" << loader_url << R"("})";
  const std::string temp_folder = bundle.folder() + "/tmp";
  std::filesystem::create_directory(temp_folder);

  BundleRun run(bundle, {"--use-views"}, temp_folder);
  ASSERT_TRUE(server.WaitForReport("loaded")) << run.Output();
  EXPECT_TRUE(LoaderRequested(server, nullptr));

  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 0) << run.Output();
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("Views windows are not available")));
  // The Views window's icons ship with the bundle.
  EXPECT_THAT(run.Output(), testing::Not(HasSubstr("Failed to load image")));
}

}  // namespace
