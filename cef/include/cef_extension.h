#ifndef CEF_INCLUDE_CEF_EXTENSION_H_
#define CEF_INCLUDE_CEF_EXTENSION_H_

#include "include/cef_base.h"
#include "include/cef_values.h"

class CefRequestContext;

// A loaded browser extension. Any thread.
class CefExtension : public virtual CefBaseRefCounted {
 public:
  // The extension's identifier.
  virtual CefString GetIdentifier() = 0;
  // The folder it was loaded from.
  virtual CefString GetPath() = 0;
  // Its manifest.
  virtual CefRefPtr<CefDictionaryValue> GetManifest() = 0;
  // True when `that` is the same extension.
  virtual bool IsSame(CefRefPtr<CefExtension> that) = 0;
  // The context it was loaded into; null once unloaded.
  virtual CefRefPtr<CefRequestContext> GetLoaderContext() = 0;
  // True while loaded.
  virtual bool IsLoaded() = 0;
};

#endif  // CEF_INCLUDE_CEF_EXTENSION_H_
