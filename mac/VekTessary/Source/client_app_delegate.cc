/*
 * Connects the application object to CEF's windows. Every request starts at the main context's
 * window manager and goes on through the active root window to its browser and view. Each step
 * passes null on, so a request made before CEF is initialised, after its shut-down or with no
 * active window has no effect. The one exception is createApplication, which loads the menu and
 * sets the delegate in any case.
 */
#include "mac/VekTessary/Source/client_app_delegate.h"

#include <memory>

#include "browser/main_context.h"
#include "browser/root_window_manager.h"
#include "mac/VekTessary/Source/client_application.h"
#include "mac/VekTessary/Source/main_menu.h"
#include "platform/application.h"
#include "platform/view.h"

namespace {

// Null outside the time between CEF's initialisation and its shut-down.
client::RootWindowManager* WindowManager() {
  client::MainContext* context = client::MainContext::Get();
  return context ? context->GetRootWindowManager() : nullptr;
}

}  // namespace

ClientAppDelegate::ClientAppDelegate(bool with_osr) : with_osr_(with_osr) {}

void ClientAppDelegate::createApplication(void* object) {
  platform::Application* application = platform::Application::Shared();
  LoadMainMenu(dynamic_cast<ClientApplication*>(application));
  // main has already set this same object as the delegate, so on that path the call changes
  // nothing.
  application->SetDelegate(this);

  auto config = std::make_unique<client::RootWindowConfig>();
  config->always_on_top = true;
  config->with_controls = false;
  config->with_osr = false;
  // The window manager keeps the window.
  if (client::RootWindowManager* manager = WindowManager())
    manager->CreateRootWindow(std::move(config));
}

void ClientAppDelegate::tryToTerminateApplication(platform::Application* application) {
  if (client::RootWindowManager* manager = WindowManager())
    manager->CloseAllWindows(false);
}

scoped_refptr<client::RootWindow> ClientAppDelegate::getActiveRootWindow() {
  client::RootWindowManager* manager = WindowManager();
  return manager ? manager->GetActiveRootWindow() : nullptr;
}

CefRefPtr<CefBrowser> ClientAppDelegate::getActiveBrowser() {
  scoped_refptr<client::RootWindow> root_window = getActiveRootWindow();
  return root_window ? root_window->GetBrowser() : nullptr;
}

platform::Window* ClientAppDelegate::getActiveBrowserNSWindow() {
  CefRefPtr<CefBrowser> browser = getActiveBrowser();
  // The handle has no type of its own. On the Mac CEF gives the browser's view rather than its
  // window, so the window has to be asked of the view.
  auto* view = browser ? static_cast<platform::View*>(browser->GetHost()->GetWindowHandle())
                       : nullptr;
  return view ? view->GetWindow() : nullptr;
}

void ClientAppDelegate::enableAccessibility(bool enable) {
  if (CefRefPtr<CefBrowser> browser = getActiveBrowser())
    browser->GetHost()->SetAccessibilityState(enable ? STATE_ENABLED : STATE_DISABLED);
}

// Neither parameter is read: the active root window is shown even when other windows are visible.
// Returning false tells the application that no default reopening is left to do.
bool ClientAppDelegate::ApplicationShouldHandleReopen(platform::Application* application,
                                                      bool has_visible_windows) {
  if (scoped_refptr<client::RootWindow> root_window = getActiveRootWindow())
    root_window->Show(client::RootWindow::ShowNormal);
  return false;
}
