/*
 * Implements the stateless parser helpers: percent-encoding, Base64, strict JSON parsing and a
 * lookup of MIME types by file extension. Each works on its arguments and constant tables alone,
 * so there is no order of calls to keep.
 */
#include "libcef/parser_impl.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <json/reader.h>

#include "libcef/browser/value_json.h"
#include "libcef/devtools/json_text.h"

namespace cef_internal {
namespace {

struct MimeType {
  const char* extension;
  const char* type;
};

// Extensions must be lower case and without a dot, because GetMimeType lowers its input and
// compares it exactly.
constexpr MimeType kMimeTypes[] = {
    {"css", "text/css"},         {"gif", "image/gif"},          {"htm", "text/html"},
    {"html", "text/html"},       {"ico", "image/x-icon"},       {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},       {"js", "text/javascript"},     {"json", "application/json"},
    {"mp3", "audio/mpeg"},       {"mp4", "video/mp4"},          {"pdf", "application/pdf"},
    {"png", "image/png"},        {"svg", "image/svg+xml"},      {"txt", "text/plain"},
    {"wasm", "application/wasm"}, {"wav", "audio/wav"},         {"webm", "video/webm"},
    {"woff", "font/woff"},       {"woff2", "font/woff2"},       {"xml", "text/xml"},
};

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || std::strchr("-_.!~*'()", c) != nullptr;
}

}  // namespace

// Encodes byte by byte, so a UTF-8 "é" becomes "%C3%A9". A space gives "+" or "%20" depending on
// use_plus; a literal plus is always "%2B", which keeps the two apart.
CefString URIEncode(const CefString& text, bool use_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text.ToString()) {
    const auto byte = static_cast<unsigned char>(c);
    // strchr also matches the terminating zero of its list, so without the zero test a NUL byte
    // would pass unescaped.
    if (byte != 0 && IsUnreserved(byte)) {
      encoded += c;
    } else if (byte == ' ' && use_plus) {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

CefString Base64Encode(const void* data, size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Null data encodes to an empty string, whatever the size.
  if (!bytes)
    size = 0;
  std::string encoded;
  encoded.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    const size_t count = std::min<size_t>(3, size - i);
    uint32_t group = bytes[i] << 16;
    if (count > 1)
      group |= bytes[i + 1] << 8;
    if (count > 2)
      group |= bytes[i + 2];
    // A group of count bytes gives count + 1 letters, then padding: the single byte 0x4D makes the
    // group 0x4D0000, whose first two six-bit parts are 19 and 16, giving "TQ==".
    for (size_t j = 0; j < 4; ++j)
      encoded += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
  }
  return encoded;
}

CefRefPtr<CefValue> ParseJSONAndReturnError(const CefString& json_string,
                                            cef_json_parser_options_t options,
                                            CefString& error_msg_out) {
  Json::CharReaderBuilder builder;
  // Strict mode writes its own values into the settings, so individual settings have to follow it.
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["failIfExtra"] = true;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value json;
  std::string error;
  // On failure the caller gets null and the message; on success error_msg_out is left untouched.
  if (!cef_engine::devtools::ParseJsonText(*reader, json_string.ToString(), &json, &error)) {
    error_msg_out = error;
    return nullptr;
  }
  return JsonToValue(json);
}

// Ignores case, so "PNG" finds "image/png"; ".png" with its dot, or an unlisted extension, gives
// an empty string.
CefString GetMimeType(const CefString& extension) {
  std::string lower = extension.ToString();
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const MimeType& mime_type : kMimeTypes) {
    if (lower == mime_type.extension)
      return mime_type.type;
  }
  return CefString();
}

}  // namespace cef_internal
