/*
 * Places the browser's view inside a parent view and reads its handle back from the browser host
 * on each request, keeping no copy here. The client handler made in the constructor serves both
 * ways in: CreateBrowser starts a browser with it directly, while GetPopupConfig lends it to a
 * popup that first lives under a temporary parent. ShowPopup later moves that popup's view to its
 * real parent.
 */
#include "browser/browser_window_std_mac.h"

#include "platform/view.h"
#include "shared/browser/client_handler_std.h"

namespace client {

BrowserWindowStdMac::BrowserWindowStdMac(Delegate* delegate,
                                         bool with_controls,
                                         const std::string& startup_url)
    : BrowserWindow(delegate) {
  client_handler_ = new ClientHandlerStd(this, with_controls, startup_url);
}

void BrowserWindowStdMac::CreateBrowser(CefWindowHandle parent_handle,
                                        const CefRect& rect,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context) {
  CefWindowInfo window_info;
  window_info.SetAsChild(parent_handle, rect);
  // The request is asynchronous, so GetWindowHandle can still give null after this returns, until
  // browser_ is set.
  CefBrowserHost::CreateBrowser(window_info, client_handler_, client_handler_->GetStartupURL(),
                                settings, extra_info, request_context);
}

void BrowserWindowStdMac::GetPopupConfig(CefWindowHandle temp_handle,
                                         CefWindowInfo& window_info,
                                         CefRefPtr<CefClient>& client,
                                         CefBrowserSettings& settings) {
  // The empty rectangle is enough here, because ShowPopup sets the size.
  window_info.SetAsChild(temp_handle, CefRect());
  client = client_handler_;
}

void BrowserWindowStdMac::ShowPopup(CefWindowHandle parent_handle,
                                    int x,
                                    int y,
                                    size_t width,
                                    size_t height) {
  auto* view = static_cast<platform::View*>(GetWindowHandle());
  auto* parent = static_cast<platform::View*>(parent_handle);
  if (!view || !parent)
    return;
  // Leaving the old parent can drop the last shared reference to the view; this one keeps it alive
  // until the new parent holds it.
  std::shared_ptr<platform::View> keep = view->shared_from_this();
  view->RemoveFromSuperview();
  parent->AddSubview(keep);
  // Only the size is set; `x` and `y` are not used.
  view->SetFrameSize({double(static_cast<int>(width)), double(static_cast<int>(height))});
}

CefWindowHandle BrowserWindowStdMac::GetWindowHandle() const {
  return browser_ ? browser_->GetHost()->GetWindowHandle() : nullptr;
}

}  // namespace client
