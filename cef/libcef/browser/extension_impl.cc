/*
 * Loads unpacked extensions through the engine and keeps them in a process-wide map by the id the
 * engine gives them. Load checks the engine and the manifest first, then sends the command; its
 * reply creates the object, records it for Find and tells the handler. Failures take the same
 * route to the handler through Fail, on the UI thread.
 */
#include "libcef/browser/extension_impl.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "include/base/cef_logging.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/parser_impl.h"

namespace cef_internal {

namespace {

namespace extensions = cef_engine::protocol::extensions;

// Guards the map that Loaded() returns; the caller must hold it for as long as it uses the map or
// an iterator into it.
std::mutex& LoadedLock() {
  static std::mutex lock;
  return lock;
}

// Id to extension; under LoadedLock.
std::map<std::string, CefRefPtr<CefExtension>>& Loaded() {
  // Never deleted, so static destruction at exit does not release the extensions.
  static auto* loaded = new std::map<std::string, CefRefPtr<CefExtension>>();
  return *loaded;
}

// The dictionary of the folder's manifest; null when it cannot be read or is none.
CefRefPtr<CefDictionaryValue> ReadManifest(const std::string& path) {
  std::ifstream file(path + "/manifest.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file)
    return nullptr;
  CefString error;
  CefRefPtr<CefValue> value = ParseJSONAndReturnError(text.str(), JSON_PARSER_RFC, error);
  // Valid JSON is not enough: a manifest that is an array, say, counts as none.
  return value && value->GetType() == VTYPE_DICTIONARY ? value->GetDictionary() : nullptr;
}

// A null handler is allowed, and the failure then goes no further than the log.
void Fail(CefRefPtr<CefExtensionHandler> handler, cef_errorcode_t error) {
  if (handler)
    RunOnUiThread([handler, error] { handler->OnExtensionLoadFailed(error); });
}

}  // namespace

// static
void ExtensionImpl::Load(const std::string& path,
                         CefRefPtr<CefDictionaryValue> manifest,
                         CefRefPtr<CefRequestContext> context,
                         CefRefPtr<CefExtensionHandler> handler) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (!engine || engine->gone()) {
    Fail(handler, ERR_ABORTED);
    return;
  }
  // A manifest from the caller is taken as it is, and the folder's own file is then not read here.
  if (!manifest)
    manifest = ReadManifest(path);
  if (!manifest) {
    LOG(ERROR) << "The extension in " << path << " has no readable manifest";
    Fail(handler, ERR_FILE_NOT_FOUND);
    return;
  }
  // Load returns without waiting for the reply, so the callback keeps its own copies and
  // references.
  engine->connection()->Send(
      extensions::LoadUnpacked{.path = path}, "",
      [path, manifest, context, handler](const auto& reply) {
        if (!reply.ok()) {
          LOG(ERROR) << "The engine did not load the extension in " << path << ": "
                     << reply.error->message;
          Fail(handler, ERR_FAILED);
          return;
        }
        CefRefPtr<CefExtension> extension =
            new ExtensionImpl(reply.result.id, path, manifest, context);
        {
          std::lock_guard<std::mutex> lock(LoadedLock());
          // Recorded before the handler is told, so Find already works inside OnExtensionLoaded. A
          // repeated id replaces the earlier entry, and IsSame is false between the two objects.
          Loaded()[reply.result.id] = extension;
        }
        if (handler)
          RunOnUiThread([handler, extension] { handler->OnExtensionLoaded(extension); });
      });
}

// static
CefRefPtr<CefExtension> ExtensionImpl::Find(const std::string& id) {
  std::lock_guard<std::mutex> lock(LoadedLock());
  const auto found = Loaded().find(id);
  // The reference is taken under the lock, so the caller's object outlives any later replacement
  // in the map.
  return found != Loaded().end() ? found->second : nullptr;
}

ExtensionImpl::ExtensionImpl(std::string id, std::string path,
                             CefRefPtr<CefDictionaryValue> manifest,
                             CefRefPtr<CefRequestContext> context)
    : id_(std::move(id)), path_(std::move(path)), manifest_(manifest), context_(context) {}

}  // namespace cef_internal
