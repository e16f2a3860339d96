#ifndef CEF_INCLUDE_CEF_PARSER_H_
#define CEF_INCLUDE_CEF_PARSER_H_

#include <cstddef>

#include "include/cef_base.h"
#include "include/cef_values.h"

// The parts of a URL, canonical as the engine's URL parser makes them (scheme and host in
// lower case, default ports dropped, "." and ".." path segments resolved, unsafe characters
// escaped as %XX).
struct CefURLParts {
  // The whole canonical URL.
  CefString spec;
  // The same as spec.
  CefString href;
  // Without the ":".
  CefString scheme;
  CefString username;
  CefString password;
  // Empty for URLs without an authority (data:, about:, mailto:).
  CefString host;
  // Empty when the URL names none or names the scheme's default.
  CefString port;
  // scheme "://" host [":" port] for URLs with an authority; empty for the others.
  CefString origin;
  // "/" at least for URLs with an authority; everything after "scheme:" for the others.
  CefString path;
  // Without the "?".
  CefString query;
  // Without the "#".
  CefString fragment;
};

// Parses `url` into `parts`. False (and `parts` left as it was) for text without a scheme,
// with an invalid scheme, host or port. Any thread.
bool CefParseURL(const CefString& url, CefURLParts& parts);

// `text` escaped for a query value: every byte of its UTF-8 form except letters, digits and
// - _ . ! ~ * ' ( ) becomes %XX; a space becomes "+" when `use_plus` is true. Any thread.
CefString CefURIEncode(const CefString& text, bool use_plus);

// The standard Base64 text (with "=" padding) of `size` bytes at `data`. Any thread.
CefString CefBase64Encode(const void* data, size_t size);

// The MIME type of a file extension (without the "."), ignoring case; empty when unknown.
// Any thread.
CefString CefGetMimeType(const CefString& extension);

// How CefParseJSONAndReturnError reads JSON text.
typedef enum {
  // Strictly as RFC 8259 says: no comments, no trailing commas.
  JSON_PARSER_RFC = 0,
} cef_json_parser_options_t;

// The value of the JSON text `json_string` (whole numbers that fit 32 bits as ints, other
// numbers as doubles); null, with a reason in `error_msg_out`, when it is not JSON. Any thread.
CefRefPtr<CefValue> CefParseJSONAndReturnError(const CefString& json_string,
                                               cef_json_parser_options_t options,
                                               CefString& error_msg_out);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
