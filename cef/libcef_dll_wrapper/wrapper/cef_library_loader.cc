/*
 * Loads the CEF framework and publishes its entry table for the API wrappers. Load opens the
 * library, finds the table by its symbol and checks it before anything is published; the
 * destructor withdraws the table and then closes the handle. One framework can be loaded at a
 * time.
 */
#include "include/wrapper/cef_library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "include/base/cef_logging.h"
#include "libcef_dll_wrapper/entry_points.h"

namespace {

constexpr char kFrameworkRelativePath[] =
    "/../Frameworks/Chromium Embedded Framework.framework/Chromium Embedded Framework";

bool Fail(const char* reason) {
  std::fputs(reason, stderr);
  return false;
}

// The null test comes first because a missing symbol gives null; the size must match too, as
// callers read the table with this build's layout.
bool IsCompatible(const CefEntryPoints* entry_points) {
  return entry_points && entry_points->version == kCefEntryPointsVersion &&
         entry_points->size == sizeof(CefEntryPoints);
}

}  // namespace

CefScopedLibraryLoader::~CefScopedLibraryLoader() {
  // A failed load leaves no handle, so the table is cleared only by the loader that set it.
  if (!handle_)
    return;
  cef_wrapper::SetEntryPoints(nullptr);
  dlclose(handle_);
}

bool CefScopedLibraryLoader::LoadInMain() {
  char executable[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
  if (length <= 0)
    return Fail("App does not have the expected bundle structure.\n");
  // readlink writes no terminator, so the length bounds the string. For "/opt/app/bin/demo" the
  // folder is "/opt/app/bin", and the framework is sought under "/opt/app/bin/../Frameworks".
  const std::string path(executable, static_cast<size_t>(length));
  return Load(path.substr(0, path.rfind('/')) + kFrameworkRelativePath);
}

bool CefScopedLibraryLoader::Load(const std::string& framework_path) {
  CHECK(!cef_wrapper::IsLoaded()) << "A CEF framework is loaded already.";
  // Kept mapped after dlclose: closures and threads of the framework may outlive the loader
  // until the process ends.
  void* handle = dlopen(framework_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle)
    return Fail("Failed to load the CEF framework.\n");
  const auto* entry_points =
      static_cast<const CefEntryPoints*>(dlsym(handle, kCefEntryPointsSymbol));
  if (!IsCompatible(entry_points)) {
    dlclose(handle);
    return Fail("Failed to load the CEF framework.\n");
  }
  handle_ = handle;
  cef_wrapper::SetEntryPoints(entry_points);
  return true;
}
