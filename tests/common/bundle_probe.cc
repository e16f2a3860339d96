// Runs, from a temporary bundle, what the browser's start-up runs:
//   resource NAME   writes the resource folder, a newline and "data:" followed
//                   by the resource's content to standard error (status 2 when
//                   the resource cannot be opened)
//   main-process    loads the configuration and takes the lock; the status is
//                   the result, as the browser's own.
#include <iostream>
#include <string>

#include "common/resource_util.h"
#include "include/wrapper/cef_library_loader.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

int main(int argc, char** argv) {
  CefScopedLibraryLoader library_loader;
  if (!library_loader.LoadInMain())
    return 1;

  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "resource" && argc > 2) {
    std::string dir;
    client::GetResourceDir(dir);
    std::string data = "data:";
    const bool loaded = client::LoadBinaryResource(argv[2], data);
    std::cerr << dir << "\n" << data;
    return loaded ? 0 : 2;
  }
  if (mode == "main-process")
    return VekConfiguration::get()->MainProcess(new VekCefClient());
  return 3;
}
