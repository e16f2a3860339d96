/*
 * Decides which schemes are parsed with a host: a fixed set plus the custom ones held in a map
 * behind a mutex. The registrar forwards to the single registry, which the URL parser consults.
 */
#include "libcef/url/scheme_registry.h"

#include <cctype>

namespace cef_internal {
namespace {

bool IsLowerCase(const std::string& text) {
  for (const char c : text) {
    // The cast matters: isupper is undefined for negative char values.
    if (std::isupper(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

}  // namespace

SchemeRegistry& SchemeRegistry::Get() {
  static auto* registry = new SchemeRegistry();
  return *registry;
}

void SchemeRegistry::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  custom_schemes_.clear();
}

bool SchemeRegistry::Add(const std::string& scheme, int options) {
  // IsStandard locks the mutex itself, so it must be called before the lock below.
  if (!IsValidScheme(scheme) || !IsLowerCase(scheme) || IsStandard(scheme))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // An existing entry stays as it is: adding a scheme twice returns false and keeps the first
  // options.
  return custom_schemes_.emplace(scheme, options).second;
}

// Matches exact case, so callers pass the scheme in lower case.
bool SchemeRegistry::IsStandard(const std::string& scheme) const {
  if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
      scheme == "ftp" || scheme == "file") {
    return true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = custom_schemes_.find(scheme);
  return found != custom_schemes_.end() && (found->second & CEF_SCHEME_OPTION_STANDARD);
}

bool IsValidScheme(const std::string& scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
    return false;
  for (const char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

bool SchemeRegistrarImpl::AddCustomScheme(const CefString& scheme_name, int options) {
  return SchemeRegistry::Get().Add(scheme_name.ToString(), options);
}

}  // namespace cef_internal
