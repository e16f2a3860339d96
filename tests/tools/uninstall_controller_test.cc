/*
 * Takes the uninstaller's controller through its whole dialogue, from the question to the report,
 * for a user who declines, a missing script, a success, a failure and a refused authorisation. For
 * each case a bundle is laid out in a new folder, the alert handler and the executor are
 * installed, and one call to ApplicationDidFinishLaunching does the rest. The alerts, the script's
 * trace and the requests to quit are then compared.
 */
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/alert.h"
#include "platform/bundle.h"
#include "tools/tools_test_support.h"
#include "tools/uninstaller/uninstall_controller.h"

// The uninstaller's dialogue, its alerts answered through the platform's seam and its script
// run through the stand-in for pkexec.
namespace {

using tools_test::TempFolder;

TEST(UninstallControllerTest, ConfirmsRunsTheScriptBesideTheBundleAndSaysHowItWent) {
  struct Case {
    std::string name;
    bool confirms;
    const char* script;  // null: no script beside the bundle
    bool refuses;
    std::vector<std::string> alerts;  // message and informative text of each alert
    bool runs;
  } cases[] = {
      {"no", false, "exit 0", false, {"Warning"}, false},
      {"no script", true, nullptr, false, {"Warning", "Error.", "The uninstaller is broken."}, false},
      {"success", true, "exit 0", false, {"Warning", "Done.", "The uninstaller has finished."}, true},
      {"failure", true, "exit 1", false,
       {"Warning", "Error.", "The uninstaller did not finish."}, true},
      {"refused", true, "exit 0", true,
       {"Warning", "Error.", "The uninstaller did not finish."}, false},
  };
  auto* application = tools_test::RecordingApplication::Get();
  ASSERT_NE(application, nullptr);
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string executable = folder / "uninstaller.app/Contents/MacOS/uninstaller";
    tools_test::WriteFile(executable, "", 0755);
    if (c.script) {
      // The script writes its argument count into `ran` in its own folder before it exits. "0\n"
      // therefore means that it ran without arguments, and a missing file reads as "".
      tools_test::WriteFile(folder / ".Uninstaller.sh",
                            "echo \"$#\" > \"$(dirname \"$0\")/ran\"\n" + std::string(c.script),
                            0755);
    }
    std::vector<std::string> alerts;
    std::vector<std::string> first_alert;
    platform::Alert::SetModalHandlerForTesting([&](const platform::Alert& alert) {
      if (alerts.empty()) {
        first_alert = {alert.WindowTitle(), alert.ButtonTitles()[0], alert.ButtonTitles()[1]};
        EXPECT_EQ(alert.Style(), platform::AlertStyle::kCritical);
      } else {
        EXPECT_EQ(alert.ButtonTitles(), std::vector<std::string>{"OK"});
      }
      alerts.push_back(alert.MessageText());
      // The first alert adds its message alone, later ones add message and informative text, so a
      // success leaves three strings.
      if (alerts.size() > 1)
        alerts.push_back(alert.InformativeText());
      else
        EXPECT_EQ(alert.InformativeText(), "Are you sure you want to uninstall this product?");
      // The size is 1 just during the first alert, so "Yes" can answer the question alone and
      // later alerts get their first button.
      return c.confirms && alerts.size() == 1 ? platform::kAlertSecondButtonReturn
                                              : platform::kAlertFirstButtonReturn;
    });
    tools_test::UnprivilegedExecutor executor(c.refuses);
    application->terminations = 0;
    UninstallController controller{platform::Bundle(executable)};
    // The paths are compared as text, so the ".." must stay unresolved.
    EXPECT_EQ(controller.UninstallScriptPath(), folder / "uninstaller.app/../.Uninstaller.sh");
    controller.ApplicationDidFinishLaunching(application);
    // The handler refers to variables of this pass of the loop and must be gone before they are.
    platform::Alert::SetModalHandlerForTesting(nullptr);

    EXPECT_EQ(alerts, c.alerts) << c.name;
    EXPECT_EQ(first_alert, (std::vector<std::string>{"VEK TESSARY Uninstaller", "No", "Yes"}))
        << c.name;
    EXPECT_EQ(tools_test::ReadFile(folder / "ran"), c.runs ? "0\n" : "") << c.name;
    // Each outcome ends in one request to quit, a declined question included.
    EXPECT_EQ(application->terminations, 1) << c.name;
  }
}

}  // namespace
