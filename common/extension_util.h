#ifndef COMMON_EXTENSION_UTIL_H_
#define COMMON_EXTENSION_UTIL_H_

#include <string>

#include "include/cef_extension.h"
#include "include/cef_extension_handler.h"
#include "include/cef_request_context.h"
#include "include/wrapper/cef_resource_manager.h"

// Browser extensions: those named with the switch "load-extension" and the internal ones,
// whose files lie in the application's resources under "extensions/".
namespace client::extension_util {

// Whether `extension_path` (absolute in the resources folder, or relative to it) names an
// internal extension. A path that climbs out with ".." never does. Any thread.
bool IsInternalExtension(const std::string& extension_path);

// "extensions/" followed by the path inside the resources folder for an internal extension,
// else `extension_path` itself; `internal` (may be null) receives which. Any thread.
std::string GetExtensionResourcePath(const std::string& extension_path, bool* internal);

// Loads the extension in `extension_path` into `request_context`, an internal one with the
// manifest of the resources; `handler` hears how it went. Any thread (moves to the UI
// thread).
void LoadExtension(CefRefPtr<CefRequestContext> request_context,
                   const std::string& extension_path,
                   CefRefPtr<CefExtensionHandler> handler);

// Serves the files of the internal `extension` under its origin from the resources. Any
// thread (moves to the IO thread).
void AddInternalExtensionToResourceManager(CefRefPtr<CefExtension> extension,
                                           scoped_refptr<CefResourceManager> resource_manager);

// "chrome-extension://<id>/" followed by the manifest's browser_action.default_popup; empty
// when the extension has no popup page. Any thread.
std::string GetExtensionURL(CefRefPtr<CefExtension> extension);

// The resource path (see GetExtensionResourcePath) of the manifest's
// browser_action.default_icon; empty, with `internal` untouched, when there is none. Any
// thread.
std::string GetExtensionIconPath(CefRefPtr<CefExtension> extension, bool* internal);

}  // namespace client::extension_util

#endif  // COMMON_EXTENSION_UTIL_H_
