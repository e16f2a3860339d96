/*
 * Converts between the engine's fetch events and the Cef request and response objects.
 * PausedRequestOf flattens an event into a PausedRequest, from which MakeRequest and MakeResponse
 * build the objects a handler sees. Two RequestSnapshots, one from before and one from after the
 * handler's changes, let ContinueCommand send back the differences. Headers cross over through
 * HeaderMapOf and HeaderEntries, and a changed body goes out as Base64.
 */
#include "libcef/network/paused_request.h"

#include "libcef/network/base64.h"
#include "libcef/network/header_names.h"
#include "libcef/network/response_impl.h"

namespace cef_internal {
namespace {

namespace network = cef_engine::protocol::network;
namespace fetch = cef_engine::protocol::fetch;

cef_resource_type_t ResourceType(network::ResourceType type, bool main_frame) {
  using Type = network::ResourceType;
  switch (type) {
    case Type::kDocument:
      return main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME;
    case Type::kStylesheet:
      return RT_STYLESHEET;
    case Type::kImage:
      return RT_IMAGE;
    case Type::kMedia:
      return RT_MEDIA;
    case Type::kFont:
      return RT_FONT_RESOURCE;
    case Type::kScript:
      return RT_SCRIPT;
    case Type::kXHR:
    case Type::kFetch:
    case Type::kEventSource:
      return RT_XHR;
    case Type::kPing:
      return RT_PING;
    case Type::kCSPViolationReport:
      return RT_CSP_REPORT;
    case Type::kPrefetch:
      return RT_PREFETCH;
    // Types without a case of their own land here, so a new engine type still gets a usable value.
    default:
      return RT_SUB_RESOURCE;
  }
}

// The body of a request: its entries' bytes (the protocol sends them as Base64).
std::string BodyOf(const network::Request& request) {
  std::string body;
  for (const network::PostDataEntry& entry : request.post_data_entries.value_or(
           std::vector<network::PostDataEntry>())) {
    // An entry without bytes adds nothing, and one that fails to decode is skipped while the
    // others are still joined in order.
    if (auto bytes = DecodeBase64(entry.bytes.value_or("")))
      body += *bytes;
  }
  // The plain `post_data` string counts only when the entries gave no bytes at all.
  if (body.empty() && request.post_data)
    body = *request.post_data;
  return body;
}

}  // namespace

std::string PausedRequest::url() const {
  // Nothing is put between the two parts, so the fragment has to bring its own '#': "a/b" and "#c"
  // give "a/b#c".
  return request.url + request.url_fragment.value_or("");
}

// Takes the event by value so that its strings, request and headers can be moved out instead of
// copied.
PausedRequest PausedRequestOf(fetch::RequestPausedEvent event, const std::string& session_id) {
  PausedRequest paused;
  paused.session_id = session_id;
  paused.request_id = std::move(event.request_id);
  paused.frame_id = std::move(event.frame_id);
  paused.resource_type = event.resource_type;
  paused.redirected_request_id = event.redirected_request_id.value_or("");
  paused.request = std::move(event.request);
  // Either field marks the response stage: a request that failed has an error reason but may have
  // no status, which then reads 0.
  paused.has_response = event.response_status_code || event.response_error_reason;
  paused.response_status = event.response_status_code.value_or(0);
  paused.response_status_text = event.response_status_text.value_or("");
  paused.response_error = event.response_error_reason;
  if (event.response_headers)
    paused.response_headers = std::move(*event.response_headers);
  return paused;
}

RequestSnapshot RequestSnapshot::Of(CefRequest* request) {
  RequestSnapshot snapshot;
  snapshot.url = request->GetURL().ToString();
  snapshot.method = request->GetMethod().ToString();
  request->GetHeaderMap(snapshot.headers);
  // The cast gives null when there is no post data, and the body then stays empty.
  if (auto* post_data = dynamic_cast<PostDataImpl*>(request->GetPostData().get()))
    snapshot.body = post_data->Bytes();
  return snapshot;
}

CefRefPtr<RequestImpl> MakeRequest(const PausedRequest& paused,
                                   bool main_frame,
                                   cef_transition_type_t transition) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  CefRequest::HeaderMap headers;
  const Json::Value& header_object = paused.request.headers;
  for (const std::string& name : header_object.getMemberNames())
    headers.emplace(name, header_object[name].asString());
  CefRefPtr<CefPostData> post_data;
  const std::string body = BodyOf(paused.request);
  // A request without a body keeps a null post data object rather than an empty one.
  if (!body.empty()) {
    post_data = CreatePostData();
    CefRefPtr<CefPostDataElement> element = CreatePostDataElement();
    element->SetToBytes(body.size(), body.data());
    post_data->AddElement(element);
  }
  request->Set(paused.url(), paused.request.method, post_data, headers);
  request->SetResourceType(ResourceType(paused.resource_type, main_frame));
  // Only a document request is a navigation; an image or script gets TT_EXPLICIT whatever
  // `transition` says.
  request->SetTransitionType(paused.is_document() ? transition : TT_EXPLICIT);
  request->AssignIdentifier();
  return request;
}

