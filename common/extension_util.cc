#include "common/extension_util.h"

#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"

namespace client::extension_util {

void LoadExtension(CefRefPtr<CefRequestContext> request_context,
                   const std::string& extension_path,
                   CefRefPtr<CefExtensionHandler> handler) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&LoadExtension, request_context, extension_path, handler));
    return;
  }
  request_context->LoadExtension(extension_path, nullptr, handler);
}

std::string GetExtensionURL(CefRefPtr<CefExtension> extension) {
  CefRefPtr<CefDictionaryValue> manifest = extension->GetManifest();
  CefRefPtr<CefDictionaryValue> browser_action =
      manifest ? manifest->GetDictionary("browser_action") : nullptr;
  if (!browser_action)
    return std::string();
  const std::string popup = browser_action->GetString("default_popup");
  if (popup.empty())
    return std::string();
  return "chrome-extension://" + extension->GetIdentifier().ToString() + "/" + popup;
}

}  // namespace client::extension_util
