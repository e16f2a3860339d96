#ifndef CEF_LIBCEF_BROWSER_VALUE_JSON_H_
#define CEF_LIBCEF_BROWSER_VALUE_JSON_H_

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_values.h"

namespace cef_internal {

// Plain JSON of a dictionary, for protocol parameters: binaries become Base64 strings.
Json::Value DictionaryToJson(CefRefPtr<CefDictionaryValue> dictionary);

// The value of plain JSON: integers that fit 32 bits as ints, other numbers as doubles, arrays as
// lists, objects as dictionaries. Recursive: for the framework's own JSON, not for the page's.
CefRefPtr<CefValue> JsonToValue(const Json::Value& json);

// The typed form of process-message arguments that the page primitives speak: every value is
// an array [tag, value] with tag "n" null, "b" bool, "i" int, "d" double (a number, or "NaN",
// "Infinity", "-Infinity"), "s" string, "x" binary (Base64), "l" list (of typed values), "o"
// dictionary (of typed values; members in the order of their UTF-8 names). Appended to `out` as
// one-line JSON text, strings as UTF-8.
void AppendTypedList(CefRefPtr<CefListValue> list, std::string* out);
// The list a typed array stands for; nullopt when `typed` is not a valid typed list.
std::optional<CefRefPtr<CefListValue>> TypedToList(const Json::Value& typed);

// Standard Base64 with padding of bytes; decoding refuses anything else.
std::string Base64Encode(const uint8_t* data, size_t size);
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);

// One-line JSON text.
std::string WriteJson(const Json::Value& value);
// Parses `text`; nullopt when it is not JSON or nested deeper than a thousand levels.
std::optional<Json::Value> ParseJson(const std::string& text);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_VALUE_JSON_H_
