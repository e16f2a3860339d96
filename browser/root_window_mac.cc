/*
 * Forwards the calls of both base interfaces to one RootWindowMacImpl, which does the window's
 * work. The implementation is created with this object and given a reference back to it, while
 * delegate_ stays here and is set by Init.
 */
#include "browser/root_window_mac.h"

#include "browser/root_window_mac_impl.h"
#include "include/base/cef_logging.h"

namespace client {

// *this is still under construction when it is passed, so the implementation's constructor must
// not call back into it.
RootWindowMac::RootWindowMac() : impl_(new RootWindowMacImpl(*this)) {}

// Defined here because releasing impl_ needs the complete RootWindowMacImpl, which the header only
// forward-declares.
RootWindowMac::~RootWindowMac() = default;

void RootWindowMac::Init(RootWindow::Delegate* delegate,
                         std::unique_ptr<RootWindowConfig> config,
                         const CefBrowserSettings& settings) {
  // Set before the implementation starts, so that anything reading delegate() during its Init
  // already finds the manager. The config is moved on and is null here afterwards.
  delegate_ = delegate;
  impl_->Init(delegate, std::move(config), settings);
}

void RootWindowMac::InitAsPopup(RootWindow::Delegate* delegate,
                                bool with_controls,
                                bool with_osr,
                                const CefPopupFeatures& popup_features,
                                CefWindowInfo& window_info,
                                CefRefPtr<CefClient>& client,
                                CefBrowserSettings& settings) {
  // Reaching this is a programming error; no window is made and the caller's window info, client
  // and settings stay untouched.
  NOTREACHED() << "Popups get no native window.";
}

void RootWindowMac::Show(ShowMode mode) {
  impl_->Show(mode);
}

void RootWindowMac::Hide() {
  impl_->Hide();
}

void RootWindowMac::SetBounds(int x, int y, size_t width, size_t height) {
  impl_->SetBounds(x, y, width, height);
}

void RootWindowMac::Close(bool force) {
  impl_->Close(force);
}

void RootWindowMac::SetDeviceScaleFactor(float device_scale_factor) {
  impl_->SetDeviceScaleFactor(device_scale_factor);
}

float RootWindowMac::GetDeviceScaleFactor() const {
  return impl_->GetDeviceScaleFactor();
}

CefRefPtr<CefBrowser> RootWindowMac::GetBrowser() const {
  return impl_->GetBrowser();
}

CefWindowHandle RootWindowMac::GetWindowHandle() const {
  return impl_->GetWindowHandle();
}

bool RootWindowMac::WithWindowlessRendering() const {
  return impl_->WithWindowlessRendering();
}

bool RootWindowMac::WithExtension() const {
  return impl_->WithExtension();
}

void RootWindowMac::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  impl_->OnBrowserCreated(browser);
}

// One of two closing signals, the other being OnNativeWindowClosed; the manager is told of the end
// only when both browser and window are gone.
void RootWindowMac::OnBrowserWindowDestroyed() {
  impl_->OnBrowserWindowDestroyed();
}

void RootWindowMac::OnSetAddress(const std::string& url) {
  impl_->OnSetAddress(url);
}

void RootWindowMac::OnSetTitle(const std::string& title) {
  impl_->OnSetTitle(title);
}

void RootWindowMac::OnAutoResize(const CefSize& new_size) {
  impl_->OnAutoResize(new_size);
}

void RootWindowMac::OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  impl_->OnSetLoadingState(is_loading, can_go_back, can_go_forward);
}

BrowserWindow* RootWindowMac::browser_window() const {
  return impl_->browser_window();
}

void RootWindowMac::OnNativeWindowClosed() {
  impl_->OnNativeWindowClosed();
}

}  // namespace client
