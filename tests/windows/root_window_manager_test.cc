/*
 * Checks the manager that keeps the root windows: which one is active, which window a browser
 * identifier leads to, when the main loop is told to quit and which extensions get a window. Tests
 * open windows through the manager and attach browsers by calling each window's client handler
 * delegate. Closing windows or adding extensions from another thread takes effect on the main
 * loop, so those tests join the thread and call DrainMainLoop before looking at the result. The
 * active browser, by contrast, can be read directly from any thread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "browser/root_window_mac.h"
#include "browser/root_window_mac_delegate.h"
#include "browser/root_window_manager.h"
#include "platform/application.h"
#include "platform/window.h"
#include "platform/window_delegate.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::RootWindow;
using client::RootWindowConfig;
using client::RootWindowMac;
using client::RootWindowManager;

class RootWindowManagerTest : public WindowTest {
 protected:
  // Static lookups such as RootWindow::GetForBrowser have no manager argument and find this one
  // through the context.
  RootWindowManagerTest() { context_.manager = &manager_; }

  // The windows are closed while the manager and the browser doubles still exist, since members
  // are destroyed only after this body. The context lets go of the manager last, because closing
  // can still look it up.
  ~RootWindowManagerTest() override {
    manager_.CloseAllWindows(true);
    context_.manager = nullptr;
  }

  // The result is the test's own reference, held beside the manager's. It keeps the object
  // readable after the manager has let go of it.
  scoped_refptr<RootWindow> Open(bool initially_hidden = false) {
    auto config = std::make_unique<RootWindowConfig>();
    config->with_controls = false;
    config->initially_hidden = initially_hidden;
    return manager_.CreateRootWindow(std::move(config));
  }

  // The cast is unchecked and holds only because Open makes native windows, never Views ones.
  static client::ClientHandler::Delegate* HandlerSideOf(const scoped_refptr<RootWindow>& window) {
    return HandlerSide(static_cast<RootWindowMac*>(window.get())->browser_window());
  }

  // The browser goes, and its window after it.
  static void BrowserEnds(const scoped_refptr<RootWindow>& window,
                          CefRefPtr<CefBrowser> browser) {
    client::ClientHandler::Delegate* handler_side = HandlerSideOf(window);
    handler_side->OnBrowserClosing(browser);
    handler_side->OnBrowserClosed(browser);
  }

  CefRefPtr<CefBrowser> ActiveBrowserOnAnotherThread() {
    CefRefPtr<CefBrowser> browser;
    // The main thread waits in join, so the manager has to answer without its help; an answer
    // posted to the main loop would never come. The join also makes it sound to capture the local
    // by reference.
    std::thread([this, &browser] { browser = manager_.GetActiveBrowser(); }).join();
    return browser;
  }

  RootWindowManager manager_{true};
  // The number is the browser's identifier, by which GetWindowForBrowser finds the window.
  BrowserDouble first_browser_{1};
  BrowserDouble second_browser_{2};
};

TEST_F(RootWindowManagerTest, FirstWindowIsActiveAtOnceAndOthersWhenTheyBecomeKey) {
  scoped_refptr<RootWindow> first = Open();
  scoped_refptr<RootWindow> second = Open();
  EXPECT_EQ(manager_.GetActiveRootWindow(), first);
  // The active window has no browser yet, so there is no active browser either.
  EXPECT_EQ(ActiveBrowserOnAnotherThread(), nullptr);

  HandlerSideOf(first)->OnBrowserCreated(first_browser_.browser);
  HandlerSideOf(second)->OnBrowserCreated(second_browser_.browser);
  EXPECT_EQ(ActiveBrowserOnAnotherThread(), first_browser_.browser);

  platform::Window* second_window = PlatformWindow(*second);
  // Calls the delegate as the platform would, so the test does not depend on which window really
  // gets the focus.
  second_window->Delegate()->WindowDidBecomeKey(second_window);
  EXPECT_EQ(manager_.GetActiveRootWindow(), second);
  EXPECT_EQ(ActiveBrowserOnAnotherThread(), second_browser_.browser);

  EXPECT_EQ(manager_.GetWindowForBrowser(1), first);
  EXPECT_EQ(RootWindow::GetForBrowser(2), second);
  EXPECT_EQ(manager_.GetWindowForBrowser(99), nullptr);
}

TEST_F(RootWindowManagerTest, LastWindowGoneQuitsTheMainLoopOnce) {
  scoped_refptr<RootWindow> first = Open();
  scoped_refptr<RootWindow> second = Open();
  HandlerSideOf(first)->OnBrowserCreated(first_browser_.browser);
  HandlerSideOf(second)->OnBrowserCreated(second_browser_.browser);

  BrowserEnds(first, first_browser_.browser);
  // Drained before the count is read, so that a quit posted too early would be noticed.
  DrainMainLoop();
  EXPECT_EQ(message_loop_.quit_count, 0);
  // The destroyed window is no longer the active one (the other may have become key).
  EXPECT_NE(manager_.GetActiveRootWindow(), first);
  // The active browser is kept for reading from other threads and has to change along with the
  // active window.
  EXPECT_NE(manager_.GetActiveBrowser(), first_browser_.browser);
  EXPECT_EQ(manager_.GetWindowForBrowser(1), nullptr);
  // The manager's reference went with the window: only the test's own is left.
  EXPECT_TRUE(first->HasOneRef());

  BrowserEnds(second, second_browser_.browser);
  DrainMainLoop();
  EXPECT_EQ(message_loop_.quit_count, 1);
}

TEST_F(RootWindowManagerTest, CloseAllWindowsFromAnotherThreadClosesThemOnTheMainThread) {
  scoped_refptr<RootWindow> first = Open();
  scoped_refptr<RootWindow> second = Open();
  HandlerSideOf(first)->OnBrowserCreated(first_browser_.browser);
  HandlerSideOf(second)->OnBrowserCreated(second_browser_.browser);

  std::thread([this] { manager_.CloseAllWindows(false); }).join();
  // So far the request is only posted: no browser may be asked to close from the other thread.
  EXPECT_TRUE(first_browser_.closes->empty());
  DrainMainLoop();

  // Each page is asked, none forced.
  EXPECT_EQ(*first_browser_.closes, std::vector<bool>{false});
  EXPECT_EQ(*second_browser_.closes, std::vector<bool>{false});
}

TEST_F(RootWindowManagerTest, ExtensionsWithAPopupPageGetOneHiddenWindowEach) {
  scoped_refptr<RootWindow> main_window = Open();
  // Later counts are relative to this one, as the main window is already among the application's
  // windows.
  const size_t windows_before = platform::Application::Shared()->Windows().size();

  // A missing popup page and an empty one are treated alike: neither gets a window.
  manager_.AddExtension(MakeExtension("noPopup", nullptr));
  manager_.AddExtension(MakeExtension("emptyPopup", ""));
  CefRefPtr<CefExtension> extension = MakeExtension("abc", "popup.html");
  std::thread([this, extension] { manager_.AddExtension(extension); }).join();
  DrainMainLoop();
  // Comes after the drain, when the first "abc" already has its window. A second extension of that
  // name gets none, even with a different popup page.
  manager_.AddExtension(MakeExtension("abc", "other.html"));

  const std::vector<platform::Window*> windows = platform::Application::Shared()->Windows();
  ASSERT_EQ(windows.size(), windows_before + 1);
  platform::Window* extension_window = windows.back();
  EXPECT_FALSE(extension_window->IsVisible());
  // The extension window is never the active one.
  extension_window->Delegate()->WindowDidBecomeKey(extension_window);
  EXPECT_EQ(manager_.GetActiveRootWindow(), main_window);

  // Once its browser shows the extension, a new window asks for it in vain.
  auto* extension_delegate =
      dynamic_cast<client::RootWindowDelegate*>(extension_window->Delegate());
  ASSERT_NE(extension_delegate, nullptr);
  EXPECT_TRUE(extension_delegate->root_window()->WithExtension());
  // The manager recognises the extension by what the browser's host reports, so the double has to
  // name it before the browser arrives.
  ON_CALL(*first_browser_.host, GetExtension()).WillByDefault(testing::Return(extension));
  HandlerSide(extension_delegate->root_window()->browser_window())
      ->OnBrowserCreated(first_browser_.browser);
  // The main window is active but has no browser, and that of the extension window must not stand
  // in for it.
  EXPECT_EQ(ActiveBrowserOnAnotherThread(), nullptr);
  // One ordinary window joins the extension's, which makes two more than at the start.
  Open(true);
  EXPECT_EQ(platform::Application::Shared()->Windows().size(), windows_before + 2);

  // A button that asks for a window that is not made is released at once.
  RootWindow::Delegate& delegate = manager_;
  const CefRefPtr<CefExtension> without_popup = MakeExtension("noPopup", nullptr);
  // Two reasons for getting no window: the first extension already has one, the second has no page
  // to show.
  for (CefRefPtr<CefExtension> asked : {extension, without_popup}) {
    bool released = false;
    delegate.CreateExtensionWindow(asked, CefRect(1, 2, 3, 4), nullptr,
                                   base::BindOnce([](bool* released) { *released = true; },
                                                  &released),
                                   false);
    // The callback has run before the call returns, without any draining; otherwise the button
    // would stay pressed.
    EXPECT_TRUE(released);
  }
  // Neither request added a window, so the count is the same as before the loop.
  EXPECT_EQ(platform::Application::Shared()->Windows().size(), windows_before + 2);
}

}  // namespace
