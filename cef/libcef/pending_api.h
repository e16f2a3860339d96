#ifndef CEF_LIBCEF_PENDING_API_H_
#define CEF_LIBCEF_PENDING_API_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"

// Entry points of API parts still being built. Each refuses (null, false, nothing) until its
// unit exists; the unit then takes its entry over and its function leaves this file.
namespace cef_internal::pending {

bool CreateBrowser(const CefWindowInfo& window_info,
                   CefRefPtr<CefClient> client,
                   const CefString& url,
                   const CefBrowserSettings& settings,
                   CefRefPtr<CefDictionaryValue> extra_info,
                   CefRefPtr<CefRequestContext> request_context);
CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& window_info,
                                        CefRefPtr<CefClient> client,
                                        const CefString& url,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context);

CefRefPtr<CefRequestContext> GlobalRequestContext();
CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler);
CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler);

}  // namespace cef_internal::pending

#endif  // CEF_LIBCEF_PENDING_API_H_
