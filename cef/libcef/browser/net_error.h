#ifndef CEF_LIBCEF_BROWSER_NET_ERROR_H_
#define CEF_LIBCEF_BROWSER_NET_ERROR_H_

#include <string>

#include "include/internal/cef_types.h"

namespace cef_engine::protocol::network {
enum class ErrorReason;
}

namespace cef_internal {

// The code of the engine's error text ("net::ERR_NAME_NOT_RESOLVED" -> ERR_NAME_NOT_RESOLVED);
// ERR_NONE for an empty text and ERR_FAILED for a text that names no known error.
cef_errorcode_t NetErrorFromText(const std::string& error_text);
// The engine's error text of `error` ("net::ERR_NAME_NOT_RESOLVED"); "" for ERR_NONE.
std::string NetErrorText(cef_errorcode_t error);

// The protocol's reason of a request failed with `error` (Failed for the errors it has no
// reason of its own for), and the error the engine reports for a reason.
cef_engine::protocol::network::ErrorReason ErrorReasonFor(cef_errorcode_t error);
cef_errorcode_t NetErrorOf(cef_engine::protocol::network::ErrorReason reason);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_NET_ERROR_H_
