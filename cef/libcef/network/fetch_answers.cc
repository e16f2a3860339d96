#include "libcef/network/fetch_answers.h"

#include <map>

#include "include/base/cef_logging.h"
#include "libcef/network/base64.h"
#include "libcef/network/paused_request.h"

namespace cef_internal {
namespace {

cef_engine::devtools::ReplyCallback LogFailure(const char* method) {
  return [method](const cef_engine::devtools::Reply& reply) {
    if (!reply.ok() && reply.error->code != cef_engine::devtools::kErrorSessionDetached &&
        reply.error->code != cef_engine::devtools::kErrorEngineGone) {
      LOG(WARNING) << method << " failed: " << reply.error->message;
    }
  };
}

}  // namespace

std::string ErrorReasonFor(cef_errorcode_t error) {
  static const std::map<cef_errorcode_t, std::string> kReasons = {
      {ERR_ABORTED, "Aborted"},
      {ERR_TIMED_OUT, "TimedOut"},
      {ERR_ACCESS_DENIED, "AccessDenied"},
      {ERR_CONNECTION_CLOSED, "ConnectionClosed"},
      {ERR_CONNECTION_RESET, "ConnectionReset"},
      {ERR_CONNECTION_REFUSED, "ConnectionRefused"},
      {ERR_CONNECTION_ABORTED, "ConnectionAborted"},
      {ERR_CONNECTION_FAILED, "ConnectionFailed"},
      {ERR_NAME_NOT_RESOLVED, "NameNotResolved"},
      {ERR_INTERNET_DISCONNECTED, "InternetDisconnected"},
      {ERR_ADDRESS_UNREACHABLE, "AddressUnreachable"},
      {ERR_BLOCKED_BY_CLIENT, "BlockedByClient"},
      {ERR_BLOCKED_BY_RESPONSE, "BlockedByResponse"},
  };
  auto found = kReasons.find(error);
  return found == kReasons.end() ? "Failed" : found->second;
}

void FailRequest(InterceptionContext& context,
                 const std::string& session_id,
                 const std::string& request_id,
                 const std::string& error_reason) {
  Json::Value params;
  params["requestId"] = request_id;
  params["errorReason"] = error_reason;
  context.Send("Fetch.failRequest", params, session_id, LogFailure("Fetch.failRequest"));
}

void ContinueRequest(InterceptionContext& context,
                     const std::string& session_id,
                     const Json::Value& params) {
  context.Send("Fetch.continueRequest", params, session_id, LogFailure("Fetch.continueRequest"));
}

void FulfillRequest(InterceptionContext& context,
                    const std::string& session_id,
                    const std::string& request_id,
                    int status,
                    const std::string& status_text,
                    const CefResponse::HeaderMap& headers,
                    const std::string& body) {
  Json::Value params;
  params["requestId"] = request_id;
  params["responseCode"] = status;
  if (!status_text.empty())
    params["responsePhrase"] = status_text;
  params["responseHeaders"] = HeaderArray(headers);
  params["body"] = EncodeBase64(body);
  context.Send("Fetch.fulfillRequest", params, session_id, LogFailure("Fetch.fulfillRequest"));
}

}  // namespace cef_internal
