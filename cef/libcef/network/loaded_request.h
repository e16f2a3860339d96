#ifndef CEF_LIBCEF_NETWORK_LOADED_REQUEST_H_
#define CEF_LIBCEF_NETWORK_LOADED_REQUEST_H_

#include <string>

#include "include/cef_request.h"

namespace cef_internal {

// What CefFrame::LoadRequest asked the navigation's request to carry besides its URL.
struct LoadedRequest {
  std::string method;
  // The bytes of the post data's bytes elements, in order.
  std::string body;
  CefRequest::HeaderMap headers;

  static LoadedRequest Of(CefRefPtr<CefRequest> request);
  // Gives `request` the method, the body and the headers (over those of the same name).
  void ApplyTo(CefRequest& request) const;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_LOADED_REQUEST_H_
