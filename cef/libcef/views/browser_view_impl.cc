/*
 * Creates a browser inside a view's platform view and keeps a map from browser id to view, so that
 * GetForBrowser can find the view again. Create adds the entry and the destructor removes it; the
 * map holds bare pointers, so it doesn't keep views alive.
 */
#include "libcef/views/browser_view_impl.h"

#include <map>

#include "libcef/browser/browser_entry_points.h"

namespace cef_internal {

namespace {

// Browser id to the browser view showing it; UI thread.
std::map<int, BrowserViewImpl*>& BrowserViews() {
  static std::map<int, BrowserViewImpl*> views;
  return views;
}

}  // namespace

CefRefPtr<CefBrowserView> BrowserViewImpl::Create(CefRefPtr<CefClient> client,
                                                  const CefString& url,
                                                  const CefBrowserSettings& settings,
                                                  CefRefPtr<CefDictionaryValue> extra_info,
                                                  CefRefPtr<CefRequestContext> request_context,
                                                  CefRefPtr<CefBrowserViewDelegate> delegate) {
  CefRefPtr<BrowserViewImpl> view = new BrowserViewImpl(delegate);
  CefWindowInfo window_info;
  // The view has to exist first, as its platform view is the browser's parent.
  window_info.SetAsChild(view->view(), CefRect());
  view->browser_ =
      CreateBrowserSync(window_info, client, url, settings, extra_info, request_context);
  // On failure no map entry has been made, and the destructor, seeing no browser_, has none to
  // remove.
  if (!view->browser_)
    return nullptr;
  BrowserViews()[view->browser_->GetIdentifier()] = view.get();
  return view;
}

BrowserViewImpl::BrowserViewImpl(CefRefPtr<CefBrowserViewDelegate> delegate)
    : ViewImpl<CefBrowserView>(delegate, &MakeHosted<platform::View>, true) {}

BrowserViewImpl::~BrowserViewImpl() {
  if (browser_)
    BrowserViews().erase(browser_->GetIdentifier());
}

CefRefPtr<CefBrowserView> BrowserViewImpl::GetForBrowser(int browser_id) {
  const auto found = BrowserViews().find(browser_id);
  return found != BrowserViews().end() ? found->second : nullptr;
}

CefRefPtr<CefBrowser> BrowserViewImpl::GetBrowser() {
  // browser_ itself stays set after the browser becomes invalid, because the destructor still
  // needs its identifier.
  return browser_ && browser_->IsValid() ? browser_ : nullptr;
}

void BrowserViewImpl::RequestFocus() {
  if (focusable() && visible() && window() && GetBrowser())
    browser_->GetHost()->SetFocus(true);
}

}  // namespace cef_internal
