#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/alert.h"
#include "platform/authorization.h"
#include "platform/bundle.h"
#include "tools/mox-configure/priv_script.h"
#include "tools/tools_test_support.h"
#include "tools/uninstaller/uninstall_controller.h"

// These tests run the real pkexec, which asks polkit's daemon over the system message bus
// (with_system_bus.sh brings the bus up): polkit lets root through without a prompt and
// refuses a user who cannot authenticate, since no authentication agent runs here.
namespace {

using tools_test::CapturedDescriptor;
using tools_test::TempFolder;

constexpr uid_t kNobody = 65534;

// What pkexec tells the program it runs, and who runs it.
constexpr char kReportingScript[] =
    "printf 'uid=%s pkexec_uid=%s args=%s|%s\\n' \"$(id -u)\" \"$PKEXEC_UID\" \"$1\" \"$2\"\n"
    "touch \"$(dirname \"$0\")/ran\"\n";

class PkexecTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(geteuid(), 0u) << "these tests run pkexec as root, as CI does";
    ASSERT_EQ(access(platform::kPkexecPath, X_OK), 0) << "pkexec is missing (scripts/install-deps)";
    script_ = folder_ / "script.sh";
    tools_test::WriteFile(script_, kReportingScript, 0755);
  }

  TempFolder folder_;
  std::string script_;
};

TEST_F(PkexecTest, ARootOwnedScriptRunsAsRootAndItsOutputReachesStandardOutput) {
  CapturedDescriptor standard_output(STDOUT_FILENO);
  const ScriptResult result = privScript(script_, {"two words", "$HOME"});
  const std::string expected = "uid=0 pkexec_uid=0 args=two words|$HOME\n";
  EXPECT_EQ(standard_output.Take(), expected);
  EXPECT_EQ(result.text, expected);
  EXPECT_EQ(result.exit_status, 0);
}

// A user polkit does not allow: the prompt cannot be answered, so pkexec refuses.
TEST_F(PkexecTest, AUserPolkitRefusesRunsNothing) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    // No controlling terminal, so that pkexec cannot ask on one either.
    setsid();
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
      _exit(1);
    const ScriptResult result = privScript(script_, std::vector<std::string>());
    const std::string line = std::to_string(result.exit_status) + " [" + *result.text + "]";
    _exit(write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
  }
  close(report[1]);
  std::string line;
  char buffer[64];
  for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<size_t>(count));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not report";
  EXPECT_TRUE(line == "126 []" || line == "127 []") << line;
  EXPECT_FALSE(tools_test::Exists(folder_ / "ran"));
}

TEST_F(PkexecTest, TheUninstallerRunsItsScriptAsRoot) {
  tools_test::WriteFile(folder_ / ".Uninstaller.sh", "id -u > \"$(dirname \"$0\")/uid\"\n", 0755);
  const std::string executable = folder_ / "uninstaller.app/Contents/MacOS/uninstaller";
  tools_test::WriteFile(executable, "", 0755);
  std::vector<std::string> alerts;
  platform::Alert::SetModalHandlerForTesting([&](const platform::Alert& alert) {
    alerts.push_back(alert.MessageText());
    return alerts.size() == 1 ? platform::kAlertSecondButtonReturn
                              : platform::kAlertFirstButtonReturn;
  });
  auto* application = tools_test::RecordingApplication::Get();
  ASSERT_NE(application, nullptr);
  UninstallController controller{platform::Bundle(executable)};
  controller.ApplicationDidFinishLaunching(application);
  platform::Alert::SetModalHandlerForTesting(nullptr);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Warning", "Done."}));
  EXPECT_EQ(tools_test::ReadFile(folder_ / "uid"), "0\n");
  EXPECT_EQ(application->terminations, 1);
}

}  // namespace
