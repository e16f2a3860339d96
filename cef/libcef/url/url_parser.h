#ifndef CEF_LIBCEF_URL_URL_PARSER_H_
#define CEF_LIBCEF_URL_URL_PARSER_H_

#include "include/cef_parser.h"

namespace cef_internal {

// CefParseURL.
bool ParseURL(const CefString& url, CefURLParts& parts);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_URL_URL_PARSER_H_
