/*
 * Carries window events and toolbar actions to the browser, and takes a window through its close.
 * A close normally passes through WindowShouldClose twice: the first pass asks the browser to
 * close and refuses, the second finds the browser window closing, saves the restore state and lets
 * the window go. Moves and resizes keep last_visible_bounds_ current, which the saved state falls
 * back on when the window has no usable bounds of its own. The window and the notification center
 * hold a plain `this`, so the destructor takes it back from both.
 */
#include "browser/root_window_mac_delegate.h"

#include <cctype>
#include <string>

#include "browser/browser_window.h"
#include "browser/prefs.h"
#include "browser/root_window_mac.h"
#include "browser/root_window_mac_bounds.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"

namespace client {

namespace {

// Whether `url` starts with a scheme: a letter, then letters, digits, "+", "-" or ".", then
// ":".
bool HasScheme(const std::string& url) {
  // The casts matter because the character functions are undefined for negative char values, which
  // UTF-8 bytes can be.
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  for (const char c : url) {
    if (c == ':')
      return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return false;
}

}  // namespace

RootWindowDelegate::RootWindowDelegate(std::shared_ptr<platform::Window> window,
                                       RootWindowMac* root_window)
    : window_(std::move(window)), root_window_(root_window) {
  window_->SetDelegate(this);
  platform::NotificationCenter& center = platform::NotificationCenter::Default();
  did_hide_observer_ =
      center.AddObserver(platform::kApplicationDidHideNotification, nullptr,
                         [this](const platform::Notification&) { ApplicationDidHide(); });
  did_unhide_observer_ =
      center.AddObserver(platform::kApplicationDidUnhideNotification, nullptr,
                         [this](const platform::Notification&) { ApplicationDidUnhide(); });
}

RootWindowDelegate::~RootWindowDelegate() {
  // Cleanup has already detached the delegate and dropped the window after a regular close.
  if (window_)
    window_->SetDelegate(nullptr);
  platform::NotificationCenter& center = platform::NotificationCenter::Default();
  center.RemoveObserver(did_hide_observer_);
  center.RemoveObserver(did_unhide_observer_);
}

// The toolbar actions look the browser up on every call and do nothing while there is none.
void RootWindowDelegate::GoBack() {
  if (CefRefPtr<CefBrowser> browser = root_window_->GetBrowser())
    browser->GoBack();
}

void RootWindowDelegate::GoForward() {
  if (CefRefPtr<CefBrowser> browser = root_window_->GetBrowser())
    browser->GoForward();
}

void RootWindowDelegate::Reload() {
  if (CefRefPtr<CefBrowser> browser = root_window_->GetBrowser())
    browser->Reload();
}

void RootWindowDelegate::StopLoading() {
  if (CefRefPtr<CefBrowser> browser = root_window_->GetBrowser())
    browser->StopLoad();
}

void RootWindowDelegate::TakeURLStringValueFrom(const platform::TextField& sender) {
  CefRefPtr<CefBrowser> browser = root_window_->GetBrowser();
  if (!browser)
    return;
  std::string url = sender.StringValue();
  if (!HasScheme(url))
    url = "http://" + url;
  if (CefRefPtr<CefFrame> frame = browser->GetMainFrame())
    frame->LoadURL(url);
}

bool RootWindowDelegate::WindowShouldClose(platform::Window* window) {
  // The manager may drop the last reference to the root window while this runs.
  const std::shared_ptr<RootWindowDelegate> keep_delegate = shared_from_this();
  const scoped_refptr<RootWindow> keep(root_window_);
  // A forced close skips the question to the page and finishes in this one pass.
  if (!force_close_) {
    BrowserWindow* browser_window = root_window_->browser_window();
    if (browser_window && !browser_window->IsClosing()) {
      if (CefRefPtr<CefBrowser> browser = browser_window->GetBrowser()) {
        // The page's unload handlers run first; the browser's close brings the second pass.
        browser->GetHost()->CloseBrowser(false);
        return false;
      }
    }
  }
  // The state has to be saved first, since it is read from the window that Cleanup releases.
  SaveRestoreState();
  Cleanup();
  return true;
}

void RootWindowDelegate::SaveRestoreState() {
  if (window_->IsMiniaturized()) {
    // A miniaturized or zoomed window is saved with the bounds it had before, so that it can be
    // restored to them later.
    prefs::SaveWindowRestorePreferences(CEF_SHOW_STATE_MINIMIZED, last_visible_bounds_);
  } else if (window_->IsZoomed()) {
    prefs::SaveWindowRestorePreferences(CEF_SHOW_STATE_MAXIMIZED, last_visible_bounds_);
  } else {
    // A window that covers its whole screen yields no bounds, and the last visible ones are saved
    // instead.
    std::optional<CefRect> bounds = GetWindowBoundsInScreen(*window_);
    prefs::SaveWindowRestorePreferences(CEF_SHOW_STATE_NORMAL,
                                        bounds ? bounds : last_visible_bounds_);
  }
}

void RootWindowDelegate::Cleanup() {
  // A browser that is not closing yet (a forced close) loses its view with the content view;
  // it is closed once the window is gone.
  BrowserWindow* browser_window = root_window_->browser_window();
  // The reference is taken before the content view goes, and keeps the browser reachable after the
  // root window has been told.
  CefRefPtr<CefBrowser> orphaned_browser =
      browser_window && !browser_window->IsClosing() ? browser_window->GetBrowser() : nullptr;
  // Detaching comes before the reset because the event handlers dereference window_ unchecked; a
  // resize caused by the teardown must not reach them.
  window_->SetDelegate(nullptr);
  window_->SetContentView(std::make_shared<platform::View>(platform::Rect()));
  window_.reset();
  // This may lead to the root window's release; the references held in WindowShouldClose keep both
  // objects alive until it returns.
  root_window_->OnNativeWindowClosed();
  if (orphaned_browser)
    orphaned_browser->GetHost()->CloseBrowser(true);
}

void RootWindowDelegate::StoreVisibleBounds() {
  // With no usable bounds the previous ones stay, so zooming does not overwrite the size to return
  // to.
  if (std::optional<CefRect> bounds = GetWindowBoundsInScreen(*window_))
    last_visible_bounds_ = bounds;
}

void RootWindowDelegate::WindowDidResize(platform::Window* window) {
  StoreVisibleBounds();
}

void RootWindowDelegate::WindowDidMove(platform::Window* window) {
  StoreVisibleBounds();
}

void RootWindowDelegate::WindowDidBecomeKey(platform::Window* window) {
  if (BrowserWindow* browser_window = root_window_->browser_window())
    browser_window->SetFocus(true);
  root_window_->delegate()->OnRootWindowActivated(root_window_);
}

void RootWindowDelegate::WindowDidResignKey(platform::Window* window) {
  if (BrowserWindow* browser_window = root_window_->browser_window())
    browser_window->SetFocus(false);
}

void RootWindowDelegate::WindowDidMiniaturize(platform::Window* window) {
  if (BrowserWindow* browser_window = root_window_->browser_window())
    browser_window->Hide();
}

void RootWindowDelegate::WindowDidDeminiaturize(platform::Window* window) {
  if (BrowserWindow* browser_window = root_window_->browser_window())
    browser_window->Show();
}

bool RootWindowDelegate::IsMiniaturized() const {
  return window_ && window_->IsMiniaturized();
}

// A miniaturized window's browser was already hidden by WindowDidMiniaturize. Skipping it here and
// in ApplicationDidUnhide keeps it hidden when the application comes back while the window is
// still miniaturized.
void RootWindowDelegate::ApplicationDidHide() {
  BrowserWindow* browser_window = root_window_->browser_window();
  if (!IsMiniaturized() && browser_window)
    browser_window->Hide();
}

void RootWindowDelegate::ApplicationDidUnhide() {
  BrowserWindow* browser_window = root_window_->browser_window();
  if (!IsMiniaturized() && browser_window)
    browser_window->Show();
}

}  // namespace client
