#ifndef CEF_INCLUDE_CEF_EXTENSION_HANDLER_H_
#define CEF_INCLUDE_CEF_EXTENSION_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_extension.h"

// Callbacks of extensions loaded with CefRequestContext::LoadExtension. Main thread.
class CefExtensionHandler : public virtual CefBaseRefCounted {
 public:
  // The extension could not be loaded.
  virtual void OnExtensionLoadFailed(cef_errorcode_t result) {}
  // `extension` is loaded.
  virtual void OnExtensionLoaded(CefRefPtr<CefExtension> extension) {}
  // The browser `extension`'s API calls act on when `browser` (which hosts the extension)
  // names none; null for none.
  virtual CefRefPtr<CefBrowser> GetActiveBrowser(CefRefPtr<CefExtension> extension,
                                                 CefRefPtr<CefBrowser> browser,
                                                 bool include_incognito) {
    return nullptr;
  }
};

#endif  // CEF_INCLUDE_CEF_EXTENSION_HANDLER_H_
