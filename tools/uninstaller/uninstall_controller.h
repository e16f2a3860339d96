#ifndef TOOLS_UNINSTALLER_UNINSTALL_CONTROLLER_H_
#define TOOLS_UNINSTALLER_UNINSTALL_CONTROLLER_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/application_delegate.h"
#include "platform/bundle.h"

namespace platform {
class Alert;
}

// The uninstaller's whole dialogue: after a confirmation it runs the uninstall script that
// lies beside the uninstaller's bundle with administrator rights, says how that went and
// quits. Main thread.
class UninstallController : public platform::ApplicationDelegate {
 public:
  // `bundle`: the uninstaller's own bundle.
  explicit UninstallController(const platform::Bundle& bundle);

  // A new alert with `title` as its message, `message` as its explanation, a first button
  // `defaulButton` and, when given, a second one `otherButton`.
  static std::unique_ptr<platform::Alert> makeAlertWithTitle(
      const std::string& title, const std::string& message, const std::string& defaulButton,
      const std::optional<std::string>& otherButton);

  // "<bundle>/../.Uninstaller.sh": the script in the folder that holds the bundle.
  std::string UninstallScriptPath() const;

  // platform::ApplicationDelegate methods:
  void ApplicationDidFinishLaunching(platform::Application* application) override;

 private:
  const platform::Bundle bundle_;
};

#endif  // TOOLS_UNINSTALLER_UNINSTALL_CONTROLLER_H_
