#ifndef CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_

#include "include/cef_client.h"
#include "include/views/cef_view_delegate.h"

class CefBrowserView;

// What a browser view asks the application. The framework opens no popup browser views (a
// page's popups are picture-in-picture windows at most, which it never reports) and has no
// Chrome toolbar, so it never asks the popup and toolbar questions; their defaults say what
// they would answer. UI thread.
class CefBrowserViewDelegate : public virtual CefViewDelegate {
 public:
  // The delegate of a popup browser view of `browser_view` for `client`; null for the
  // framework's own popup window.
  virtual CefRefPtr<CefBrowserViewDelegate> GetDelegateForPopupBrowserView(
      CefRefPtr<CefBrowserView> browser_view,
      const CefBrowserSettings& settings,
      CefRefPtr<CefClient> client,
      bool is_devtools) {
    return nullptr;
  }
  // `popup_browser_view` exists; true when the application shows it itself.
  virtual bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                         CefRefPtr<CefBrowserView> popup_browser_view,
                                         bool is_devtools) {
    return false;
  }
  // Which Chrome toolbar the browser view would show.
  virtual cef_chrome_toolbar_type_t GetChromeToolbarType(CefRefPtr<CefBrowserView> browser_view) {
    return CEF_CTT_NONE;
  }
  // Whether picture-in-picture windows of the browser are frameless.
  virtual bool UseFramelessWindowForPictureInPicture(CefRefPtr<CefBrowserView> browser_view) {
    return false;
  }
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_
