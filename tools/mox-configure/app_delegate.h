#ifndef TOOLS_MOX_CONFIGURE_APP_DELEGATE_H_
#define TOOLS_MOX_CONFIGURE_APP_DELEGATE_H_

#include <memory>
#include <string>

#include "platform/application_delegate.h"
#include "platform/bundle.h"
#include "platform/window_delegate.h"

namespace platform {
class Button;
class TextField;
class Window;
}  // namespace platform

// The configuration assistant's window: asks for the caching server, the HTTPS proxy and the
// update choice, writes them into "VekConfiguration.json" inside the browser's bundle
// (through the privileged script "finish" when it cannot itself), then starts the browser in
// readiness mode and quits. Main thread.
class AppDelegate : public platform::ApplicationDelegate, public platform::WindowDelegate {
 public:
  // The window and its controls, made by LoadMainWindow.
  struct Outlets {
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TextField> moxURLfield;   // the caching server's address
    std::shared_ptr<platform::TextField> moxPortfield;  // the HTTPS proxy
    std::shared_ptr<platform::Button> moxCheckbox;      // use a caching server
    std::shared_ptr<platform::Button> autoUpdateCheckbox;
    std::shared_ptr<platform::Button> cancelButton;
  };

  // `bundle`: this tool's bundle, which sits in the browser bundle's Contents/Frameworks.
  explicit AppDelegate(const platform::Bundle& bundle);
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;
  ~AppDelegate() override;

  void SetOutlets(Outlets outlets);
  const Outlets& outlets() const { return outlets_; }

  // "VekConfiguration.json" in the browser's bundle folder (beside its Contents); in this
  // tool's bundle when it does not sit in a "Frameworks" folder.
  std::string pathToConfigFile() const;
  // "Contents/MacOS/VEK TESSARY" of the bundle that holds this tool.
  std::string BrowserExecutablePath() const;

  // Actions:
  // Enables the address field while `sender` (the caching-server box) is checked.
  void setCheckboxL(platform::Button* sender);
  // Writes the window's values and starts the browser; with the box checked and no address,
  // shows the "Warning" alert instead.
  void setURL(platform::Button* sender);
  // Starts the browser without writing anything.
  void cancel(platform::Button* sender);
  // Starts the browser with "--vek-readiness", without waiting for it, and quits.
  void wrapUpAndLaunchReadiness();

  // platform::ApplicationDelegate methods:
  void ApplicationDidFinishLaunching(platform::Application* application) override;

  // platform::WindowDelegate methods:
  // Closing the window quits the tool; the browser is not started.
  void WindowWillClose(platform::Window* window) override;

 private:
  // Writes `text` to a temporary file and has the "finish" script put it at `target`.
  void WriteWithPrivileges(const std::string& text, const std::string& target);

  const platform::Bundle bundle_;
  Outlets outlets_;
};

#endif  // TOOLS_MOX_CONFIGURE_APP_DELEGATE_H_
