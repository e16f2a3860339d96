#ifndef CEF_LIBCEF_DEVTOOLS_JSON_READER_H_
#define CEF_LIBCEF_DEVTOOLS_JSON_READER_H_

#include <json/value.h>

#include <string_view>

namespace cef_engine::devtools {

// Parses `text`, one JSON value with white space around it, into `value`: the value jsoncpp's
// reader makes of it (numbers without fraction or exponent as integers where they fit), but
// with strings copied in runs instead of a character at a time, as page messages carry strings
// of megabytes. A \u escape of a lone surrogate reads as U+FFFD. False for text that is not
// JSON (comments included) or is nested deeper than a thousand levels.
bool ReadJson(std::string_view text, Json::Value* value);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_JSON_READER_H_
