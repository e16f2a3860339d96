/*
 * Checks how a browser window passes its client handler's notifications on to the root window, and
 * what becomes of them once the browser or the window is gone. The tests call the handler's Notify
 * methods themselves, with a mocked browser in place of the engine's. The delegate turns each call
 * into a string, and the tests compare the list in order. It also owns the browser window, which
 * therefore ends either inside the destroyed callback or by an explicit reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser_window_std_mac.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::BrowserWindow;
using client::BrowserWindowStdMac;

// A windowed browser window whose client handler the test reaches.
class TestBrowserWindow : public BrowserWindowStdMac {
 public:
  using BrowserWindowStdMac::BrowserWindowStdMac;

  CefRefPtr<client::ClientHandler> handler() const { return client_handler_; }
};

// The root window's side: records every call and deletes the browser window when told it
// is destroyed, as the native window does.
class RecordingRootWindow : public BrowserWindow::Delegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override { calls.push_back("created"); }
  void OnBrowserWindowClosing() override { calls.push_back("closing"); }
  void OnBrowserWindowDestroyed() override {
    calls.push_back("destroyed");
    // The object deleted here is the one making this call, so its code can't use its members once
    // the call returns.
    browser_window.reset();
  }
  void OnSetAddress(const std::string& url) override { calls.push_back("address " + url); }
  void OnSetTitle(const std::string& title) override { calls.push_back("title " + title); }
  void OnSetFullscreen(bool fullscreen) override { calls.push_back("fullscreen"); }
  void OnAutoResize(const CefSize& new_size) override { calls.push_back("resize"); }
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) override {
    calls.push_back("loading");
  }
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override {
    calls.push_back("regions");
  }

  std::unique_ptr<TestBrowserWindow> browser_window;
  std::vector<std::string> calls;
};

class BrowserWindowTest : public WindowTest {
 protected:
  BrowserWindowTest() {
    root_.browser_window = std::make_unique<TestBrowserWindow>(&root_, false, "ignored");
  }

  RecordingRootWindow root_;
  BrowserDouble browser_{3};
};

TEST_F(BrowserWindowTest, NothingBeforeTheBrowserExists) {
  TestBrowserWindow* browser_window = root_.browser_window.get();
  EXPECT_EQ(browser_window->GetBrowser(), nullptr);
  EXPECT_EQ(browser_window->GetWindowHandle(), nullptr);
  EXPECT_FALSE(browser_window->IsClosing());
  // The factor isn't taken over: after setting 2.0 the getter still answers 1.0.
  browser_window->SetDeviceScaleFactor(2.0f);
  EXPECT_EQ(browser_window->GetDeviceScaleFactor(), 1.0f);
}

TEST_F(BrowserWindowTest, HandlerNotificationsReachTheRootWindowUntilTheBrowserClosed) {
  TestBrowserWindow* browser_window = root_.browser_window.get();
  CefRefPtr<client::ClientHandler> handler = browser_window->handler();
  // There is no view behind this value; it is only compared with what GetWindowHandle returns.
  auto* view = reinterpret_cast<CefWindowHandle>(0x1234);
  ON_CALL(*browser_.host, GetWindowHandle()).WillByDefault(testing::Return(view));

  handler->NotifyBrowserCreated(browser_.browser);
  EXPECT_EQ(browser_window->GetBrowser(), browser_.browser);
  EXPECT_EQ(browser_window->GetWindowHandle(), view);
  handler->NotifyAddress("http://127.0.0.1/");
  handler->NotifyTitle("Title");
  handler->NotifyLoadingState(false, false, false);
  // From another thread a notification arrives later, on the main thread.
  std::thread([&handler] { handler->NotifyFullscreen(true); }).join();
  // Four calls are recorded directly (created, address, title, loading); the fifth is the
  // fullscreen one, which needs the loop to run.
  EXPECT_TRUE(RunUntil([this] { return root_.calls.size() == 5; }));
  handler->NotifyBrowserClosing(browser_.browser);
  EXPECT_TRUE(browser_window->IsClosing());

  // The root window deletes the browser window while it is told; the handler lets go of it.
  handler->NotifyBrowserClosed(browser_.browser);
  EXPECT_EQ(root_.browser_window, nullptr);
  handler->NotifyTitle("After");
  handler->NotifyAutoResize(CefSize(10, 10));
  std::thread([&handler] { handler->NotifyTitle("Later"); }).join();
  // Gives a task posted by the other thread the chance to run, so that a missing "title Later"
  // means it was dropped and not just late.
  DrainMainLoop();

  EXPECT_EQ(root_.calls, (std::vector<std::string>{"created", "address http://127.0.0.1/",
                                                   "title Title", "loading", "fullscreen",
                                                   "closing", "destroyed"}));
  // The handler stays alive for whoever still holds it; the browser window's reference went.
  EXPECT_TRUE(handler->HasOneRef());
}

TEST_F(BrowserWindowTest, BrowserWindowDeletedBeforeItsBrowserClosedHearsNothingMore) {
  CefRefPtr<client::ClientHandler> handler = root_.browser_window->handler();
  handler->NotifyBrowserCreated(browser_.browser);
  // Here the window goes while the browser is still open, so even the closed notification finds no
  // one to tell and no "destroyed" is recorded.
  root_.browser_window.reset();

  handler->NotifyTitle("After");
  handler->NotifyBrowserClosed(browser_.browser);
  EXPECT_EQ(root_.calls, std::vector<std::string>{"created"});
}

}  // namespace
