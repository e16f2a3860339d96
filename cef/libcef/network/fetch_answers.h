#ifndef CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_
#define CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_

#include <json/value.h>

#include <string>

#include "include/cef_response.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// The engine's name (Network.ErrorReason) of a failure with `error`.
std::string ErrorReasonFor(cef_errorcode_t error);

// Answers to a paused request. Any thread; a failed answer is logged.
void FailRequest(InterceptionContext& context,
                 const std::string& session_id,
                 const std::string& request_id,
                 const std::string& error_reason);
void ContinueRequest(InterceptionContext& context,
                     const std::string& session_id,
                     const Json::Value& params);
// Answers with `status`, `status_text`, `headers` and `body` in place of the network.
void FulfillRequest(InterceptionContext& context,
                    const std::string& session_id,
                    const std::string& request_id,
                    int status,
                    const std::string& status_text,
                    const CefResponse::HeaderMap& headers,
                    const std::string& body);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_
