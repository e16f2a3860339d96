/*
 * Forwards URL, encoding, MIME type and JSON helpers to the framework's entry point table; no
 * parsing happens here.
 */
#include "include/cef_parser.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  return EntryPoints().parse_url(url, parts);
}

CefString CefURIEncode(const CefString& text, bool use_plus) {
  return EntryPoints().uri_encode(text, use_plus);
}

// Works on size bytes of raw memory, so binary data with embedded zeros can be passed.
CefString CefBase64Encode(const void* data, size_t size) {
  return EntryPoints().base64_encode(data, size);
}

CefString CefGetMimeType(const CefString& extension) {
  return EntryPoints().get_mime_type(extension);
}

// Both the value and the error text come from the one parse_json call.
CefRefPtr<CefValue> CefParseJSONAndReturnError(const CefString& json_string,
                                               cef_json_parser_options_t options,
                                               CefString& error_msg_out) {
  return EntryPoints().parse_json(json_string, options, error_msg_out);
}
