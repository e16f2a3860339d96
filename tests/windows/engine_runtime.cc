/*
 * Brings one engine up on a fresh temporary root cache and takes it down again, with the folder's
 * owner held in g_root_cache between the two static calls. A false from Start means the folder or
 * CefInitialize failed.
 */
#include "tests/windows/engine_runtime.h"

#include <memory>

#include "include/cef_app.h"
#include "include/wrapper/cef_scoped_temp_dir.h"
#include "mac/VekTessary/Source/client_application.h"
#include "platform/application.h"

namespace {

std::unique_ptr<CefScopedTempDir> g_root_cache;

}  // namespace

bool EngineRuntime::Start(const std::string& renderer_script_path) {
  // The browser's own application object, as main makes it before anything else.
  platform::Application::SharedApplication<ClientApplication>();
  g_root_cache = std::make_unique<CefScopedTempDir>();
  if (!g_root_cache->CreateUniqueTempDir())
    return false;
  CefSettings settings;
  settings.root_cache_path = g_root_cache->GetPath();
  settings.renderer_script_path = renderer_script_path;
  char program[] = "VEK TESSARY";
  char* argv[] = {program, nullptr};
  return CefInitialize(CefMainArgs(1, argv), settings, nullptr, nullptr);
}

void EngineRuntime::Stop() {
  CefShutdown();
  // Only after the shutdown, since releasing the owner deletes a folder the engine still uses.
  g_root_cache.reset();
}
