/*
 * Runs the complete bundled program with good and bad inputs and checks its exit status, its
 * output and, in most cases, the lock file. The fixture gives each test a fresh copy of the bundle
 * and an empty folder beside it, which the program gets as TMPDIR. A test prepares the framework,
 * the configuration or the lock, then starts the program and either waits for its end or watches
 * it until it holds the lock. The expected status tells where start-up stopped: 1 for the
 * framework, 2 for the temporary folder, 255 for the configuration or a lock held elsewhere.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "shared/lock_file.h"
#include "tests/bundle/bundle_copy.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Tests write this value into configurations and then require that the output does not contain it.
constexpr char kSecret[] = "Hidd3nS3cr3t";
constexpr char kNoFramework[] = "Failed to load the CEF framework.\n";
constexpr char kApplying[] = "Applying configuration: ";
constexpr char kNotLoaded[] =
    "Failed to load VEK Configuration - Error: Could not read JSON configuration";

std::string ValidConfiguration() {
  return std::string(R"({"toolkitUrl": "https://engine.example/loader/", "secret": ")") +
         kSecret + R"(", "ouIds": ["12"]})";
}

// The root cache folders made in `folder`.
std::set<fs::path> RootCacheFolders(const fs::path& folder) {
  std::set<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Plain files
    // with such a name are not counted.
    if (entry.is_directory() && entry.path().filename().string().rfind("scoped_dir", 0) == 0)
      found.insert(entry.path());
  }
  return found;
}

class BundleStartupTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directory(temp_folder_); }

  // Runs the bundle to its end; its exit status.
  int RunToEnd(std::string* output, const std::vector<std::string>& arguments = {}) {
    BundleRun run(bundle_, arguments, temp_folder_);
    // This wait has no time limit, so it suits only runs that end by themselves. The output is
    // read afterwards, when the program can add nothing more.
    const int status = run.Wait();
    *output = run.Output();
    return status;
  }

  void WriteConfiguration(const std::string& text) {
    std::ofstream(bundle_.config_path(), std::ios::binary) << text;
  }

  // `bundle_` has to come before `temp_folder_`, whose initializer uses its folder: members are
  // initialized in the order of declaration. The temporary folder lies inside that folder and is
  // removed with it.
  BundleCopy bundle_;
  const std::string temp_folder_ = bundle_.folder() + "/tmp";
};

TEST_F(BundleStartupTest, MissingOrBrokenFrameworkEndsWithStatus1) {
  WriteConfiguration(ValidConfiguration());
  const std::string framework = bundle_.framework_path();
  // The first parent_path() gives the .framework folder and the second gives Contents/Frameworks,
  // where the other library lies.
  const std::string platform_library =
      fs::path(framework).parent_path().parent_path() / "libvekplatform.so";
  const std::string kept = bundle_.folder() + "/framework";
  fs::copy_file(framework, kept);
  struct Case {
    const char* name;
    std::optional<std::string> copied_from;  // Removed without.
    std::string content;                     // Written when not copied.
  } cases[] = {
      {"removed", std::nullopt, ""},
      {"not a library", std::nullopt, "not a library"},
      {"another library", platform_library, ""},
  };
  for (const Case& c : cases) {
    // Each case starts without the file. After the "removed" case there is nothing left to remove,
    // and fs::remove then returns false without an error.
    fs::remove(framework);
    if (c.copied_from)
      fs::copy_file(*c.copied_from, framework);
    else if (!c.content.empty())
      std::ofstream(framework) << c.content;
    std::string output;
    EXPECT_EQ(RunToEnd(&output), 1) << c.name;
    // The comparison is exact, so the program may print nothing about the configuration, although
    // a valid one is in place.
    EXPECT_EQ(output, kNoFramework) << c.name;
    EXPECT_FALSE(fs::exists(bundle_.lock_path())) << c.name;
  }
}

TEST_F(BundleStartupTest, ConfigurationThatCannotBeLoadedEndsWithStatus255) {
  // The text breaks off inside the secret's string, so it is not valid JSON but does contain the
  // secret. That makes the later check that the secret is not printed meaningful.
  const std::string truncated = R"({"toolkitUrl": "https://e/", "secret": ")" +
                                std::string(kSecret);
  struct Case {
    const char* name;
    std::optional<std::string> file;
    // The number expected after the path in the message: 0 for a missing file, the size of the
    // text for one that was read.
    size_t length;
  } cases[] = {
      {"missing", std::nullopt, 0},
      {"not JSON", truncated, truncated.size()},
  };
  for (const Case& c : cases) {
    fs::remove_all(bundle_.config_path());
    if (c.file)
      WriteConfiguration(*c.file);
    std::string output;
    EXPECT_EQ(RunToEnd(&output), 255) << c.name;
    EXPECT_THAT(output, HasSubstr(kApplying)) << c.name;
    EXPECT_THAT(output, HasSubstr("Error reading config file: " + bundle_.config_path() +
                                  " : " + std::to_string(c.length)))
        << c.name;
    EXPECT_THAT(output, HasSubstr(kNotLoaded)) << c.name;
    EXPECT_THAT(output, Not(HasSubstr(kSecret))) << c.name;
    EXPECT_FALSE(fs::exists(bundle_.lock_path())) << c.name;
  }
}

TEST_F(BundleStartupTest, ConfigurationThatIsNoRegularFileOrTooLargeEndsAtOnceWithStatus255) {
  // A plain open of the FIFO for reading would block until a writer came, and /dev/zero never
  // ends, so a program that simply reads the path would hang. Each case must therefore be refused
  // by what the path is, or by its size, and give its own reason.
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
  } cases[] = {
      {"FIFO without writer", [](const std::string& path) { mkfifo(path.c_str(), 0600); },
       "not a regular file"},
      {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
       "not a regular file"},
      {"folder", [](const std::string& path) { fs::create_directory(path); },
       "not a regular file"},
      {"over the limit",
       [](const std::string& path) {
         // 1 << 20 is 1048576 spaces, so with the JSON in front the file is just over the limit.
         // Trailing spaces keep it valid JSON, so size is the only ground for refusing it.
         std::ofstream(path) << "{\"secret\": \"" << kSecret << "\"}" << std::string(1 << 20, ' ');
       },
       "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    // remove_all also deletes the folder an earlier case made, and removes a link itself rather
    // than its target.
    fs::remove_all(bundle_.config_path());
    c.make(bundle_.config_path());
    BundleRun run(bundle_, {}, temp_folder_);
    // Far beyond the moment it ends; a run that waits on the file never does.
    EXPECT_EQ(run.WaitFor(std::chrono::seconds(60)), std::optional<int>(255)) << c.name;
    const std::string output = run.Output();
    EXPECT_THAT(output, HasSubstr("Error reading config file: " + bundle_.config_path() +
                                  " : " + c.reason))
        << c.name;
    EXPECT_THAT(output, HasSubstr(kNotLoaded)) << c.name;
    // Unlike a file with broken JSON, these are refused before the program says that it applies a
    // configuration.
    EXPECT_THAT(output, Not(HasSubstr(kApplying))) << c.name;
    EXPECT_THAT(output, Not(HasSubstr(kSecret))) << c.name;
    EXPECT_FALSE(fs::exists(bundle_.lock_path())) << c.name;
  }
}

TEST_F(BundleStartupTest, SecondInstanceEndsWithStatus255WhileTheLockIsHeld) {
  WriteConfiguration(ValidConfiguration());
  client::LockFile first(bundle_.bundle_path());
  // Going on without the lock would let the program start normally, and the unlimited wait in
  // RunToEnd might then not return. `first` stays in scope until the test ends, so it outlives the
  // run.
  ASSERT_TRUE(first.Lock());

  std::string output;
  EXPECT_EQ(RunToEnd(&output), 255);
  EXPECT_THAT(output, HasSubstr("**************** Unable to obtain lockfile (" +
                                bundle_.lock_path() + "), exiting browser"));
  EXPECT_THAT(output, Not(HasSubstr(kSecret)));
}

TEST_F(BundleStartupTest, NoTemporaryRootCacheFolderEndsStartUpBeforeTheConfiguration) {
  WriteConfiguration(ValidConfiguration());
  // fs::remove deletes a folder only when it is empty, as this one is after SetUp. TMPDIR then
  // names a folder that does not exist.
  fs::remove(temp_folder_);

  std::string output;
  EXPECT_EQ(RunToEnd(&output), 2);
  EXPECT_THAT(output, HasSubstr("Failed to create a temporary directory!"));
  // The configuration is valid and present, so the missing message shows that the temporary folder
  // is made before the configuration is applied.
  EXPECT_THAT(output, Not(HasSubstr(kApplying)));
  EXPECT_FALSE(fs::exists(bundle_.lock_path()));
}

TEST_F(BundleStartupTest, ValidConfigurationRunsWithTheLockAndItsOwnRootCacheFolder) {
  WriteConfiguration(ValidConfiguration());
  std::set<fs::path> folders;
  // Both runs use the same temporary folder and bundle. The second also shows that a killed run
  // does not keep the next one out: the system drops a process's lock when it dies.
  for (int run_number = 1; run_number <= 2; ++run_number) {
    BundleRun run(bundle_, {}, temp_folder_);
    // A program with a valid configuration keeps running, so holding the lock serves as the sign
    // that start-up got this far. If it never does, the assertion leaves the test and the
    // destructor of `run` kills the program.
    ASSERT_TRUE(run.WaitUntilItLocks(bundle_.lock_path())) << run.Output();
    run.Kill();
    const std::string output = run.Output();
    EXPECT_THAT(output, HasSubstr(std::string(kApplying) + R"({"toolkitUrl": )"));
    EXPECT_THAT(output, HasSubstr("********"));
    EXPECT_THAT(output, Not(HasSubstr(kSecret)));
    // Every run makes a new folder and none is removed.
    folders = RootCacheFolders(temp_folder_);
    // One folder is expected after the first run and two after the second, which would fail if a
    // run reused or deleted the earlier one.
    EXPECT_EQ(folders.size(), static_cast<size_t>(run_number));
  }
}

}  // namespace
