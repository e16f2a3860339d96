#ifndef CEF_LIBCEF_DEVTOOLS_JSON_WRITER_H_
#define CEF_LIBCEF_DEVTOOLS_JSON_WRITER_H_

#include <json/value.h>

#include <string>
#include <string_view>

namespace cef_engine::devtools {

// One-line JSON text, byte for byte as jsoncpp's StreamWriter writes it without indentation,
// but with strings copied in runs instead of a character at a time: commands and page
// messages carry strings of megabytes. Without `emit_utf8`, non-ASCII characters are written
// as \u escapes (as the engine's commands are); with it, as they are.
void AppendJson(const Json::Value& value, bool emit_utf8, std::string* out);
// `text` as a JSON string, quotes included, written as AppendJson writes a string value.
void AppendJsonString(std::string_view text, bool emit_utf8, std::string* out);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_JSON_WRITER_H_
