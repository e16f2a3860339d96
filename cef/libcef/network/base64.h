#ifndef CEF_LIBCEF_NETWORK_BASE64_H_
#define CEF_LIBCEF_NETWORK_BASE64_H_

#include <optional>
#include <string>

namespace cef_internal {

// Standard Base64 (with padding), as the protocol carries bodies.
std::string EncodeBase64(const std::string& bytes);
// nullopt when `text` is not Base64.
std::optional<std::string> DecodeBase64(const std::string& text);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_BASE64_H_
