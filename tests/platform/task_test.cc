/*
 * Runs real child processes through Task and checks what comes back: exit status, output files,
 * pipe contents and launch errors. Each test sets up a Task, launches it and, where the child's
 * results matter, waits for the exit before reading them. The fixture supplies a temporary folder
 * that serves as working directory and as the place where children leave evidence for the test to
 * read. Small shell scripts stand in for programs, so the expected text depends on shell quoting
 * rules.
 */
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/task.h"

namespace platform {
namespace {

class TaskTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char folder_template[] = "/tmp/task_test.XXXXXX";
    folder_ = mkdtemp(folder_template);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Gives an empty string when the file can't be opened, so a missing file and an empty one look
  // the same to the caller.
  std::string Read(const std::string& name) const {
    std::ifstream file(folder_ / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(TaskTest, ReportsHowTheChildEnded) {
  struct Case {
    std::string script;
    // The exit code for a normal exit, or the signal number when a signal ended the child.
    int status;
    TerminationReason reason;
  };
  const Case cases[] = {
      {"exit 0", 0, TerminationReason::kExit},
      {"exit 3", 3, TerminationReason::kExit},
      {"kill -TERM $$", SIGTERM, TerminationReason::kUncaughtSignal},
  };
  // The child gets default signal handling, whatever this process set up for itself.
  struct sigaction ignore = {}, previous;
  // Ignored signals and the signal mask both survive fork and exec. Unless Task resets them, the
  // third script's kill would have no effect and its shell would end with status 0 instead of
  // SIGTERM.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ignore, &previous);
  sigset_t term, previous_mask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  // Blocks SIGTERM in this thread as well, because resetting the handler alone would leave the
  // signal pending in the child.
  pthread_sigmask(SIG_BLOCK, &term, &previous_mask);
  for (const Case& c : cases) {
    Task task;
    task.SetExecutablePath("/bin/sh");
    task.SetArguments({"-c", c.script});
    std::string error;
    ASSERT_TRUE(task.Launch(&error)) << error;
    EXPECT_GT(task.ProcessIdentifier(), 0);
    task.WaitUntilExit();
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(task.TerminationStatus(), c.status) << c.script;
    EXPECT_EQ(task.GetTerminationReason(), c.reason) << c.script;
  }
  // The mask goes back first and the handler second; both are process or thread state that later
  // tests would otherwise inherit.
  pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  sigaction(SIGTERM, &previous, nullptr);
}

TEST_F(TaskTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  const std::vector<std::string> arguments = {"two words", "$HOME", "*", "; touch injected",
                                              "'quoted'", ""};
  // With sh -c, the word after the script becomes $0 and the rest become "$@". So the output path
  // travels as $0, and printf repeats its format for each argument, giving one line apiece, with a
  // bare newline for the empty one.
  std::vector<std::string> all = {"-c", "printf '%s\\n' \"$@\" > \"$0\"",
                                  (folder_ / "arguments").string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  Task task;
  task.SetExecutablePath("/bin/sh");
  task.SetArguments(all);
  // If a shell ever evaluated "; touch injected", the file would appear in this folder, where the
  // last check looks for it.
  task.SetCurrentDirectory(folder_.string());
  ASSERT_TRUE(task.Launch());
  task.WaitUntilExit();
  std::string expected;
  for (const std::string& argument : arguments)
    expected += argument + "\n";
  EXPECT_EQ(Read("arguments"), expected);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "injected"));
}

TEST_F(TaskTest, ChildGetsTheGivenEnvironmentAndWorkingFolder) {
  Task task;
  task.SetExecutablePath("/bin/sh");
  task.SetArguments({"-c", "pwd > out; echo \"[$VEK_VALUE][$HOME]\" >> out"});
  // The given map replaces the inherited environment instead of adding to it, which is why $HOME
  // expands to nothing and the second line reads "[a b][]".
  task.SetEnvironment({{"VEK_VALUE", "a b"}});
  task.SetCurrentDirectory(folder_.string());
  ASSERT_TRUE(task.Launch());
  task.WaitUntilExit();
  EXPECT_EQ(task.TerminationStatus(), 0);
  EXPECT_EQ(Read("out"), folder_.string() + "\n[a b][]\n");
}

TEST_F(TaskTest, StandardOutputGoesToTheGivenFileButNeverThroughASymlink) {
  // Longer than "listed\n", so any failure to truncate would leave a tail of the old text behind.
  std::ofstream(folder_ / "out") << "an older and longer text";
  Task task;
  task.SetExecutablePath("/bin/echo");
  task.SetArguments({"listed"});
  task.SetStandardOutputPath((folder_ / "out").string());
  ASSERT_TRUE(task.Launch());
  task.WaitUntilExit();
  EXPECT_EQ(Read("out"), "listed\n");

  std::ofstream(folder_ / "elsewhere") << "kept";
  std::filesystem::create_symlink(folder_ / "elsewhere", folder_ / "link");
  Task linked;
  linked.SetExecutablePath("/bin/echo");
  linked.SetStandardOutputPath((folder_ / "link").string());
  // The launch itself must fail, before echo could write anything through the link; the target's
  // unchanged text confirms it.
  EXPECT_FALSE(linked.Launch());
  EXPECT_EQ(Read("elsewhere"), "kept");
}

TEST_F(TaskTest, OutputPipeGivesWhatTheChildWritesUntilItAndItsChildrenCloseIt) {
  Task task;
  task.SetExecutablePath("/bin/sh");
  // The child's own child keeps the output open after the child has ended; standard input
  // reads nothing, so `cat` ends at once.
  task.SetArguments({"-c", "printf first; cat; (printf ' second') &"});
  task.SetStandardOutputPipe();
  ASSERT_TRUE(task.Launch());
  std::string output;
  // Smaller than the 12 bytes of "first second", so at least three reads are needed and the loop
  // has to join the pieces.
  char buffer[4];
  // A read returns 0 only once every writer has closed the pipe, which includes the background
  // printf that may outlive the shell. Stopping at the shell's exit could lose " second".
  for (ssize_t count; (count = task.ReadStandardOutput(buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(count));
  // Comes after the pipe is drained: a child with more output than the pipe holds would block on
  // writing while the parent blocked here.
  task.WaitUntilExit();
  EXPECT_EQ(output, "first second");
  EXPECT_EQ(task.TerminationStatus(), 0);

  Task without_pipe;
  char byte;
  EXPECT_EQ(without_pipe.ReadStandardOutput(&byte, 1), -1);
}

TEST_F(TaskTest, LaunchFailsWithAReason) {
  std::ofstream(folder_ / "not-executable") << "#!/bin/sh\n";
  // In turn: no path, no such file, a file without execute permission, a directory, and a bare
  // name, which must not be looked up in PATH.
  const std::string cases[] = {"", "/nonexistent/program", (folder_ / "not-executable").string(),
                               folder_.string(), "sh"};
  for (const std::string& path : cases) {
    Task task;
    task.SetExecutablePath(path);
    std::string error;
    EXPECT_FALSE(task.Launch(&error)) << path;
    EXPECT_FALSE(error.empty()) << path;
    EXPECT_FALSE(task.IsRunning()) << path;
    EXPECT_EQ(task.ProcessIdentifier(), 0) << path;
    // Must return at once after a failed launch, as there is no child to wait for; otherwise the
    // test would hang here.
    task.WaitUntilExit();
  }
}

TEST_F(TaskTest, RunsUntilTheChildEndsAndLaunchesOnlyOnce) {
  Task task;
  task.SetExecutablePath("/bin/sleep");
  // Long enough that the child is surely still running during the checks below; the kill then
  // spares the test the full minute.
  task.SetArguments({"60"});
  ASSERT_TRUE(task.Launch());
  EXPECT_TRUE(task.IsRunning());
  std::string error;
  // A second launch is refused with a reason and leaves the first child alone, so the identifier
  // used by kill is still that of the sleep.
  EXPECT_FALSE(task.Launch(&error));
  EXPECT_FALSE(error.empty());
  kill(task.ProcessIdentifier(), SIGKILL);
  task.WaitUntilExit();
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(task.TerminationStatus(), SIGKILL);
  EXPECT_EQ(task.GetTerminationReason(), TerminationReason::kUncaughtSignal);
}

}  // namespace
}  // namespace platform
