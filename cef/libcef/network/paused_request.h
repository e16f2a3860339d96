#ifndef CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_
#define CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_

#include <json/value.h>

#include <map>
#include <string>

#include "include/cef_request.h"
#include "include/cef_response.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/protocol_types.h"
#include "libcef/network/request_impl.h"

namespace cef_internal {

// One Fetch.requestPaused event: a request held by the engine until it is answered.
struct PausedRequest {
  std::string session_id;
  std::string request_id;
  std::string frame_id;
  std::string resource_type;  // the protocol's name: "Document", "Image", ...
  std::string redirected_request_id;
  Json::Value request;  // the protocol's Network.Request
  // Set at the response stage.
  bool has_response = false;
  int response_status = 0;
  std::string response_status_text;
  std::string response_error;
  Json::Value response_headers;  // array of {name, value}

  bool is_document() const { return resource_type == "Document"; }
  bool is_redirect() const { return !redirected_request_id.empty(); }
  // The URL with its fragment.
  std::string url() const;
};

PausedRequest ParsePausedRequest(const cef_engine::devtools::Event& event);

// What a handler may change of a request: compared before and after to tell the engine only
// what changed.
struct RequestSnapshot {
  std::string url;
  std::string method;
  CefRequest::HeaderMap headers;
  std::string body;

  static RequestSnapshot Of(CefRequest* request);
  bool operator==(const RequestSnapshot& other) const = default;
};

// A new request with the paused request's URL, method, headers and body; `main_frame` tells
// a top-level document from a frame's.
CefRefPtr<RequestImpl> MakeRequest(const PausedRequest& paused,
                                   bool main_frame,
                                   cef_transition_type_t transition);

// The paused request's response: status, status text, headers and MIME type (read-only).
CefRefPtr<CefResponse> MakeResponse(const PausedRequest& paused);

// The continuation of `request_id` carrying what changed from `before` to `after`.
cef_engine::protocol::fetch::ContinueRequest ContinueCommand(const std::string& request_id,
                                                             const RequestSnapshot& before,
                                                             const RequestSnapshot& after);

// The engine's header entries of a header map, and the map of {name, value} objects.
std::vector<cef_engine::protocol::fetch::HeaderEntry> HeaderEntries(
    const std::multimap<CefString, CefString>& headers);
std::multimap<CefString, CefString> HeaderMapOf(const Json::Value& header_array);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_
