/*
 * Checks how the tools run a shell script through the authorisation step: which scripts are
 * accepted, how arguments are passed, and how output, fallback and exit status come back. Each
 * test writes small scripts to a temporary folder and keeps an UnprivilegedExecutor alive around
 * the calls, which takes the runs and can list or refuse them. The two privScript overloads are
 * told apart by argument type, a vector for mox-configure and an optional string for the
 * uninstaller. One test gives a file to another user and so needs root.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/common/privileged_script.h"
#include "tools/mox-configure/priv_script.h"
#include "tools/tools_test_support.h"
#include "tools/uninstaller/priv_script.h"

namespace {

using tools_test::CapturedDescriptor;
using tools_test::TempFolder;
using tools_test::UnprivilegedExecutor;

// A printf format that writes `bytes` exactly: every byte as an octal escape.
std::string PrintfFormat(const std::string& bytes) {
  std::string format;
  // The unsigned type matters: a signed 0xC3 would be widened to a negative int and print far more
  // than three digits. As it is, 0xC3 becomes \303 and a percent sign \045, so nothing in the
  // bytes acts as a format or ends the shell's quotes.
  for (unsigned char byte : bytes) {
    char escape[8];
    snprintf(escape, sizeof escape, "\\%03o", byte);
    format += escape;
  }
  return format;
}

class PrivilegedScriptTest : public testing::Test {
 protected:
  // A safe script (owned by us, writable by us alone) with `body`.
  std::string Script(const std::string& body, const std::string& name = "script.sh") {
    const std::string path = folder_ / name;
    tools_test::WriteFile(path, body, 0755);
    return path;
  }

  TempFolder folder_;
};

TEST_F(PrivilegedScriptTest, OutputArrivesInChunksOfAtMost128BytesAndTheLastIsTheResult) {
  // 257 bytes, which arrive as 128, 128 and 1. The two-byte character is cut between the last two
  // chunks, so neither is valid UTF-8 and both are nullopt. The result is then nullopt as well,
  // not the fallback, which is kept for a script that writes nothing.
  const std::string split_character = std::string(255, 'a') + "\xC3\xA9";
  struct Case {
    std::string name;
    std::string output;
    std::vector<std::optional<std::string>> chunks;
    std::optional<std::string> text;
  } cases[] = {
      {"300 bytes",
       std::string(128, 'a') + std::string(128, 'b') + std::string(44, 'c'),
       {std::string(128, 'a'), std::string(128, 'b'), std::string(44, 'c')},
       std::string(44, 'c')},
      {"exactly 128 bytes", std::string(128, 'x'), {std::string(128, 'x')}, std::string(128, 'x')},
      {"nothing", "", {}, "fallback"},
      {"a character split at the last chunk's start",
       split_character,
       {std::string(128, 'a'), std::nullopt, std::nullopt},
       std::nullopt},
      {"whole characters", "d\xC3\xA9j\xC3\xA0 vu", {"d\xC3\xA9j\xC3\xA0 vu"}, "d\xC3\xA9j\xC3\xA0 vu"},
  };
  UnprivilegedExecutor executor;
  for (const Case& c : cases) {
    const std::string script = Script("printf '" + PrintfFormat(c.output) + "'\n");
    std::vector<std::optional<std::string>> chunks;
    CapturedDescriptor standard_output(STDOUT_FILENO);
    const ScriptResult result = RunPrivilegedScript(
        script, {}, "fallback",
        [&](const std::optional<std::string>& text) { chunks.push_back(text); });
    // The raw bytes must reach standard output unchanged even where a chunk could not be turned
    // into text.
    EXPECT_EQ(standard_output.Take(), c.output) << c.name;
    EXPECT_EQ(chunks, c.chunks) << c.name;
    EXPECT_EQ(result.text, c.text) << c.name;
    EXPECT_EQ(result.exit_status, 0) << c.name;
  }
}

TEST_F(PrivilegedScriptTest, TheShellRunsTheScriptByItsFullPathWithOneToFourArguments) {
  // Prints the argument count and then each argument, all followed by a bar. The exit status 3
  // shows that the script's own status is passed back.
  const std::string script = Script("printf '%s|' \"$#\" \"$@\"\nexit 3\n");
  // Lets the script be named by a relative path, while the recorded run must hold the full one.
  chdir(folder_.path().c_str());
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{}, "0|"},
      {{"a b"}, "1|a b|"},
      {{"a", "b", "c", "$HOME"}, "4|a|b|c|$HOME|"},
      {{"a", "b", "c", "d", "e"}, "0|"},
  };
  for (const Case& c : cases) {
    // A new executor for each case, so that runs() holds this case's run alone.
    UnprivilegedExecutor executor;
    CapturedDescriptor standard_output(STDOUT_FILENO);
    const ScriptResult result = privScript("script.sh", c.arguments);
    EXPECT_EQ(standard_output.Take(), c.output);
    EXPECT_EQ(result.text, c.output);
    EXPECT_EQ(result.exit_status, 3);
    ASSERT_EQ(executor.runs().size(), 1u);
    std::vector<std::string> run = {"/bin/sh", script};
    // Five arguments are not cut down to four: the script then gets none at all, hence the "0|"
    // above.
    if (c.arguments.size() <= 4)
      run.insert(run.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(executor.runs()[0], run);
  }
  // The working directory belongs to the whole process, so later tests must not inherit this one.
  chdir("/");
}

TEST_F(PrivilegedScriptTest, EachToolGivesItsOwnFallbackWhenTheScriptWritesNothing) {
  // Puts the argument count in a file and leaves standard output empty, which is what brings out
  // the fallback.
  const std::string script = Script("printf '%s' \"$#\" > \"$(dirname \"$0\")/arguments\"\n");
  UnprivilegedExecutor executor;
  EXPECT_EQ(privScript(script, std::vector<std::string>()).text, "");
  // For the uninstaller's overload the fallback equals the argument: nullopt passes no argument
  // and returns nullopt, "given" passes one and returns "given".
  EXPECT_EQ(privScript(script, std::optional<std::string>()).text, std::nullopt);
  EXPECT_EQ(tools_test::ReadFile(folder_ / "arguments"), "0");
  EXPECT_EQ(privScript(script, std::optional<std::string>("given")).text, "given");
  EXPECT_EQ(tools_test::ReadFile(folder_ / "arguments"), "1");
}

TEST_F(PrivilegedScriptTest, ARefusedAuthorisationRunsNothingAndGivesTheFallback) {
  const std::string script = Script("touch \"$(dirname \"$0\")/ran\"\necho ran\n");
  UnprivilegedExecutor executor(/*refuses=*/true);
  CapturedDescriptor standard_output(STDOUT_FILENO);
  const ScriptResult configure = privScript(script, std::vector<std::string>{"a"});
  const ScriptResult uninstall = privScript(script, std::nullopt);
  EXPECT_EQ(standard_output.Take(), "");
  EXPECT_EQ(configure.text, "");
  EXPECT_EQ(uninstall.text, std::nullopt);
  // A refused authorisation reports 126, unlike the -1 expected in the next test for a script that
  // is turned down before the executor is asked.
  EXPECT_EQ(configure.exit_status, 126);
  EXPECT_EQ(uninstall.exit_status, 126);
  EXPECT_FALSE(tools_test::Exists(folder_ / "ran"));
}

