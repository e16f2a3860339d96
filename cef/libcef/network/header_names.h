#ifndef CEF_LIBCEF_NETWORK_HEADER_NAMES_H_
#define CEF_LIBCEF_NETWORK_HEADER_NAMES_H_

#include <map>
#include <string>

#include "include/internal/cef_string.h"

namespace cef_internal {

// True when two HTTP header names are the same, ignoring case.
bool SameHeaderName(const std::string& a, const std::string& b);

// The first value of `name` in `headers` (case-insensitive); empty when absent.
CefString FindHeader(const std::multimap<CefString, CefString>& headers, const CefString& name);

// Sets `name` to `value` in `headers`: added when absent, replaced only with `overwrite`.
void SetHeader(std::multimap<CefString, CefString>& headers,
               const CefString& name,
               const CefString& value,
               bool overwrite);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_HEADER_NAMES_H_
