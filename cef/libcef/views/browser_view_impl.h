#ifndef CEF_LIBCEF_VIEWS_BROWSER_VIEW_IMPL_H_
#define CEF_LIBCEF_VIEWS_BROWSER_VIEW_IMPL_H_

#include "include/views/cef_browser_view.h"
#include "libcef/views/view_impl.h"

namespace cef_internal {

// CefBrowserView: a plain view that holds its browser's windowed view, which follows its
// size. UI thread.
class BrowserViewImpl final : public ViewImpl<CefBrowserView> {
 public:
  // CefBrowserView::CreateBrowserView; null when no browser can be made.
  static CefRefPtr<CefBrowserView> Create(CefRefPtr<CefClient> client, const CefString& url,
                                          const CefBrowserSettings& settings,
                                          CefRefPtr<CefDictionaryValue> extra_info,
                                          CefRefPtr<CefRequestContext> request_context,
                                          CefRefPtr<CefBrowserViewDelegate> delegate);

  // The browser view of the browser with `browser_id`; null when none shows it.
  static CefRefPtr<CefBrowserView> GetForBrowser(int browser_id);

  // CefView methods:
  CefRefPtr<CefBrowserView> AsBrowserView() override { return this; }

  // CefBrowserView methods:
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefView> GetChromeToolbar() override { return nullptr; }

  // ViewNode methods: the focus goes to the browser through its host.
  void RequestFocus() override;

 private:
  explicit BrowserViewImpl(CefRefPtr<CefBrowserViewDelegate> delegate);
  ~BrowserViewImpl() override;

  CefRefPtr<CefBrowser> browser_;

  IMPLEMENT_REFCOUNTING(BrowserViewImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_BROWSER_VIEW_IMPL_H_
