#include "libcef/views/browser_view_impl.h"

#include "libcef/browser/browser_entry_points.h"

namespace cef_internal {

CefRefPtr<CefBrowserView> BrowserViewImpl::Create(CefRefPtr<CefClient> client,
                                                  const CefString& url,
                                                  const CefBrowserSettings& settings,
                                                  CefRefPtr<CefDictionaryValue> extra_info,
                                                  CefRefPtr<CefRequestContext> request_context,
                                                  CefRefPtr<CefBrowserViewDelegate> delegate) {
  CefRefPtr<BrowserViewImpl> view = new BrowserViewImpl(delegate);
  CefWindowInfo window_info;
  window_info.SetAsChild(view->view(), CefRect());
  view->browser_ =
      CreateBrowserSync(window_info, client, url, settings, extra_info, request_context);
  return view->browser_ ? view : nullptr;
}

BrowserViewImpl::BrowserViewImpl(CefRefPtr<CefBrowserViewDelegate> delegate)
    : ViewImpl<CefBrowserView>(delegate, &MakeHosted<platform::View>, true) {}

BrowserViewImpl::~BrowserViewImpl() = default;

CefRefPtr<CefBrowser> BrowserViewImpl::GetBrowser() {
  return browser_ && browser_->IsValid() ? browser_ : nullptr;
}

void BrowserViewImpl::RequestFocus() {
  if (focusable() && visible() && window() && GetBrowser())
    browser_->GetHost()->SetFocus(true);
}

}  // namespace cef_internal
