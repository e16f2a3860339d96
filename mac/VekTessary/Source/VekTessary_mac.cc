#include "include/wrapper/cef_library_loader.h"

// The browser's entry point.
int main(int argc, char* argv[]) {
  // Load the CEF framework from the bundle; the loader writes the reason when it cannot.
  CefScopedLibraryLoader library_loader;
  if (!library_loader.LoadInMain())
    return 1;
  return 0;
}
