/*
 * Checks what root windows share whatever their kind: deletion on the main thread, reading a
 * config from a command line, the choice made by the factory, requests for extension windows and
 * the lookup of a popup's delegate. No browser is reported to any window here, so the tests see
 * the state that creation and Init leave behind. The small classes among the tests stand in for a
 * counted object, a foreign client and a handler delegate without a window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/root_window.h"
#include "browser/root_window_mac.h"
#include "browser/root_window_views.h"
#include "shared/browser/client_handler_std.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::DeleteOnMainThread;
using client::RootWindow;
using client::RootWindowConfig;

// Records the thread that deletes it.
class Probe : public base::RefCountedThreadSafe<Probe, DeleteOnMainThread> {
 public:
  // The destructor writes through this pointer, so the variable must outlive the probe.
  explicit Probe(std::thread::id* deleted_on) : deleted_on_(deleted_on) {}

 private:
  // The destructor is private, so that only the deletion policy can end a probe; a plain delete
  // elsewhere does not compile.
  friend struct DeleteOnMainThread;
  ~Probe() { *deleted_on_ = std::this_thread::get_id(); }

  std::thread::id* const deleted_on_;
};

class RootWindowTest : public WindowTest {};

TEST_F(RootWindowTest, LastReferenceDroppedAnywhereDeletesOnTheMainThread) {
  std::thread::id deleted_on;
  scoped_refptr<Probe> probe = new Probe(&deleted_on);
  // The reference is moved, not copied, into the thread, which makes the one dropped there the
  // last.
  std::thread([probe = std::move(probe)]() mutable { probe = nullptr; }).join();
  // A default id belongs to no thread. It is still there, so the deletion has only been posted and
  // waits for the main loop.
  EXPECT_EQ(deleted_on, std::thread::id());
  DrainMainLoop();
  EXPECT_EQ(deleted_on, std::this_thread::get_id());

  deleted_on = std::thread::id();
  scoped_refptr<Probe> on_main = new Probe(&deleted_on);
  on_main = nullptr;
  // No draining this time: on the main thread the object is deleted right where the last reference
  // goes.
  EXPECT_EQ(deleted_on, std::this_thread::get_id());
}

TEST_F(RootWindowTest, ConfigReadsItsCommandLineOrTheMainContexts) {
  const RootWindowConfig from_context;
  EXPECT_EQ(from_context.command_line, context_.GetCommandLine());
  EXPECT_TRUE(from_context.with_controls);
  EXPECT_EQ(from_context.url, context_.GetMainURL(nullptr));
  EXPECT_EQ(from_context.window_type, client::WindowType::kNormal);
  EXPECT_EQ(from_context.show_state, CEF_SHOW_STATE_NORMAL);
  EXPECT_TRUE(from_context.bounds.IsEmpty());

  // A command line of its own takes the place of the context's, so the switch turns off the
  // controls that were on above.
  const RootWindowConfig own(MakeCommandLine({"--hide-controls", "--url=http://127.0.0.1/x"}));
  EXPECT_FALSE(own.with_controls);
  EXPECT_EQ(own.url, "http://127.0.0.1/x");
}

TEST_F(RootWindowTest, FactoryMakesTheWindowKindAskedForHoldingOneReference) {
  for (const bool use_views : {false, true}) {
    scoped_refptr<RootWindow> window = RootWindow::Create(use_views, nullptr);
    EXPECT_EQ(dynamic_cast<client::RootWindowMac*>(window.get()) != nullptr, !use_views);
    EXPECT_EQ(dynamic_cast<client::RootWindowViews*>(window.get()) != nullptr, use_views);
    // The factory must not leave a reference of its own behind, or the window would never be
    // deleted.
    EXPECT_TRUE(window->HasOneRef());
    EXPECT_EQ(window->IsViewsHosted(), use_views);
    // Init has not been called, so neither kind has a browser or a native handle yet.
    EXPECT_EQ(window->GetBrowser(), nullptr);
    EXPECT_EQ(window->GetWindowHandle(), nullptr);
  }
}

TEST_F(RootWindowTest, AViewsWindowMadeOverAnotherReadsItsParentsCommandLine) {
  auto config = std::make_unique<RootWindowConfig>(MakeCommandLine({"--hide-frame"}));
  RecordingOwner owner;
  scoped_refptr<RootWindow> parent = RootWindow::Create(true, nullptr);
  // The command line comes in with the config, so the parent has to be initialised before the
  // child is created.
  parent->Init(&owner, std::move(config), CefBrowserSettings());
  // The child is never initialised: what it knows of the command line it must have taken from its
  // parent at creation.
  scoped_refptr<RootWindow> child = RootWindow::Create(true, parent);
  EXPECT_TRUE(static_cast<client::RootWindowViews*>(child.get())->command_line()->HasSwitch(
      "hide-frame"));
}

TEST_F(RootWindowTest, ExtensionsChangedAsksForAWindowPerExtensionInSetOrder) {
  RecordingOwner owner;
  scoped_refptr<RootWindow> window = RootWindow::Create(false, nullptr);
  auto config = std::make_unique<RootWindowConfig>();
  config->initially_hidden = true;
  window->Init(&owner, std::move(config), CefBrowserSettings());

  // An empty set is a valid report and must not lead to any request.
  window->OnExtensionsChanged({});
  EXPECT_TRUE(owner.extension_windows.empty());

  // The set decides its own order, which need not be the order written here. The expected values
  // are therefore read by walking the same set.
  const client::ExtensionSet extensions = {MakeExtension("a", "a.html"),
                                           MakeExtension("b", "b.html")};
  window->OnExtensionsChanged(extensions);
  ASSERT_EQ(owner.extension_windows.size(), 2u);
  auto expected = extensions.begin();
  for (const RecordingOwner::ExtensionWindow& asked : owner.extension_windows) {
    EXPECT_EQ(asked.extension, *expected++);
    EXPECT_FALSE(asked.with_osr);
  }
  window->Close(true);
}

// A client that is none of this program's handlers.
class ForeignClient : public CefClient {
  IMPLEMENT_REFCOUNTING(ForeignClient);
};

// A handler delegate that is no Views window.
class NoWindow : public client::ClientHandler::Delegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser>) override {}
  void OnBrowserClosing(CefRefPtr<CefBrowser>) override {}
  void OnBrowserClosed(CefRefPtr<CefBrowser>) override {}
  void OnSetAddress(const std::string&) override {}
  void OnSetTitle(const std::string&) override {}
  void OnSetFullscreen(bool) override {}
  void OnAutoResize(const CefSize&) override {}
  void OnSetLoadingState(bool, bool, bool) override {}
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>&) override {}
};

// The lookup goes from the client to its handler and on to the handler's delegate. It yields a
// delegate only if each step finds the expected type, and null otherwise.
TEST_F(RootWindowTest, APopupGetsAViewsDelegateOnlyFromTheHandlerOfAViewsWindow) {
  RecordingOwner owner;
  scoped_refptr<RootWindow> opener = RootWindow::Create(true, nullptr);
  opener->Init(&owner, std::make_unique<RootWindowConfig>(), CefBrowserSettings());
  scoped_refptr<RootWindow> popup = RootWindow::Create(true, nullptr);
  CefRefPtr<CefClient> popup_client;
  CefWindowInfo window_info;
  CefBrowserSettings settings;
  // `popup_client` goes in empty and is filled by this call with the handler that leads back to
  // the popup.
  popup->InitAsPopup(&owner, true, false, CefPopupFeatures(), window_info, popup_client,
                     settings);
  // Declared before the handler that points to it, so it is destroyed after that handler.
  NoWindow no_window;
  const CefRefPtr<CefClient> other_handler =
      new client::ClientHandlerStd(&no_window, false, std::string());

  auto* views_opener = static_cast<client::RootWindowViews*>(opener.get());
  // Converted to the base type first, because a base part of an object can have another address
  // than the whole.
  client::ViewsWindow::Delegate* popup_delegate = static_cast<client::RootWindowViews*>(popup.get());
  EXPECT_EQ(views_opener->GetDelegateForPopup(popup_client), popup_delegate);
  EXPECT_EQ(views_opener->GetDelegateForPopup(nullptr), nullptr);
  EXPECT_EQ(views_opener->GetDelegateForPopup(new ForeignClient()), nullptr);
  // The handler is of the right kind here, but its delegate is no Views window, so a check of the
  // handler's type alone would not do.
  EXPECT_EQ(views_opener->GetDelegateForPopup(other_handler), nullptr);
}

}  // namespace
