#ifndef CEF_INCLUDE_CEF_SCHEME_H_
#define CEF_INCLUDE_CEF_SCHEME_H_

#include "include/cef_base.h"

// Collects the application's custom schemes; handed to CefApp::OnRegisterCustomSchemes and
// valid only during that call.
class CefSchemeRegistrar {
 public:
  // Registers `scheme_name` (lower case) with cef_scheme_options_t bits in `options`. False
  // when the name is empty, not a valid scheme or already registered. A scheme registered
  // standard parses like http (authority, host, port) in CefParseURL.
  virtual bool AddCustomScheme(const CefString& scheme_name, int options) = 0;

 protected:
  virtual ~CefSchemeRegistrar() = default;
};

#endif  // CEF_INCLUDE_CEF_SCHEME_H_
