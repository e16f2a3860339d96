/*
 * Runs the start-up configuration step in a probe bundle and judges it by exit code, log text and
 * the files left behind. Configuration is read before the lock is taken: an unreadable file ends
 * the run with 255 and no lock file, a readable one goes on to create it. Leftover rewrite files
 * are removed only by the run that holds the lock.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "common/temp_bundle.h"
#include "shared/lock_file.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Start-up's configuration step, run as the browser runs it: from a bundle
// with "VekConfiguration.json" beside it.
class MainProcessTest : public testing::Test {
 protected:
  std::string ConfigPath() const { return bundle_.folder() + "/VekConfiguration.json"; }
  std::string LockPath() const { return bundle_.bundle_path() + "/kx.lock"; }

  int Start(const std::optional<std::string>& file, std::string* log) {
    // Both files are cleared first, so what a case finds afterwards was made by its own run.
    fs::remove(ConfigPath());
    fs::remove(LockPath());
    if (file)
      std::ofstream(ConfigPath(), std::ios::binary) << *file;
    return bundle_.Run({"main-process"}, log);
  }

  TempBundle bundle_{VEK_BUNDLE_PROBE};
};

TEST_F(MainProcessTest, UnreadableFilesEndStartUpWith255AndTakeNoLock) {
  struct Case {
    const char* name;
    // No value means no file at all, while an empty string makes a file of zero bytes.
    std::optional<std::string> file;
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"truncated", R"({"toolkitUrl": "https://e/", "secret": "Hidd3n)"},
      {"binary", std::string("\0\xff\xfe{", 4)},
      {"nested too deeply", std::string(5000, '[')},
  };
  for (const Case& c : cases) {
    std::string log;
    EXPECT_EQ(Start(c.file, &log), 255) << c.name;
    // A missing file is logged with length 0, the same as an empty one.
    const size_t length = c.file ? c.file->size() : 0;
    EXPECT_THAT(log, HasSubstr("Applying configuration: ")) << c.name;
    EXPECT_THAT(log, HasSubstr("Error reading config file: " + ConfigPath() + " : " +
                               std::to_string(length)))
        << c.name;
    EXPECT_THAT(log, HasSubstr("Failed to load VEK Configuration - Error: "
                               "Could not read JSON configuration"))
        << c.name;
    // The secret in the truncated case has no closing quote, yet it must not show in the log.
    EXPECT_THAT(log, testing::Not(HasSubstr("Hidd3n"))) << c.name;
    EXPECT_FALSE(fs::exists(LockPath())) << c.name;
  }
}

// Any well-formed JSON is enough to start, even when its root is an array or a number.
TEST_F(MainProcessTest, ReadableFilesStartAndTakeTheLock) {
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty object", "{}"},
      {"array root", "[1, {\"secret\": 2}]"},
      {"scalar root", "7"},
      {"typical", R"({"toolkitUrl": "https://e/", "ouIds": ["1"], "unknown": {},
                      "config": {"baseUrl": "https://b/", "moxUrl": ["x"]}})"},
  };
  for (const Case& c : cases) {
    std::string log;
    EXPECT_EQ(Start(c.file, &log), 0) << c.name << "\n" << log;
    EXPECT_EQ(fs::status(LockPath()).permissions(), fs::perms::all) << c.name;
  }
}

TEST_F(MainProcessTest, UnfinishedRewritesBesideTheFileAreRemovedOnceTheLockIsHeld) {
  const std::string stale = bundle_.folder() + "/.VekConfiguration.json.k3Xq9Z";
  std::ofstream(stale) << "{\"toolkitUrl\": \"https://e/\", \"secr";
  std::string log;
  // Start() deletes only the configuration and lock files, so the stale file's removal is the work
  // of the run.
  ASSERT_EQ(Start("{}", &log), 0) << log;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_THAT(log, HasSubstr("Removed the unfinished config rewrite " + stale));

  // Another instance's rewrite in progress stays.
  std::ofstream(stale) << "{";
  client::LockFile first(bundle_.bundle_path());
  ASSERT_TRUE(first.Lock());
  // Run() is called directly because Start() would delete the lock file that is being held, and
  // the new instance could then lock a fresh one.
  EXPECT_EQ(bundle_.Run({"main-process"}, &log), 255);
  EXPECT_TRUE(fs::exists(stale));
}

TEST_F(MainProcessTest, SecondInstanceExitsWith255WhileTheFirstHoldsTheLock) {
  // Without a readable configuration the run would also end with 255, but for the wrong reason.
  std::ofstream(ConfigPath()) << "{}";
  client::LockFile first(bundle_.bundle_path());
  ASSERT_TRUE(first.Lock());

  std::string log;
  EXPECT_EQ(bundle_.Run({"main-process"}, &log), 255);
  EXPECT_THAT(log, HasSubstr("**************** Unable to obtain lockfile (" + LockPath() +
                             "), exiting browser"));
}

}  // namespace
