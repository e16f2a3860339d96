#include "libcef/network/fetch_answers.h"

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

// A switch, not a static table: requests still fail on the IO thread while the process exits.
ErrorReason ErrorReasonFor(cef_errorcode_t error) {
  switch (error) {
    case ERR_ABORTED:
      return ErrorReason::kAborted;
    case ERR_TIMED_OUT:
      return ErrorReason::kTimedOut;
    case ERR_ACCESS_DENIED:
      return ErrorReason::kAccessDenied;
    case ERR_CONNECTION_CLOSED:
      return ErrorReason::kConnectionClosed;
    case ERR_CONNECTION_RESET:
      return ErrorReason::kConnectionReset;
    case ERR_CONNECTION_REFUSED:
      return ErrorReason::kConnectionRefused;
    case ERR_CONNECTION_ABORTED:
      return ErrorReason::kConnectionAborted;
    case ERR_CONNECTION_FAILED:
      return ErrorReason::kConnectionFailed;
    case ERR_NAME_NOT_RESOLVED:
      return ErrorReason::kNameNotResolved;
    case ERR_INTERNET_DISCONNECTED:
      return ErrorReason::kInternetDisconnected;
    case ERR_ADDRESS_UNREACHABLE:
      return ErrorReason::kAddressUnreachable;
    case ERR_BLOCKED_BY_CLIENT:
      return ErrorReason::kBlockedByClient;
    case ERR_BLOCKED_BY_RESPONSE:
      return ErrorReason::kBlockedByResponse;
    default:
      return ErrorReason::kFailed;
  }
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
