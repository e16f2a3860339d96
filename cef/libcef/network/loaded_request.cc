/*
 * Copies the method, body bytes and headers out of one request and later lays them over another,
 * whose URL stays as it is.
 */
#include "libcef/network/loaded_request.h"

#include "libcef/network/header_names.h"
#include "libcef/network/request_impl.h"

namespace cef_internal {

// static
LoadedRequest LoadedRequest::Of(CefRefPtr<CefRequest> request) {
  LoadedRequest loaded;
  loaded.method = request->GetMethod().ToString();
  // The cast gives null for absent post data or another implementation, and the body then stays
  // empty.
  if (auto* post_data = dynamic_cast<PostDataImpl*>(request->GetPostData().get()))
    loaded.body = post_data->Bytes();
  request->GetHeaderMap(loaded.headers);
  return loaded;
}

void LoadedRequest::ApplyTo(CefRequest& request) const {
  // Starts from the request's own headers, since Set takes a whole map; those under other names
  // are kept.
  CefRequest::HeaderMap headers;
  request.GetHeaderMap(headers);
  for (const auto& [name, value] : this->headers)
    SetHeader(headers, name, value, true);
  CefRefPtr<CefPostData> post_data;
  if (!body.empty()) {
    post_data = CreatePostData();
    CefRefPtr<CefPostDataElement> element = CreatePostDataElement();
    element->SetToBytes(body.size(), body.data());
    post_data->AddElement(element);
  }
  request.Set(request.GetURL(), method, post_data, headers);
}

}  // namespace cef_internal
