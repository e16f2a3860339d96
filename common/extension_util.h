#ifndef COMMON_EXTENSION_UTIL_H_
#define COMMON_EXTENSION_UTIL_H_

#include <string>

#include "include/cef_extension.h"
#include "include/cef_extension_handler.h"
#include "include/cef_request_context.h"

// Browser extensions named with the switch "load-extension". This program ships no internal
// extension: every extension is read from its folder.
namespace client::extension_util {

// Loads the extension in `extension_path` into `request_context`; `handler` hears how it
// went. Any thread (moves to the UI thread).
void LoadExtension(CefRefPtr<CefRequestContext> request_context,
                   const std::string& extension_path,
                   CefRefPtr<CefExtensionHandler> handler);

// "chrome-extension://<id>/" followed by the manifest's browser_action.default_popup; empty
// when the extension has no popup page. Any thread.
std::string GetExtensionURL(CefRefPtr<CefExtension> extension);

}  // namespace client::extension_util

#endif  // COMMON_EXTENSION_UTIL_H_
