#ifndef CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_
#define CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_

#include <map>
#include <string>

#include "include/cef_request.h"
#include "include/cef_response.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/protocol_types.h"
#include "libcef/network/request_impl.h"

namespace cef_internal {

// One paused request of a session: held by the engine until it is answered.
struct PausedRequest {
  std::string session_id;
  std::string request_id;
  std::string frame_id;
  cef_engine::protocol::network::ResourceType resource_type{};
  std::string redirected_request_id;
  cef_engine::protocol::network::Request request;
  // Set at the response stage.
  bool has_response = false;
  int response_status = 0;
  std::string response_status_text;
  std::optional<cef_engine::protocol::network::ErrorReason> response_error;
  std::vector<cef_engine::protocol::fetch::HeaderEntry> response_headers;

  bool is_document() const {
    return resource_type == cef_engine::protocol::network::ResourceType::kDocument;
  }
  bool is_redirect() const { return !redirected_request_id.empty(); }
  // The URL with its fragment.
  std::string url() const;
};

PausedRequest PausedRequestOf(cef_engine::protocol::fetch::RequestPausedEvent event,
                              const std::string& session_id);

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
std::multimap<CefString, CefString> HeaderMapOf(
    const std::vector<cef_engine::protocol::fetch::HeaderEntry>& entries);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_PAUSED_REQUEST_H_