TEST_F(PrivilegedScriptTest, AScriptOthersCouldChangeNeverRuns) {
  const std::string body = "touch \"$(dirname \"$0\")/ran\"\n";
  const std::string safe = Script(body, "safe.sh");
  const std::string world_writable = Script(body, "world.sh");
  // Each file departs from the accepted one in a single respect: here write permission for others,
  // next for the group, then the owner with the mode still 0755.
  chmod(world_writable.c_str(), 0757);
  const std::string group_writable = Script(body, "group.sh");
  chmod(group_writable.c_str(), 0775);
  const std::string foreign = Script(body, "foreign.sh");
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0) << "giving a file away needs root";
  const std::string link = folder_ / "link.sh";
  // The link leads to the very script that is accepted at the end, so being a link is the only
  // ground for refusal.
  ASSERT_EQ(symlink(safe.c_str(), link.c_str()), 0);
  const std::string folder = folder_ / "folder.sh";
  mkdir(folder.c_str(), 0755);
  const std::string unsafe[] = {world_writable, group_writable, foreign, link, folder,
                                folder_ / "missing.sh", ""};
  UnprivilegedExecutor executor;
  for (const std::string& script : unsafe) {
    CapturedDescriptor standard_error(STDERR_FILENO);
    const ScriptResult result = privScript(script, std::nullopt);
    // For the empty path the expected text is just the message's fixed part.
    EXPECT_THAT(standard_error.Take(), testing::HasSubstr("Refusing to run script " + script))
        << script;
    EXPECT_EQ(result.text, std::nullopt) << script;
    EXPECT_EQ(result.exit_status, -1) << script;
  }
  EXPECT_TRUE(executor.runs().empty());
  EXPECT_FALSE(tools_test::Exists(folder_ / "ran"));

  // The same body does leave its mark when accepted, so the missing file above is due to the
  // refusals and not to a script that cannot work.
  privScript(safe, std::nullopt);
  EXPECT_TRUE(tools_test::Exists(folder_ / "ran"));
}

}  // namespace
