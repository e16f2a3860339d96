#ifndef TESTS_WINDOWS_WINDOW_TEST_SUPPORT_H_
#define TESTS_WINDOWS_WINDOW_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "browser/image_cache.h"
#include "browser/main_context_impl.h"
#include "browser/root_window.h"
#include "common/main_message_loop_std.h"
#include "shared/browser/client_handler.h"

namespace client {
class BrowserWindow;
class RootWindowManager;
}  // namespace client

namespace platform {
class Window;
struct Rect;
// Prints rectangles in failure messages.
void PrintTo(const Rect& rect, std::ostream* os);
}  // namespace platform

void PrintTo(const CefRect& rect, std::ostream* os);

// The main loop of the browser process, counting its Quit calls.
class CountingMessageLoop : public client::MainMessageLoopStd {
 public:
  void Quit() override { ++quit_count; }

  int quit_count = 0;
};

// The main context while CEF runs, with the window manager a test chooses.
class TestMainContext : public client::MainContextImpl {
 public:
  explicit TestMainContext(CefRefPtr<CefCommandLine> command_line)
      : MainContextImpl(command_line, true) {}

  client::RootWindowManager* GetRootWindowManager() override { return manager; }

  client::RootWindowManager* manager = nullptr;
};

// Owns root windows as the window manager does and records what they tell it.
class RecordingOwner : public client::RootWindow::Delegate {
 public:
  // RootWindow::Delegate methods:
  CefRefPtr<CefRequestContext> GetRequestContext() override { return nullptr; }
  void GetRequestContext(
      base::OnceCallback<void(CefRefPtr<CefRequestContext>)> callback) override {}
  scoped_refptr<client::ImageCache> GetImageCache() override { return nullptr; }
  void OnTest(client::RootWindow* root_window, int test_id) override {}
  void OnExit(client::RootWindow* root_window) override {}
  // Drops the owner's reference, as the manager does.
  void OnRootWindowDestroyed(client::RootWindow* root_window) override;
  void OnRootWindowActivated(client::RootWindow* root_window) override {
    activated.push_back(root_window);
  }
  void OnBrowserCreated(client::RootWindow* root_window,
                        CefRefPtr<CefBrowser> browser) override {
    created_browsers.push_back(browser);
  }
  void CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                             const CefRect& source_bounds,
                             CefRefPtr<CefWindow> parent_window,
                             base::OnceClosure close_callback,
                             bool with_osr) override {
    extension_windows.push_back({extension, with_osr});
  }

  struct ExtensionWindow {
    CefRefPtr<CefExtension> extension;
    bool with_osr;
  };

  scoped_refptr<client::RootWindow> held;
  std::vector<client::RootWindow*> destroyed;
  std::vector<client::RootWindow*> activated;
  std::vector<CefRefPtr<CefBrowser>> created_browsers;
  std::vector<ExtensionWindow> extension_windows;
};

// "VEK TESSARY" followed by `switches`.
CefRefPtr<CefCommandLine> MakeCommandLine(std::initializer_list<const char*> switches);

// The browser process as its windows see it before the engine runs: the shared application
// object, the main loop and the main context; the global command line holds `switches`.
class WindowTest : public testing::Test {
 protected:
  explicit WindowTest(const std::vector<const char*>& switches = {});
  ~WindowTest() override;

  // Runs the main loop until `condition` holds; false when it did not within a generous bound.
  bool RunUntil(const std::function<bool()>& condition);
  // Runs the main loop until everything posted to it before this call has run.
  void DrainMainLoop();

  CountingMessageLoop message_loop_;
  TestMainContext context_;
};

// The test name of a parameter with a `name`.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// The platform window of `root_window`; null when it has none.
platform::Window* PlatformWindow(const client::RootWindow& root_window);

// The browser window's side that the client handler calls.
client::ClientHandler::Delegate* HandlerSide(client::BrowserWindow* browser_window);

#endif  // TESTS_WINDOWS_WINDOW_TEST_SUPPORT_H_
