#ifndef CEF_INCLUDE_CEF_LOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_LOAD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

// The loading of a browser's pages. Main thread. For one load of a frame: OnLoadStart, then
// OnLoadEnd, or OnLoadError alone for a load that failed before committing.
class CefLoadHandler : public virtual CefBaseRefCounted {
 public:
  // The browser started (`is_loading`) or stopped loading; with the history's state.
  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                    bool is_loading,
                                    bool can_go_back,
                                    bool can_go_forward) {}
  // `frame` committed a new document and starts loading it.
  virtual void OnLoadStart(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           cef_transition_type_t transition_type) {}
  // `frame` finished loading its document (the load event); `http_status_code` of its response.
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         int http_status_code) {}
  // `frame` could not load `failed_url`: `error_code` with the engine's `error_text`.
  virtual void OnLoadError(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           cef_errorcode_t error_code,
                           const CefString& error_text,
                           const CefString& failed_url) {}
};

#endif  // CEF_INCLUDE_CEF_LOAD_HANDLER_H_
