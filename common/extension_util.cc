/*
 * Decides whether an extension path belongs to the application's resources and loads the extension
 * accordingly. An internal path goes from the UI thread to the file thread, where its manifest is
 * read and parsed, and back to the UI thread for the load; other paths go straight to the request
 * context. The path checks, the resource names and the manifest lookup share GetInternalPath, so
 * they agree on what a path means. Functions bound to a thread repost themselves when called
 * elsewhere.
 */
#include "common/extension_util.h"

#include <filesystem>

#include "common/file_util.h"
#include "common/resource_util.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/base/cef_logging.h"
#include "include/cef_parser.h"
#include "include/cef_path_util.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"

namespace client::extension_util {

namespace {

constexpr char kInternalExtensionName[] = "set_page_color";
constexpr char kResourceFolder[] = "extensions/";
constexpr char kManifestFile[] = "manifest.json";

using ManifestCallback = base::OnceCallback<void(CefRefPtr<CefDictionaryValue> manifest)>;

// `extension_path` without the resources folder in front, with "." and ".." resolved.
std::string GetInternalPath(const std::string& extension_path) {
  // The resolving is purely textual and does not touch the disk: "a/./b/../c" becomes "a/c". A
  // relative path that climbs out keeps its leading "..", which IsInternalExtension looks for.
  std::string path = std::filesystem::path(extension_path).lexically_normal().string();
  CefString resources_dir;
  if (CefGetPath(PK_DIR_RESOURCES, resources_dir) && !resources_dir.empty()) {
    // The trailing slash makes the match end at a whole component: with the folder /R, "/R/x"
    // becomes "x" but "/Rest/x" stays as it is.
    const std::string prefix = resources_dir.ToString() + "/";
    if (path.compare(0, prefix.size(), prefix) == 0)
      path.erase(0, prefix.size());
  }
  return path;
}

std::string OriginOf(CefRefPtr<CefExtension> extension) {
  return "chrome-extension://" + extension->GetIdentifier().ToString() + "/";
}

// The manifest's browser_action.`key`; empty when there is none.
std::string GetBrowserActionString(CefRefPtr<CefExtension> extension, const char* key) {
  CefRefPtr<CefDictionaryValue> manifest = extension->GetManifest();
  // A missing manifest, a missing browser_action and a missing key all end as an empty string,
  // which is the one case the callers test for.
  CefRefPtr<CefDictionaryValue> browser_action =
      manifest ? manifest->GetDictionary("browser_action") : nullptr;
  return browser_action ? browser_action->GetString(key).ToString() : std::string();
}

void RunManifestCallback(ManifestCallback callback, CefRefPtr<CefDictionaryValue> manifest) {
  // GetInternalManifest calls this from the file thread, so the first pass normally reposts and
  // the second one runs the callback.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&RunManifestCallback, std::move(callback), manifest));
    return;
  }
  std::move(callback).Run(manifest);
}

// Reads the internal extension's manifest from the resources on the file thread; `callback`
// gets it on the UI thread, null when it cannot be read or is not a dictionary.
void GetInternalManifest(const std::string& extension_path, ManifestCallback callback) {
  if (!CefCurrentlyOn(TID_FILE_USER_BLOCKING)) {
    // The callback can only be moved, not copied. After this line it belongs to the posted task,
    // so the function must return at once.
    CefPostTask(TID_FILE_USER_BLOCKING,
                base::BindOnce(&GetInternalManifest, extension_path, std::move(callback)));
    return;
  }
  const std::string manifest_path =
      kResourceFolder + file_util::JoinPath(GetInternalPath(extension_path), kManifestFile);
  std::string contents;
  // An empty file is treated like an unreadable one. Every failure path still runs the callback,
  // with null, so the load request is not silently dropped.
  if (!LoadBinaryResource(manifest_path.c_str(), contents) || contents.empty()) {
    LOG(ERROR) << "Failed to load manifest from " << manifest_path;
    RunManifestCallback(std::move(callback), nullptr);
    return;
  }
  CefString error_text;
  CefRefPtr<CefValue> value =
      CefParseJSONAndReturnError(contents, JSON_PARSER_RFC, error_text);
  if (!value || value->GetType() != VTYPE_DICTIONARY) {
    // Valid JSON of another type, such as [1], leaves no parser error, so the log needs a text of
    // its own.
    if (error_text.empty())
      error_text = "Incorrectly formatted dictionary contents.";
    LOG(ERROR) << "Failed to parse manifest from " << manifest_path << "; "
               << error_text.ToString();
    RunManifestCallback(std::move(callback), nullptr);
    return;
  }
  RunManifestCallback(std::move(callback), value->GetDictionary());
}

// The manifest is the last parameter so that LoadExtension can bind the first three and leave it
// for GetInternalManifest to supply. A null manifest is passed on as well.
void LoadExtensionWithManifest(CefRefPtr<CefRequestContext> request_context,
                               const std::string& extension_path,
                               CefRefPtr<CefExtensionHandler> handler,
                               CefRefPtr<CefDictionaryValue> manifest) {
  request_context->LoadExtension(extension_path, manifest, handler);
}

}  // namespace

