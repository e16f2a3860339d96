#ifndef CEF_LIBCEF_VIEW_BASE64_H_
#define CEF_LIBCEF_VIEW_BASE64_H_

#include <cstdint>
#include <string>
#include <vector>

namespace cef_internal {
// A namespace of its own: the request side has a DecodeBase64 of another type, and both are
// linked into the framework.
namespace view_base64 {

// The bytes of standard Base64 `text`; padding and characters outside the alphabet are
// skipped. Any thread.
std::vector<uint8_t> DecodeBase64(const std::string& text);

}  // namespace view_base64
using view_base64::DecodeBase64;
}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_BASE64_H_