CefRefPtr<CefResponse> MakeResponse(const PausedRequest& paused) {
  CefRefPtr<ResponseImpl> response = new ResponseImpl();
  response->SetStatus(paused.response_status);
  response->SetStatusText(paused.response_status_text);
  response->SetURL(paused.url());
  const CefResponse::HeaderMap headers = HeaderMapOf(paused.response_headers);
  response->SetHeaderMap(headers);
  const std::string content_type = FindHeader(headers, "Content-Type").ToString();
  // "text/html; charset=utf-8" gives "text/html". Without a ';' the search returns npos, and
  // substr then takes the whole value.
  const size_t parameters = content_type.find(';');
  response->SetMimeType(content_type.substr(0, parameters));
  // The value starts 8 characters on, the length of "charset=", which leaves "utf-8" in the
  // example above.
  const size_t charset = content_type.find("charset=");
  if (charset != std::string::npos)
    response->SetCharset(content_type.substr(charset + 8));
  // Comes after the setters above, since it closes the response to changes.
  response->SetReadOnly();
  return response;
}

// A field left unset tells the engine to keep its own value: if only the method went from GET to
// POST, the command carries the request id and the method.
cef_engine::protocol::fetch::ContinueRequest ContinueCommand(const std::string& request_id,
                                                             const RequestSnapshot& before,
                                                             const RequestSnapshot& after) {
  cef_engine::protocol::fetch::ContinueRequest command{.request_id = request_id};
  if (after.url != before.url)
    command.url = after.url;
  if (after.method != before.method)
    command.method = after.method;
  if (after.body != before.body)
    command.post_data = EncodeBase64(after.body);
  // One changed header sends the whole map, because the engine takes the list as a replacement and
  // not as additions.
  if (after.headers != before.headers)
    command.headers = HeaderEntries(after.headers);
  return command;
}

std::vector<cef_engine::protocol::fetch::HeaderEntry> HeaderEntries(
    const std::multimap<CefString, CefString>& headers) {
  std::vector<cef_engine::protocol::fetch::HeaderEntry> entries;
  entries.reserve(headers.size());
  // A name that occurs twice in the multimap becomes two entries, so repeated headers survive the
  // trip.
  for (const auto& [name, value] : headers)
    entries.push_back({name.ToString(), value.ToString()});
  return entries;
}

std::multimap<CefString, CefString> HeaderMapOf(const std::vector<fetch::HeaderEntry>& entries) {
  std::multimap<CefString, CefString> headers;
  for (const fetch::HeaderEntry& header : entries)
    headers.emplace(header.name, header.value);
  return headers;
}

}  // namespace cef_internal
