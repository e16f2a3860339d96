#include "libcef/network/paused_request.h"

#include "libcef/network/base64.h"
#include "libcef/network/header_names.h"
#include "libcef/network/response_impl.h"

namespace cef_internal {
namespace {

cef_resource_type_t ResourceType(const std::string& name, bool main_frame) {
  static const std::map<std::string, cef_resource_type_t> kTypes = {
      {"Stylesheet", RT_STYLESHEET},
      {"Image", RT_IMAGE},
      {"Media", RT_MEDIA},
      {"Font", RT_FONT_RESOURCE},
      {"Script", RT_SCRIPT},
      {"XHR", RT_XHR},
      {"Fetch", RT_XHR},
      {"EventSource", RT_XHR},
      {"Ping", RT_PING},
      {"CSPViolationReport", RT_CSP_REPORT},
      {"Prefetch", RT_PREFETCH},
  };
  if (name == "Document")
    return main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME;
  auto found = kTypes.find(name);
  return found == kTypes.end() ? RT_SUB_RESOURCE : found->second;
}

// The body of a request: its entries' bytes (the protocol sends them as Base64).
std::string BodyOf(const Json::Value& request) {
  std::string body;
  for (const Json::Value& entry : request["postDataEntries"]) {
    if (auto bytes = DecodeBase64(entry["bytes"].asString()))
      body += *bytes;
  }
  if (body.empty() && request.isMember("postData"))
    body = request["postData"].asString();
  return body;
}

}  // namespace

std::string PausedRequest::url() const {
  return request["url"].asString() + request["urlFragment"].asString();
}

PausedRequest ParsePausedRequest(const cef_engine::devtools::Event& event) {
  const Json::Value& params = event.params;
  PausedRequest paused;
  paused.session_id = event.session_id;
  paused.request_id = params["requestId"].asString();
  paused.frame_id = params["frameId"].asString();
  paused.resource_type = params["resourceType"].asString();
  paused.redirected_request_id = params["redirectedRequestId"].asString();
  paused.request = params["request"];
  paused.has_response =
      params.isMember("responseStatusCode") || params.isMember("responseErrorReason");
  paused.response_status = params["responseStatusCode"].asInt();
  paused.response_status_text = params["responseStatusText"].asString();
  paused.response_error = params["responseErrorReason"].asString();
  paused.response_headers = params["responseHeaders"];
  return paused;
}

RequestSnapshot RequestSnapshot::Of(CefRequest* request) {
  RequestSnapshot snapshot;
  snapshot.url = request->GetURL().ToString();
  snapshot.method = request->GetMethod().ToString();
  request->GetHeaderMap(snapshot.headers);
  if (auto* post_data = dynamic_cast<PostDataImpl*>(request->GetPostData().get()))
    snapshot.body = post_data->Bytes();
  return snapshot;
}

CefRefPtr<RequestImpl> MakeRequest(const PausedRequest& paused,
                                   bool main_frame,
                                   cef_transition_type_t transition) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  CefRequest::HeaderMap headers;
  const Json::Value& header_object = paused.request["headers"];
  for (const std::string& name : header_object.getMemberNames())
    headers.emplace(name, header_object[name].asString());
  CefRefPtr<CefPostData> post_data;
  const std::string body = BodyOf(paused.request);
  if (!body.empty()) {
    post_data = CreatePostData();
    CefRefPtr<CefPostDataElement> element = CreatePostDataElement();
    element->SetToBytes(body.size(), body.data());
    post_data->AddElement(element);
  }
  request->Set(paused.url(), paused.request["method"].asString(), post_data, headers);
  request->SetResourceType(ResourceType(paused.resource_type, main_frame));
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
  const size_t parameters = content_type.find(';');
  response->SetMimeType(content_type.substr(0, parameters));
  const size_t charset = content_type.find("charset=");
  if (charset != std::string::npos)
    response->SetCharset(content_type.substr(charset + 8));
  response->SetReadOnly();
  return response;
}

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
  if (after.headers != before.headers)
    command.headers = HeaderEntries(after.headers);
  return command;
}

std::vector<cef_engine::protocol::fetch::HeaderEntry> HeaderEntries(
    const std::multimap<CefString, CefString>& headers) {
  std::vector<cef_engine::protocol::fetch::HeaderEntry> entries;
  entries.reserve(headers.size());
  for (const auto& [name, value] : headers)
    entries.push_back({name.ToString(), value.ToString()});
  return entries;
}

std::multimap<CefString, CefString> HeaderMapOf(const Json::Value& header_array) {
  std::multimap<CefString, CefString> headers;
  for (const Json::Value& header : header_array)
    headers.emplace(header["name"].asString(), header["value"].asString());
  return headers;
}

}  // namespace cef_internal
