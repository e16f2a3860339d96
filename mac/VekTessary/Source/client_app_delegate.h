#ifndef MAC_VEKTESSARY_SOURCE_CLIENT_APP_DELEGATE_H_
#define MAC_VEKTESSARY_SOURCE_CLIENT_APP_DELEGATE_H_

#include "browser/root_window.h"
#include "platform/application_delegate.h"

namespace platform {
class Window;
}

// The shared application's delegate: loads the main menu, asks for the first window and
// answers the application's requests through the window manager. Main thread.
class ClientAppDelegate : public platform::ApplicationDelegate {
 public:
  // `with_osr`: CEF renders windowless; the first window is windowed all the same.
  explicit ClientAppDelegate(bool with_osr);
  ClientAppDelegate(const ClientAppDelegate&) = delete;
  ClientAppDelegate& operator=(const ClientAppDelegate&) = delete;

  // Loads the main menu, becomes the application's delegate and asks the window manager for
  // the first window. `object` is not read.
  void createApplication(void* object);

  // Closes every root window without forcing it; the application ends once they are gone.
  void tryToTerminateApplication(platform::Application* application);

  // The window manager's active root window, or null.
  scoped_refptr<client::RootWindow> getActiveRootWindow();
  // The active root window's browser, or null.
  CefRefPtr<CefBrowser> getActiveBrowser();
  // The window that holds the active browser's view, or null.
  platform::Window* getActiveBrowserNSWindow();
  // Sets the active browser's accessibility state, when there is an active browser.
  void enableAccessibility(bool enable);
  // Actions of the main menu; they do nothing.
  void showNavBar(void* sender) {}
  void captureDisplays() {}
  void releaseDisplays() {}

  // platform::ApplicationDelegate methods:
  bool ApplicationShouldHandleReopen(platform::Application* application,
                                     bool has_visible_windows) override;

 private:
  const bool with_osr_;
};

#endif  // MAC_VEKTESSARY_SOURCE_CLIENT_APP_DELEGATE_H_
