#ifndef CEF_LIBCEF_VIEW_BASE64_H_
#define CEF_LIBCEF_VIEW_BASE64_H_

#include <cstdint>
#include <string>
#include <vector>

namespace cef_internal {

// The bytes of standard Base64 `text`; padding and characters outside the alphabet are
// skipped. Any thread.
std::vector<uint8_t> DecodeBase64(const std::string& text);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_BASE64_H_
