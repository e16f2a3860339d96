#include "libcef/pending_api.h"

namespace cef_internal::pending {

bool CreateBrowser(const CefWindowInfo& window_info,
                   CefRefPtr<CefClient> client,
                   const CefString& url,
                   const CefBrowserSettings& settings,
                   CefRefPtr<CefDictionaryValue> extra_info,
                   CefRefPtr<CefRequestContext> request_context) {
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

CefRefPtr<CefRequest> CreateRequest() {
  return nullptr;
}

CefRefPtr<CefPostData> CreatePostData() {
  return nullptr;
}

CefRefPtr<CefPostDataElement> CreatePostDataElement() {
  return nullptr;
}

CefRefPtr<CefResponse> CreateResponse() {
  return nullptr;
}

CefRefPtr<CefStreamReader> CreateStreamReaderForFile(const CefString& file_name) {
  return nullptr;
}

CefRefPtr<CefStreamReader> CreateStreamReaderForData(void* data, size_t size) {
  return nullptr;
}

CefRefPtr<CefRequestContext> GlobalRequestContext() {
  return nullptr;
}

CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler) {
  return nullptr;
}

CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler) {
  return nullptr;
}

bool AddCrossOriginWhitelistEntry(const CefString& source_origin,
                                  const CefString& target_protocol,
                                  const CefString& target_domain,
                                  bool allow_target_subdomains) {
  return false;
}

bool RemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains) {
  return false;
}

bool ClearCrossOriginWhitelist() {
  return false;
}

}  // namespace cef_internal::pending
