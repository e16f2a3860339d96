/*
 * Treats header names without regard to case in multimaps whose own order may keep "accept" and
 * "Accept" apart. This is why lookups and replacements go through the entries one by one instead
 * of using the map's search.
 */
#include "libcef/network/header_names.h"

#include <strings.h>

#include <algorithm>

namespace cef_internal {

bool SameHeaderName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

CefString FindHeader(const std::multimap<CefString, CefString>& headers, const CefString& name) {
  const std::string wanted = name.ToString();
  for (const auto& [key, value] : headers) {
    if (SameHeaderName(key.ToString(), wanted))
      return value;
  }
  return CefString();
}

void SetHeader(std::multimap<CefString, CefString>& headers,
               const CefString& name,
               const CefString& value,
               bool overwrite) {
  const std::string wanted = name.ToString();
  auto matches = [&](const auto& header) {
    return SameHeaderName(header.first.ToString(), wanted);
  };
  const bool present = std::any_of(headers.begin(), headers.end(), matches);
  if (present && !overwrite)
    return;
  // Removes every spelling and duplicate: "accept: a" and "Accept: b" give way to one entry under
  // the new name.
  std::erase_if(headers, matches);
  headers.emplace(name, value);
}

}  // namespace cef_internal
