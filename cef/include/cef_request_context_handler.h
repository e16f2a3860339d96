#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_request_handler.h"

class CefRequestContext;

// Callbacks of one request context.
class CefRequestContextHandler : public virtual CefBaseRefCounted {
 public:
  // Main thread, once: `request_context` is ready for browsers.
  virtual void OnRequestContextInitialized(CefRefPtr<CefRequestContext> request_context) {}
  // IO thread. The handler of a request of the context that no browser's
  // CefRequestHandler::GetResourceRequestHandler took; null loads it unhandled.
  virtual CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) {
    return nullptr;
  }
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_HANDLER_H_
