#ifndef CEF_LIBCEF_PARSER_IMPL_H_
#define CEF_LIBCEF_PARSER_IMPL_H_

#include <cstddef>

#include "include/cef_parser.h"

namespace cef_internal {

// CefURIEncode.
CefString URIEncode(const CefString& text, bool use_plus);
// CefBase64Encode.
CefString Base64Encode(const void* data, size_t size);
// CefParseJSONAndReturnError.
CefRefPtr<CefValue> ParseJSONAndReturnError(const CefString& json_string,
                                            cef_json_parser_options_t options,
                                            CefString& error_msg_out);
// CefGetMimeType.
CefString GetMimeType(const CefString& extension);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_PARSER_IMPL_H_
