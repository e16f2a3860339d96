/*
 * Sends the engine the command that ends or resumes a paused request. FailRequest and
 * FulfillRequest settle the request here, so they also tell the browser through OnRequestAnswered
 * once the engine has accepted them. ContinueRequest and ContinueResponse let it go on and only
 * log a failure, because the outcome is still to come.
 */
#include "libcef/network/fetch_answers.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/net_error.h"
#include "libcef/network/base64.h"
#include "libcef/network/paused_request.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;

// A reply callback that logs a failed answer, unless the request is gone with its session.
auto LogFailure(const char* method) {
  // method is kept as a bare pointer until the reply comes, so the text must outlive this call;
  // the callers pass kMethod constants.
  return [method](const auto& reply) {
    if (!reply.ok() && reply.error->code != cef_engine::devtools::kErrorSessionDetached &&
        reply.error->code != cef_engine::devtools::kErrorEngineGone) {
      LOG(WARNING) << method << " failed: " << reply.error->message;
    }
  };
}

// The same, that tells the browser of an answer the engine took.
auto TellBrowser(const char* method, std::shared_ptr<InterceptionContext> context,
                 std::string request_id, int http_status, cef_errorcode_t error) {
  // The captured context stays alive until the reply. A rejected answer is only logged, so the
  // browser does not hear of an outcome that never took effect.
  return [log = LogFailure(method), context = std::move(context),
          request_id = std::move(request_id), http_status, error](const auto& reply) {
    log(reply);
    if (reply.ok())
      context->OnRequestAnswered(request_id, http_status, error);
  };
}

}  // namespace

void FailRequest(const std::shared_ptr<InterceptionContext>& context,
                 const std::string& session_id,
                 const std::string& request_id,
                 cef_errorcode_t error) {
  // An HTTP status of 0 goes with the error, as no response was produced.
  context->Send(fetch::FailRequest{.request_id = request_id, .error_reason = ErrorReasonFor(error)},
                session_id, TellBrowser(fetch::FailRequest::kMethod, context, request_id, 0, error));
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

void FulfillRequest(const std::shared_ptr<InterceptionContext>& context,
                    const std::string& session_id,
                    const std::string& request_id,
                    int status,
                    const std::string& status_text,
                    const CefResponse::HeaderMap& headers,
                    const std::string& body) {
  // The protocol carries the body as base64 text, which lets it hold binary data.
  fetch::FulfillRequest command{.request_id = request_id,
                                .response_code = status,
                                .response_headers = HeaderEntries(headers),
                                .body = EncodeBase64(body)};
  if (!status_text.empty())
    command.response_phrase = status_text;
  context->Send(command, session_id,
                TellBrowser(fetch::FulfillRequest::kMethod, context, request_id, status, ERR_NONE));
}

}  // namespace cef_internal
