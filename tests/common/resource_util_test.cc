/*
 * Looks up resources from inside a temporary bundle, through the probe program, and from the test
 * program itself, which has none.
 */
#include "common/resource_util.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/temp_bundle.h"
#include "platform/bundle.h"

namespace client {
namespace {

TEST(ResourceUtilTest, InABundleResourcesLieInsideItsContentsFolder) {
  TempBundle bundle(VEK_BUNDLE_PROBE);
  // Larger than one read piece.
  const std::string content = std::string(70000, 'r') + "\n\x01 end";
  std::ofstream(bundle.resources_path() + "/page.html", std::ios::binary) << content;

  std::string output;
  EXPECT_EQ(bundle.Run({"resource", "page.html"}, &output), 0);
  // The content follows "data:", so loading appends to the string it is given. Comparing the whole
  // output also rules out stray log lines.
  EXPECT_EQ(output, bundle.resources_path() + "\ndata:" + content);

  EXPECT_EQ(bundle.Run({"resource", "missing.html"}, &output), 2);
  EXPECT_EQ(output, bundle.resources_path() + "\ndata:");
}

TEST(ResourceUtilTest, OutsideABundleResourcesFollowTheExecutablePath) {
  std::string dir;
  EXPECT_TRUE(GetResourceDir(dir));
  EXPECT_EQ(dir, platform::Bundle::Main().ExecutablePath() + "/Resources");
  std::string data = "kept";
  // A failed load must leave the caller's string untouched.
  EXPECT_FALSE(LoadBinaryResource("anything", data));
  EXPECT_EQ(data, "kept");
}

}  // namespace
}  // namespace client
