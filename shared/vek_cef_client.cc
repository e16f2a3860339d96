/*
 * Builds the settings CEF starts with and answers the platform hooks. getCEFSettings creates a
 * temporary root cache folder and points CEF at it; the folder belongs to root_cache_dir_ and goes
 * with this object, so the object has to outlive CEF's use of it. CheckKeys reads the
 * application's presentation options, and the remaining hooks are empty.
 */
#include "shared/vek_cef_client.h"

#include <log4cxx/logger.h>

#include <stdexcept>

#include "common/resource_util.h"
#include "include/base/cef_logging.h"
#include "platform/application.h"
#include "platform/presentation_options.h"

namespace {

// Shared with the client handler's units; nothing is written through it here.
const log4cxx::LoggerPtr logger =
    log4cxx::Logger::getLogger("com.vek.kx.ClientHandler");

}  // namespace

VekCefClient::VekCefClient() = default;

VekCefClient::~VekCefClient() = default;

void VekCefClient::AppendCommonArguments(std::vector<std::string>& arguments) {}

void VekCefClient::AppendPlatformArguments(std::vector<std::string>& arguments) {}

CefSettings VekCefClient::getCEFSettings() {
  CefSettings settings;
  // With an empty path CEF keeps browsing data in memory instead of a profile on disk.
  settings.cache_path.clear();
  if (!root_cache_dir_.CreateUniqueTempDir()) {
    LOG(ERROR) << "Failed to create a temporary directory!";
    throw std::runtime_error("Failed to create a temporary directory!");
  }
  settings.root_cache_path = root_cache_dir_.GetPath();
  settings.log_severity = LOGSEVERITY_WARNING;
  std::string resources;
  client::GetResourceDir(resources);
  settings.renderer_script_path = resources + "/renderer/bridge.js";
  return settings;
}

// Tests one bit of the options and changes no state; without an application object the answer is
// false.
bool VekCefClient::CheckKeys(bool grab) {
  platform::Application* application = platform::Application::Shared();
  return grab && application &&
         (application->PresentationOptions() & platform::kPresentationDisableProcessSwitching);
}

void VekCefClient::SetSingleWindow(bool single) {}

void VekCefClient::SetMaximized(bool maximized) {}
