#ifndef CEF_LIBCEF_NETWORK_AUTH_REQUEST_H_
#define CEF_LIBCEF_NETWORK_AUTH_REQUEST_H_

#include <memory>

#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// An authentication challenge of a paused request: CefRequestHandler::GetAuthCredentials on
// the IO thread answers it; false, no handler or a cancelled callback cancels it, and the
// page gets the server's refusal.
class AuthRequest {
 public:
  // Reader thread.
  static void Start(std::shared_ptr<InterceptionContext> context,
                    const cef_engine::protocol::fetch::AuthRequiredEvent& event,
                    const std::string& session_id);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_AUTH_REQUEST_H_
