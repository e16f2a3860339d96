/*
 * Checks that the bundled program ends with status 0 and writes no errors when its framework file
 * is intact, and ends with status 1 and one fixed message when that file is missing, is plain text
 * or is another library. Each case works on its own copy of the bundle in a temporary folder, so
 * damage to the framework reaches neither the built bundle nor the other cases. The test alters
 * the file, runs the program to its end and compares both results exactly.
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr char kFramework[] =
    "Contents/Frameworks/Chromium Embedded Framework.framework/Chromium Embedded Framework";
constexpr char kExecutable[] = "Contents/MacOS/VEK TESSARY";

// What becomes of the framework file in the copied bundle.
enum class Framework { kKept, kRemoved, kNotALibrary, kAnotherLibrary };

struct Case {
  const char* name;
  Framework framework;
  int status;
  const char* standard_error;
};

// The status stays -1 when the pipe or the start fails or a signal ends the program. No case
// expects -1, so such a run fails its test.
struct Result {
  int status = -1;
  std::string standard_error;
};

// Runs `executable` without arguments; returns its exit status and what it wrote to stderr.
Result RunProgram(const fs::path& executable) {
  Result result;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const std::string path = executable.string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end before it reads: read() reports the end only once no write
  // end is open, so the loop below would otherwise never finish.
  close(pipe_fds[1]);
  char buffer[4096];
  // The pipe is emptied before waitpid, because a child that fills it would block in its write and
  // never exit.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof(buffer))) > 0;)
    result.standard_error.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int wait_status = 0;
  if (spawned == 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
    result.status = WEXITSTATUS(wait_status);
  return result;
}

class FrameworkLoadingTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char folder[] = "/tmp/bundle_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    folder_ = folder;
    bundle_ = folder_ / "VEK TESSARY.app";
    fs::copy(VEK_BUNDLE_DIR, bundle_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  fs::path bundle_;
};

TEST_P(FrameworkLoadingTest, BrowserStartsOnlyWithItsFramework) {
  const Case& test_case = GetParam();
  const fs::path framework = bundle_ / kFramework;
  switch (test_case.framework) {
    case Framework::kKept:
      break;
    case Framework::kRemoved:
      ASSERT_TRUE(fs::remove(framework));
      break;
    case Framework::kNotALibrary:
      // The text replaces the content of the existing file, so the path and its permissions stay
      // as they were and only the format is wrong.
      std::ofstream(framework, std::ios::trunc) << "not a library";
      break;
    case Framework::kAnotherLibrary:
      // This file comes from the same bundle, so it tests a library in the framework's place
      // rather than a file of the wrong format.
      fs::copy_file(bundle_ / "Contents/Frameworks/libvekplatform.so", framework,
                    fs::copy_options::overwrite_existing);
      break;
  }

  const Result result = RunProgram(bundle_ / kExecutable);
  EXPECT_EQ(result.status, test_case.status);
  EXPECT_EQ(result.standard_error, test_case.standard_error);
}

// The lambda makes the case name part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Bundle,
    FrameworkLoadingTest,
    testing::Values(Case{"Kept", Framework::kKept, 0, ""},
                    Case{"Removed", Framework::kRemoved, 1, "Failed to load the CEF framework.\n"},
                    Case{"NotALibrary", Framework::kNotALibrary, 1,
                         "Failed to load the CEF framework.\n"},
                    Case{"AnotherLibrary", Framework::kAnotherLibrary, 1,
                         "Failed to load the CEF framework.\n"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