bool IsInternalExtension(const std::string& extension_path) {
  const std::string internal_path = GetInternalPath(extension_path);
  // This must look at the resolved path: "set_page_color/../../x" has become "../x" by now and is
  // refused, while "set_page_color/a/../b" is just "set_page_color/b".
  for (const std::filesystem::path& component : std::filesystem::path(internal_path)) {
    if (component == "..")
      return false;
  }
  const std::string name = kInternalExtensionName;
  // Either the folder itself or something below it. Comparing with the slash included keeps
  // "set_page_color2" from matching.
  return internal_path == name || internal_path.compare(0, name.size() + 1, name + "/") == 0;
}

std::string GetExtensionResourcePath(const std::string& extension_path, bool* internal) {
  const bool is_internal = IsInternalExtension(extension_path);
  if (internal)
    *internal = is_internal;
  // With the resources folder /R, "/R/set_page_color/icon.png" gives
  // "extensions/set_page_color/icon.png".
  return is_internal ? kResourceFolder + GetInternalPath(extension_path) : extension_path;
}

void LoadExtension(CefRefPtr<CefRequestContext> request_context,
                   const std::string& extension_path,
                   CefRefPtr<CefExtensionHandler> handler) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&LoadExtension, request_context, extension_path, handler));
    return;
  }
  if (IsInternalExtension(extension_path)) {
    // The context, path and handler travel inside the bound callback, since this call returns
    // before the manifest has been read.
    GetInternalManifest(extension_path, base::BindOnce(&LoadExtensionWithManifest,
                                                       request_context, extension_path, handler));
    return;
  }
  request_context->LoadExtension(extension_path, nullptr, handler);
}

void AddInternalExtensionToResourceManager(CefRefPtr<CefExtension> extension,
                                           scoped_refptr<CefResourceManager> resource_manager) {
  if (!CefCurrentlyOn(TID_IO)) {
    CefPostTask(TID_IO, base::BindOnce(&AddInternalExtensionToResourceManager, extension,
                                       resource_manager));
    return;
  }
  // There is no check here that the extension is internal; the prefix is added regardless, so
  // callers must have made sure of it.
  const std::string resource_path =
      kResourceFolder + GetInternalPath(extension->GetPath().ToString());
  std::string resource_dir;
  if (GetResourceDir(resource_dir)) {
    resource_manager->AddDirectoryProvider(OriginOf(extension),
                                           resource_dir + "/" + resource_path, 50, std::string());
  }
}

std::string GetExtensionURL(CefRefPtr<CefExtension> extension) {
  const std::string popup = GetBrowserActionString(extension, "default_popup");
  return popup.empty() ? std::string() : OriginOf(extension) + popup;
}

std::string GetExtensionIconPath(CefRefPtr<CefExtension> extension, bool* internal) {
  const std::string icon = GetBrowserActionString(extension, "default_icon");
  if (icon.empty())
    return std::string();
  // The manifest gives the icon relative to the extension's folder, so it is joined to that folder
  // before the internal check.
  return GetExtensionResourcePath(file_util::JoinPath(extension->GetPath(), icon), internal);
}

}  // namespace client::extension_util
