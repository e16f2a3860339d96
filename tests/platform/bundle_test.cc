#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/bundle.h"

namespace platform {
namespace {

TEST(BundleTest, MainBundleIsFoundFromTheRunningExecutable) {
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(Bundle::Main().ExecutablePath(), executable);
  // Test programs lie outside any bundle.
  EXPECT_EQ(Bundle::Main().BundlePath(), std::filesystem::path(executable).parent_path());
}

TEST(BundleTest, PathsFollowTheBundleLayout) {
  struct Case {
    std::string executable;
    std::string bundle;
    std::string resources;
  };
  const Case cases[] = {
      {"/Apps/VEK TESSARY.app/Contents/MacOS/VEK TESSARY", "/Apps/VEK TESSARY.app",
       "/Apps/VEK TESSARY.app/Contents/Resources"},
      {"/a/Tool.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper",
       "/a/Tool.app/Contents/Frameworks/Helper.app",
       "/a/Tool.app/Contents/Frameworks/Helper.app/Contents/Resources"},
      {"/opt/tools/mox-configure", "/opt/tools", "/opt/tools"},
      {"/opt/MacOS/tool", "/opt/MacOS", "/opt/MacOS"},
  };
  for (const Case& c : cases) {
    const Bundle bundle(c.executable);
    EXPECT_EQ(bundle.ExecutablePath(), c.executable);
    EXPECT_EQ(bundle.BundlePath(), c.bundle) << c.executable;
    EXPECT_EQ(bundle.ResourcePath(), c.resources) << c.executable;
  }
}

TEST(BundleTest, PathForResourceNamesOnlyExistingResources) {
  char folder_template[] = "/tmp/bundle_test.XXXXXX";
  const std::filesystem::path root = mkdtemp(folder_template);
  const std::filesystem::path resources = root / "X.app/Contents/Resources";
  std::filesystem::create_directories(resources / "updaterFolder");
  std::ofstream(resources / "finish.sh") << "#!/bin/sh\n";
  std::ofstream(resources / "updaterFolder/vek_silent_install") << "#!/bin/sh\n";
  const Bundle bundle((root / "X.app/Contents/MacOS/X").string());

  struct Case {
    std::string name;
    std::string type;
    std::string found;  // relative to the resources, "" for none
  };
  const Case cases[] = {
      {"finish", "sh", "finish.sh"},
      {"finish.sh", "", "finish.sh"},
      {"updaterFolder/vek_silent_install", "", "updaterFolder/vek_silent_install"},
      {"finish", "txt", ""},
      {"missing", "sh", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = c.found.empty() ? "" : (resources / c.found).string();
    EXPECT_EQ(bundle.PathForResource(c.name, c.type), expected) << c.name << "." << c.type;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
