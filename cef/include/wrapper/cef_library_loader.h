#ifndef CEF_INCLUDE_WRAPPER_CEF_LIBRARY_LOADER_H_
#define CEF_INCLUDE_WRAPPER_CEF_LIBRARY_LOADER_H_

#include <string>

// Loads the framework library at run time and resolves its entry points, through which every
// global function of the API reaches it; unloads it when destroyed. One loader at a time.
class CefScopedLibraryLoader {
 public:
  CefScopedLibraryLoader() = default;
  ~CefScopedLibraryLoader();
  CefScopedLibraryLoader(const CefScopedLibraryLoader&) = delete;
  CefScopedLibraryLoader& operator=(const CefScopedLibraryLoader&) = delete;

  // For the main executable of a bundle: loads "../Frameworks/Chromium Embedded
  // Framework.framework/Chromium Embedded Framework" beside the executable's folder. On failure
  // writes "App does not have the expected bundle structure.\n" (the executable's path is not
  // known) or "Failed to load the CEF framework.\n" to standard error and returns false.
  bool LoadInMain();

  // Loads the framework library at `framework_path`; false, with the second text above on
  // standard error, when it cannot be loaded or is not this framework.
  bool Load(const std::string& framework_path);

 private:
  void* handle_ = nullptr;
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_LIBRARY_LOADER_H_
