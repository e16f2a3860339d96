#include "libcef/network/fetch_answers.h"

#include <map>

#include "include/base/cef_logging.h"
#include "libcef/network/base64.h"
#include "libcef/network/paused_request.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;
using cef_engine::protocol::network::ErrorReason;

// A reply callback that logs a failed answer, unless the request is gone with its session.
auto LogFailure(const char* method) {
  return [method](const auto& reply) {
    if (!reply.ok() && reply.error->code != cef_engine::devtools::kErrorSessionDetached &&
        reply.error->code != cef_engine::devtools::kErrorEngineGone) {
      LOG(WARNING) << method << " failed: " << reply.error->message;
    }
  };
}

}  // namespace

ErrorReason ErrorReasonFor(cef_errorcode_t error) {
  static const std::map<cef_errorcode_t, ErrorReason> kReasons = {
      {ERR_ABORTED, ErrorReason::kAborted},
      {ERR_TIMED_OUT, ErrorReason::kTimedOut},
      {ERR_ACCESS_DENIED, ErrorReason::kAccessDenied},
      {ERR_CONNECTION_CLOSED, ErrorReason::kConnectionClosed},
      {ERR_CONNECTION_RESET, ErrorReason::kConnectionReset},
      {ERR_CONNECTION_REFUSED, ErrorReason::kConnectionRefused},
      {ERR_CONNECTION_ABORTED, ErrorReason::kConnectionAborted},
      {ERR_CONNECTION_FAILED, ErrorReason::kConnectionFailed},
      {ERR_NAME_NOT_RESOLVED, ErrorReason::kNameNotResolved},
      {ERR_INTERNET_DISCONNECTED, ErrorReason::kInternetDisconnected},
      {ERR_ADDRESS_UNREACHABLE, ErrorReason::kAddressUnreachable},
      {ERR_BLOCKED_BY_CLIENT, ErrorReason::kBlockedByClient},
      {ERR_BLOCKED_BY_RESPONSE, ErrorReason::kBlockedByResponse},
  };
  auto found = kReasons.find(error);
  return found == kReasons.end() ? ErrorReason::kFailed : found->second;
}

void FailRequest(InterceptionContext& context,
                 const std::string& session_id,
                 const std::string& request_id,
                 cef_errorcode_t error) {
  context.Send(fetch::FailRequest{.request_id = request_id, .error_reason = ErrorReasonFor(error)},
               session_id, LogFailure(fetch::FailRequest::kMethod));
}

void ContinueRequest(InterceptionContext& context,
                     const std::string& session_id,
                     const fetch::ContinueRequest& command) {
  context.Send(command, session_id, LogFailure(fetch::ContinueRequest::kMethod));
}

void ContinueResponse(InterceptionContext& context,
                      const std::string& session_id,
                      const fetch::ContinueResponse& command) {
  context.Send(command, session_id, LogFailure(fetch::ContinueResponse::kMethod));
}

void FulfillRequest(InterceptionContext& context,
                    const std::string& session_id,
                    const std::string& request_id,
                    int status,
                    const std::string& status_text,
                    const CefResponse::HeaderMap& headers,
                    const std::string& body) {
  fetch::FulfillRequest command{.request_id = request_id,
                                .response_code = status,
                                .response_headers = HeaderEntries(headers),
                                .body = EncodeBase64(body)};
  if (!status_text.empty())
    command.response_phrase = status_text;
  context.Send(command, session_id, LogFailure(fetch::FulfillRequest::kMethod));
}

}  // namespace cef_internal
