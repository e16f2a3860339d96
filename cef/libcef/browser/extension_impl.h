#ifndef CEF_LIBCEF_BROWSER_EXTENSION_IMPL_H_
#define CEF_LIBCEF_BROWSER_EXTENSION_IMPL_H_

#include <string>

#include "include/cef_extension.h"
#include "include/cef_extension_handler.h"
#include "include/cef_request_context.h"

namespace cef_internal {

// An unpacked extension the engine has loaded. Any thread.
class ExtensionImpl : public CefExtension {
 public:
  // Asks the engine to load the extension in `path` for `context`; `handler` (may be null)
  // hears on the UI thread how it went. `manifest` is what GetManifest answers; without one,
  // the folder's "manifest.json".
  static void Load(const std::string& path,
                   CefRefPtr<CefDictionaryValue> manifest,
                   CefRefPtr<CefRequestContext> context,
                   CefRefPtr<CefExtensionHandler> handler);

  // The loaded extension with `id`; null when none is.
  static CefRefPtr<CefExtension> Find(const std::string& id);

  // CefExtension methods:
  CefString GetIdentifier() override { return id_; }
  CefString GetPath() override { return path_; }
  CefRefPtr<CefDictionaryValue> GetManifest() override { return manifest_; }
  bool IsSame(CefRefPtr<CefExtension> that) override { return that.get() == this; }
  CefRefPtr<CefRequestContext> GetLoaderContext() override { return context_; }
  bool IsLoaded() override { return true; }

 private:
  ExtensionImpl(std::string id, std::string path, CefRefPtr<CefDictionaryValue> manifest,
                CefRefPtr<CefRequestContext> context);
  ~ExtensionImpl() override = default;

  const std::string id_;
  const std::string path_;
  const CefRefPtr<CefDictionaryValue> manifest_;
  const CefRefPtr<CefRequestContext> context_;

  IMPLEMENT_REFCOUNTING(ExtensionImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_EXTENSION_IMPL_H_
