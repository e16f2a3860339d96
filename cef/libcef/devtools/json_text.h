#ifndef CEF_LIBCEF_DEVTOOLS_JSON_TEXT_H_
#define CEF_LIBCEF_DEVTOOLS_JSON_TEXT_H_

#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <string_view>

namespace cef_engine::devtools {

// Parses `text` with `reader` into `value`. False, with the reason in `error`, for text that
// is not JSON or is nested deeper than the reader's stack limit (a thousand levels by
// default), which the reader reports by throwing. Never throws.
bool ParseJsonText(Json::CharReader& reader, std::string_view text, Json::Value* value,
                   std::string* error);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_JSON_TEXT_H_
