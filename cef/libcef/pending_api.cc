/*
 * Gives fixed refusals for creating browsers and obtaining request contexts. No argument is read
 * and no state is kept, so repeated calls give the same answer.
 */
#include "libcef/pending_api.h"

namespace cef_internal::pending {

bool CreateBrowser(const CefWindowInfo& window_info,
                   CefRefPtr<CefClient> client,
                   const CefString& url,
                   const CefBrowserSettings& settings,
                   CefRefPtr<CefDictionaryValue> extra_info,
                   CefRefPtr<CefRequestContext> request_context) {
  // No browser is started and the client is never called, so false is the caller's only signal.
  return false;
}

CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& window_info,
                                        CefRefPtr<CefClient> client,
                                        const CefString& url,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context) {
  return nullptr;
}

// Even the global context is null here, so callers must test the result before using it.
CefRefPtr<CefRequestContext> GlobalRequestContext() {
  return nullptr;
}

CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler) {
  return nullptr;
}

// Refuses whether or not the context to share with is valid.
CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler) {
  return nullptr;
}

}  // namespace cef_internal::pending
