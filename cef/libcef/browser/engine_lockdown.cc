#include "libcef/browser/engine_lockdown.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "include/base/cef_logging.h"

namespace cef_internal {

namespace {

struct Setting {
  const char* name;
  const char* reason;
};

// Switches the engine always runs with.
constexpr Setting kSwitches[] = {
    {"--disable-popup-blocking", "popups are decided by CefLifeSpanHandler::OnBeforePopup"},
    {"--disable-auto-reload", "a failed load stays failed until the application loads again"},
};

// Features the engine would use to reach the network itself, where request interception does
// not see it.
constexpr Setting kDisabledFeatures[] = {
    {"BackgroundFetch", "a service worker's background fetches are downloaded by the engine"},
    {"WebPayments", "payment requests fetch payment-method manifests through the engine"},
    {"FedCm", "identity federation fetches the provider's files through the engine"},
};

// "Preload pages: never": speculation rules' prefetch and prerender, <link rel=preconnect>
// and the engine's own predictive connections are made by its network service, where request
// interception does not see them.
constexpr int kNetworkPredictionNever = 2;

// The programs the engine starts itself to open external-protocol URLs; only the framework
// may start them, once CefResourceRequestHandler::OnProtocolExecution allowed it.
constexpr const char* kDesktopLaunchers[] = {"xdg-open", "xdg-email"};

constexpr char kDisableFeatures[] = "--disable-features=";

// Folds a --disable-features switch of `switches` into `features`, leaving it out of them.
std::string TakeDisabledFeatures(std::vector<std::string>* switches) {
  std::string features;
  std::erase_if(*switches, [&features](const std::string& name) {
    if (name.rfind(kDisableFeatures, 0) != 0)
      return false;
    features = name.substr(sizeof(kDisableFeatures) - 1);
    return true;
  });
  return features;
}

bool MakeStandIns(const std::string& folder, std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  for (const char* name : kDesktopLaunchers) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::trunc) << "#!/bin/sh\nexit 0\n";
    if (failure || chmod(path.c_str(), 0700) != 0) {
      *error = "The engine's stand-in for " + std::string(name) + " cannot be made in " + folder;
      return false;
    }
  }
  return true;
}

}  // namespace

bool LockDownEngine(cef_engine::devtools::LaunchOptions* options, std::string* error) {
  const std::string folder = options->profile_dir + "/desktop-launchers";
  if (!MakeStandIns(folder, error))
    return false;
  options->programs_folder = folder;
  for (const Setting& setting : kSwitches) {
    LOG(INFO) << "Engine switch " << setting.name << ": " << setting.reason;
    options->extra_switches.push_back(setting.name);
  }
  std::string features = TakeDisabledFeatures(&options->extra_switches);
  for (const Setting& feature : kDisabledFeatures) {
    LOG(INFO) << "Engine feature " << feature.name << " off: " << feature.reason;
    features += (features.empty() ? "" : ",") + std::string(feature.name);
  }
  options->extra_switches.push_back(kDisableFeatures + features);
  options->preferences["net"]["network_prediction_options"] = kNetworkPredictionNever;
  return true;
}

}  // namespace cef_internal
