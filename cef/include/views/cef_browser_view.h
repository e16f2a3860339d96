#ifndef CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/views/cef_browser_view_delegate.h"
#include "include/views/cef_view.h"

// A view that shows a browser: the windowed browser's view fills it, takes its size and
// takes the keyboard focus with it. When the browser closes and its life-span handler's
// DoClose leaves it to the framework, the browser view's window closes. UI thread.
class CefBrowserView : public CefView {
 public:
  // A browser view whose browser is created at once with `client` on `url` (as
  // CefBrowserHost::CreateBrowserSync); null when the framework does not run. `extra_info`,
  // `request_context` and `delegate` may be null.
  static CefRefPtr<CefBrowserView> CreateBrowserView(
      CefRefPtr<CefClient> client,
      const CefString& url,
      const CefBrowserSettings& settings,
      CefRefPtr<CefDictionaryValue> extra_info,
      CefRefPtr<CefRequestContext> request_context,
      CefRefPtr<CefBrowserViewDelegate> delegate);

  // The browser view that shows `browser`; null when none does.
  static CefRefPtr<CefBrowserView> GetForBrowser(CefRefPtr<CefBrowser> browser);

  // The browser; null once it has closed.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // The Chrome runtime's toolbar; this framework has no Chrome runtime, so always null.
  virtual CefRefPtr<CefView> GetChromeToolbar() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
