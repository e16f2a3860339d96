/*
 * Declares the free functions that create browsers and hand out request contexts, so that callers
 * need only the public CEF headers and not the implementation classes.
 */
#ifndef CEF_LIBCEF_BROWSER_BROWSER_ENTRY_POINTS_H_
#define CEF_LIBCEF_BROWSER_BROWSER_ENTRY_POINTS_H_

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"

// The entry points of CefBrowserHost's and CefRequestContext's static functions.
namespace cef_internal {

// May be called off the UI thread. True means that the request was accepted, not that a browser
// exists; false means that no engine is running.
bool CreateBrowser(const CefWindowInfo& window_info,
                   CefRefPtr<CefClient> client,
                   const CefString& url,
                   const CefBrowserSettings& settings,
                   CefRefPtr<CefDictionaryValue> extra_info,
                   CefRefPtr<CefRequestContext> request_context);
// UI thread only: elsewhere it logs an error and returns null.
CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& window_info,
                                        CefRefPtr<CefClient> client,
                                        const CefString& url,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context);

// Null when there is no current engine.
CefRefPtr<CefRequestContext> GlobalRequestContext();
CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler);
// The new context is made from `other`, which counts only if it is the library's own
// implementation.
CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_ENTRY_POINTS_H_
