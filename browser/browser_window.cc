/*
 * Passes the client handler's browser events on to the root window's delegate, and keeps the
 * browser reference and the closing flag that go with them. The reference is held from creation
 * until the browser has closed, when the handler is let go as well.
 */
#include "browser/browser_window.h"

namespace client {

BrowserWindow::~BrowserWindow() {
  // A browser that outlives its window must not report to it.
  if (client_handler_)
    client_handler_->DetachDelegate();
}

void BrowserWindow::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  browser_ = browser;
  delegate_->OnBrowserCreated(browser);
}

void BrowserWindow::OnBrowserClosing(CefRefPtr<CefBrowser> browser) {
  is_closing_ = true;
  delegate_->OnBrowserWindowClosing();
}

void BrowserWindow::OnBrowserClosed(CefRefPtr<CefBrowser> browser) {
  // Members are cleared before the delegate is told, as none may be touched after that call. With
  // the handler null, the destructor has nothing left to detach.
  browser_ = nullptr;
  client_handler_->DetachDelegate();
  client_handler_ = nullptr;
  // May delete this browser window.
  delegate_->OnBrowserWindowDestroyed();
}

void BrowserWindow::OnSetAddress(const std::string& url) {
  delegate_->OnSetAddress(url);
}

void BrowserWindow::OnSetTitle(const std::string& title) {
  delegate_->OnSetTitle(title);
}

void BrowserWindow::OnSetFullscreen(bool fullscreen) {
  delegate_->OnSetFullscreen(fullscreen);
}

void BrowserWindow::OnAutoResize(const CefSize& new_size) {
  delegate_->OnAutoResize(new_size);
}

void BrowserWindow::OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  delegate_->OnSetLoadingState(is_loading, can_go_back, can_go_forward);
}

void BrowserWindow::OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  delegate_->OnSetDraggableRegions(regions);
}

}  // namespace client
