/*
 * Does all its work in the launch callback, as a straight run of modal alerts around one
 * privileged script call. Each way through it, whether refusal, missing script, failure or
 * success, ends in Terminate.
 */
#include "tools/uninstaller/uninstall_controller.h"

#include <sys/stat.h>

#include "platform/alert.h"
#include "platform/application.h"
#include "platform/log.h"
#include "tools/uninstaller/priv_script.h"

namespace {

// True for whatever stat can reach, a directory included; a dangling link or an unsearchable
// parent folder counts as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool UserConfirms() {
  const std::unique_ptr<platform::Alert> alert = UninstallController::makeAlertWithTitle(
      "Warning", "Are you sure you want to uninstall this product?", "No", "Yes");
  alert->SetWindowTitle("VEK TESSARY Uninstaller");
  alert->SetAlertStyle(platform::AlertStyle::kCritical);
  // "No" is added first and so answers kAlertFirstButtonReturn; every other result counts as
  // consent, so swapping the two titles would invert the answer.
  return alert->RunModal() != platform::kAlertFirstButtonReturn;
}

void Tell(const std::string& title, const std::string& message) {
  UninstallController::makeAlertWithTitle(title, message, "OK", std::nullopt)->RunModal();
}

}  // namespace

UninstallController::UninstallController(const platform::Bundle& bundle) : bundle_(bundle) {}

std::unique_ptr<platform::Alert> UninstallController::makeAlertWithTitle(
    const std::string& title, const std::string& message, const std::string& defaulButton,
    const std::optional<std::string>& otherButton) {
  auto alert = std::make_unique<platform::Alert>();
  alert->SetMessageText(title);
  alert->SetInformativeText(message);
  alert->AddButton(defaulButton);
  if (otherButton)
    alert->AddButton(*otherButton);
  return alert;
}

std::string UninstallController::UninstallScriptPath() const {
  // The ".." stays in the string for the file system to resolve: "/Apps/U.app" gives
  // "/Apps/U.app/../.Uninstaller.sh".
  return bundle_.BundlePath() + "/../.Uninstaller.sh";
}

void UninstallController::ApplicationDidFinishLaunching(platform::Application* application) {
  if (!UserConfirms()) {
    application->Terminate(this);
    // Without this return, a Terminate that comes back would let the script run after a refusal.
    return;
  }
  const std::string script = UninstallScriptPath();
  platform::Log::Write("Uninstalling " + script);
  if (!Exists(script)) {
    Tell("Error.", "The uninstaller is broken.");
    application->Terminate(this);
    return;
  }
  const ScriptResult result = privScript(script, std::nullopt);
  // Only the exit status decides the outcome; the script's text is not shown here.
  if (result.exit_status == 0) {
    Tell("Done.", "The uninstaller has finished.");
  } else {
    platform::Log::Write("The uninstall script ended with status " +
                         std::to_string(result.exit_status));
    Tell("Error.", "The uninstaller did not finish.");
  }
  application->Terminate(this);
}
