/*
 * Checks the browser settings built at start-up: each client gets a new root cache folder directly
 * under the temporary directory, and failure to create one is logged and thrown.
 */
#include "shared/vek_cef_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/resource_util.h"

namespace {

namespace fs = std::filesystem;

TEST(VekCefClientTest, EveryRunGetsItsOwnNewRootCacheFolder) {
  VekCefClient first;
  VekCefClient second;
  const CefSettings a = first.getCEFSettings();
  const CefSettings b = second.getCEFSettings();

  for (const CefSettings* settings : {&a, &b}) {
    const fs::path root = settings->root_cache_path.ToString();
    EXPECT_TRUE(fs::is_directory(root)) << root;
    EXPECT_EQ(root.parent_path(), fs::temp_directory_path());
    // A result of 0 from this search means the name starts with "scoped_dir".
    EXPECT_EQ(root.filename().string().rfind("scoped_dir", 0), 0u) << root;
    EXPECT_TRUE(settings->cache_path.empty());
    EXPECT_EQ(settings->log_severity, LOGSEVERITY_WARNING);
    std::string resources;
    client::GetResourceDir(resources);
    EXPECT_EQ(settings->renderer_script_path.ToString(), resources + "/renderer/bridge.js");
  }
  EXPECT_NE(a.root_cache_path, b.root_cache_path);
}

TEST(VekCefClientTest, NoTemporaryFolderEndsStartUp) {
  const char* old_tmpdir = getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old_tmpdir ? old_tmpdir : "";
  setenv("TMPDIR", "/nonexistent/vek", 1);

  VekCefClient client;
  testing::internal::CaptureStderr();
  try {
    client.getCEFSettings();
    ADD_FAILURE() << "settings without a root cache folder";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Failed to create a temporary directory!");
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Failed to create a temporary directory!"),
            std::string::npos);

  // Later tests need the old environment back; a variable that was unset is removed, not left
  // empty.
  if (old_tmpdir)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
