// Runs, from a temporary bundle, what the browser does with its configuration
// file:
//   update MESSAGE...     loads the file beside the bundle when there is one,
//                         then applies and rewrites each message as the
//                         page's "UpdateConfig" event does
//   update-loop A B       the same with A and B in turn until killed
//   main-process          start-up's load and lock; status 0 when both succeed
//   credential EXPECTED   start-up's load; status 0 when the header credential
//                         read is EXPECTED ("" for none), 4 otherwise
// With VEK_PROBE_UNPRIVILEGED set, files are opened as the user "nobody" when
// the probe runs as root, so that permission bits apply.
#include <sys/fsuid.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "include/wrapper/cef_library_loader.h"
#include "mac/VekTessary/Source/platform_info.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

constexpr uid_t kNobody = 65534;

void Update(VekConfiguration* config, const std::string& message) {
  config->parseJSONConfiguration(message, false);
  config->updateConfig(message);
}

}  // namespace

int main(int argc, char** argv) {
  CefScopedLibraryLoader library_loader;
  if (!library_loader.LoadInMain())
    return 1;
  const std::string mode = argc > 1 ? argv[1] : "";
  VekConfiguration* config = VekConfiguration::get();

  if (mode == "main-process")
    return config->MainProcess(new VekCefClient()) == 0 ? 0 : 3;
  if (mode == "credential" && argc > 2) {
    if (config->MainProcess(new VekCefClient()) != 0)
      return 3;
    return config->GetHeaderCredential() == argv[2] ? 0 : 4;
  }

  if (std::filesystem::exists(platform_info::configFilePath(false)))
    config->GetConfigurationSettings();
  if (getenv("VEK_PROBE_UNPRIVILEGED") && geteuid() == 0) {
    setfsgid(kNobody);
    setfsuid(kNobody);
  }
  if (mode == "update") {
    for (int i = 2; i < argc; ++i)
      Update(config, argv[i]);
    return 0;
  }
  if (mode == "update-loop" && argc > 3) {
    for (int i = 0;; i = 1 - i)
      Update(config, argv[2 + i]);
  }
  return 2;
}
