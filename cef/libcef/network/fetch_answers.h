#ifndef CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_
#define CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_

#include <memory>
#include <string>

#include "include/cef_response.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// Answers to a paused request. Any thread; a failed answer is logged.
void FailRequest(const std::shared_ptr<InterceptionContext>& context,
                 const std::string& session_id,
                 const std::string& request_id,
                 cef_errorcode_t error);
void ContinueRequest(InterceptionContext& context,
                     const std::string& session_id,
                     const cef_engine::protocol::fetch::ContinueRequest& command);
// The paused response goes on, with `command`'s changes.
void ContinueResponse(InterceptionContext& context,
                      const std::string& session_id,
                      const cef_engine::protocol::fetch::ContinueResponse& command);
// Answers with `status`, `status_text`, `headers` and `body` in place of the network.
void FulfillRequest(const std::shared_ptr<InterceptionContext>& context,
                    const std::string& session_id,
                    const std::string& request_id,
                    int status,
                    const std::string& status_text,
                    const CefResponse::HeaderMap& headers,
                    const std::string& body);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_FETCH_ANSWERS_H_
