#ifndef CEF_LIBCEF_URL_SCHEME_REGISTRY_H_
#define CEF_LIBCEF_URL_SCHEME_REGISTRY_H_

#include <map>
#include <mutex>
#include <string>

#include "include/cef_scheme.h"

namespace cef_internal {

// The custom schemes the application registers in CefInitialize, kept until the next one.
class SchemeRegistry {
 public:
  static SchemeRegistry& Get();

  // Forgets every custom scheme. Main thread, in CefInitialize.
  void Reset();
  // CefSchemeRegistrar::AddCustomScheme.
  bool Add(const std::string& scheme, int options);
  // True for http, https, ws, wss, ftp, file and custom schemes registered standard: these
  // have an authority (host, port). Any thread.
  bool IsStandard(const std::string& scheme) const;

 private:
  mutable std::mutex mutex_;
  // Option bits by scheme.
  std::map<std::string, int> custom_schemes_;
};

// A valid scheme: a letter, then letters, digits, "+", "-" or ".".
bool IsValidScheme(const std::string& scheme);

// The registrar handed to CefApp::OnRegisterCustomSchemes.
class SchemeRegistrarImpl : public CefSchemeRegistrar {
 public:
  // CefSchemeRegistrar methods:
  bool AddCustomScheme(const CefString& scheme_name, int options) override;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_URL_SCHEME_REGISTRY_H_
