#ifndef CEF_LIBCEF_BROWSER_NET_ERROR_H_
#define CEF_LIBCEF_BROWSER_NET_ERROR_H_

#include <string>

#include "include/internal/cef_types.h"

namespace cef_internal {

// The code of the engine's error text ("net::ERR_NAME_NOT_RESOLVED" -> ERR_NAME_NOT_RESOLVED);
// ERR_NONE for an empty text and ERR_FAILED for a text that names no known error.
cef_errorcode_t NetErrorFromText(const std::string& error_text);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_NET_ERROR_H_
