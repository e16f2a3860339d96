#ifndef CEF_LIBCEF_PENDING_API_H_
#define CEF_LIBCEF_PENDING_API_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request.h"
#include "include/cef_request_context.h"
#include "include/cef_response.h"
#include "include/cef_stream.h"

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

CefRefPtr<CefRequest> CreateRequest();
CefRefPtr<CefPostData> CreatePostData();
CefRefPtr<CefPostDataElement> CreatePostDataElement();
CefRefPtr<CefResponse> CreateResponse();
CefRefPtr<CefStreamReader> CreateStreamReaderForFile(const CefString& file_name);
CefRefPtr<CefStreamReader> CreateStreamReaderForData(void* data, size_t size);

CefRefPtr<CefRequestContext> GlobalRequestContext();
CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler);
CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler);

bool AddCrossOriginWhitelistEntry(const CefString& source_origin,
                                  const CefString& target_protocol,
                                  const CefString& target_domain,
                                  bool allow_target_subdomains);
bool RemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains);
bool ClearCrossOriginWhitelist();

}  // namespace cef_internal::pending

#endif  // CEF_LIBCEF_PENDING_API_H_
