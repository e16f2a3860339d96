/*
 * Turns the command line into a consistent set of window, runtime and colour choices, then hands
 * them to CEF's settings structures and to callers. The constructor reads the switches in three
 * steps whose order matters, because each step uses results of the one before. Afterwards the
 * Populate methods and most getters only copy or combine the stored values, while a few switches
 * are still looked up on each call. Initialize starts CEF and then makes the window manager;
 * Shutdown undoes both in reverse and must run before a context that was initialised is destroyed.
 */
#include "browser/main_context_impl.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "browser/osr_renderer_settings.h"
#include "browser/root_window_manager.h"
#include "common/client_app_browser.h"
#include "common/client_switches.h"
#include "common/string_util.h"
#include "include/base/cef_logging.h"
#include "shared/browser/test_runner.h"

namespace client {

namespace {

// The address a window starts on when nothing else names one.
const char kDefaultUrl[] = "https://www.example.com/";

// The colour named `name` (lower case); 0 for a name it does not know.
cef_color_t ColorFromName(const std::string& name) {
  // Each colour has alpha 255, so even black is 0xFF000000 and 0 stays free to mean "no colour".
  // Names must match exactly, which is why the caller lowers their case first.
  static const std::map<std::string, cef_color_t> kColors = {
      {"red", CefColorSetARGB(255, 255, 0, 0)},
      {"green", CefColorSetARGB(255, 0, 255, 0)},
      {"blue", CefColorSetARGB(255, 0, 0, 255)},
      {"black", CefColorSetARGB(255, 0, 0, 0)},
      {"white", CefColorSetARGB(255, 255, 255, 255)},
  };
  const auto color = kColors.find(name);
  return color == kColors.end() ? 0 : color->second;
}

}  // namespace

MainContextImpl::MainContextImpl(CefRefPtr<CefCommandLine> command_line,
                                 bool terminate_when_all_windows_closed)
    : command_line_(command_line),
      terminate_when_all_windows_closed_(terminate_when_all_windows_closed) {
  // The runtime step needs to know whether rendering is windowless, and the colour step needs the
  // final use_views_. Moving either one up would make it work on default values.
  const bool transparent_painting = ReadWindowlessSwitches();
  ResolveRuntimeSwitches();
  ReadBackgroundColors(transparent_painting);
}

MainContextImpl::~MainContextImpl() {
  // A context that initialised CEF must shut it down before it goes.
  DCHECK(!initialized_ || shutdown_);
}

bool MainContextImpl::ReadWindowlessSwitches() {
  use_windowless_rendering_ = command_line_->HasSwitch(switches::kOffScreenRenderingEnabled);
  bool transparent_painting = false;
  // The dependent switches count only with windowless rendering; without it they are ignored and
  // their fields keep their defaults.
  if (use_windowless_rendering_) {
    if (command_line_->HasSwitch(switches::kOffScreenFrameRate)) {
      const std::string rate =
          command_line_->GetSwitchValue(switches::kOffScreenFrameRate).ToString();
      // atoi gives 0 for text that does not start with a number, so a rate of "abc" ends up at the
      // default chosen below, just like a missing switch.
      windowless_frame_rate_ = atoi(rate.c_str());
    }
    transparent_painting = command_line_->HasSwitch(switches::kTransparentPaintingEnabled);
    shared_texture_enabled_ = command_line_->HasSwitch(switches::kSharedTextureEnabled);
    external_begin_frame_enabled_ =
        command_line_->HasSwitch(switches::kExternalBeginFrameEnabled);
  }
  // Runs after the shared texture switch was read, since that picks the default: 60 with shared
  // textures, 30 without. A rate of "0" or "-5" is replaced too, while "25" stays 25.
  if (windowless_frame_rate_ < 1)
    windowless_frame_rate_ = shared_texture_enabled_ ? 60 : 30;
  return transparent_painting;
}

void MainContextImpl::ResolveRuntimeSwitches() {
  use_chrome_runtime_ = command_line_->HasSwitch(switches::kEnableChromeRuntime);
  // Windowless rendering wins over both other choices, and this check must come before the Chrome
  // runtime can turn Views on. With all three switches given, the Chrome runtime and then Views
  // are switched off, and the last check has nothing left to do.
  if (use_windowless_rendering_ && use_chrome_runtime_) {
    LOG(ERROR) << "Windowless rendering is not supported with the Chrome runtime.";
    use_chrome_runtime_ = false;
  }
  use_views_ = command_line_->HasSwitch(switches::kUseViews);
  if (use_windowless_rendering_ && use_views_) {
    LOG(ERROR) << "Windowless rendering is not supported by the Views framework.";
    use_views_ = false;
  }
  // Here the missing choice is added, not refused: the Chrome runtime alone ends with both flags
  // true.
  if (use_chrome_runtime_ && !use_views_) {
    LOG(WARNING) << "Chrome runtime requires the Views framework.";
    use_views_ = true;
  }
}

void MainContextImpl::ReadBackgroundColors(bool transparent_painting) {
  if (command_line_->HasSwitch(switches::kBackgroundColor)) {
    // An unknown name gives 0 and is then treated as if no colour had been asked for.
    background_color_ = ColorFromName(
        AsciiStrToLower(command_line_->GetSwitchValue(switches::kBackgroundColor)));
  }
  // Without Views the windows fall back to opaque white. With Views the colour stays 0, so
  // GetBackgroundColor can return 0 there.
  if (background_color_ == 0 && !use_views_)
    background_color_ = CefColorSetARGB(255, 255, 255, 255);
  // For transparent painting the browser colour stays 0, and the Populate methods then leave the
  // background setting alone. The window colour is kept either way.
  if (!transparent_painting)
    browser_background_color_ = background_color_;
}

CefRefPtr<CefCommandLine> MainContextImpl::GetCommandLine() {
  return command_line_;
}

std::string MainContextImpl::GetConsoleLogPath() {
  // When the working folder cannot be read its name is empty, and this becomes the relative path
  // "console.log".
  return GetAppWorkingDirectory() + "console.log";
}

std::string MainContextImpl::GetDownloadPath(const std::string& file_name) {
  return std::string();
}

std::string MainContextImpl::GetAppWorkingDirectory() {
  char directory[255];
  // getcwd fails when the path and its terminating null do not fit in the buffer, so a path of 255
  // characters or more also gives an empty result.
  if (!getcwd(directory, sizeof(directory)))
    return std::string();
  return std::string(directory) + "/";
}

std::string MainContextImpl::GetMainURL(CefRefPtr<CefCommandLine> command_line) {
  if (!command_line)
    command_line = command_line_;
  // An address on the command line comes first, even for a frameless window. The test page is
  // chosen only when Views is in use, which is this context's own state even if the caller passed
  // another command line.
  if (command_line->HasSwitch(switches::kUrl))
    return command_line->GetSwitchValue(switches::kUrl);
  if (use_views_ && command_line->HasSwitch(switches::kHideFrame))
    return test_runner::GetTestURL("draggable");
  return kDefaultUrl;
}

cef_color_t MainContextImpl::GetBackgroundColor() {
  return background_color_;
}

bool MainContextImpl::UseChromeRuntime() {
  return use_chrome_runtime_;
}

bool MainContextImpl::UseChromeRuntimeNative() {
  return use_chrome_runtime_native_;
}

bool MainContextImpl::UseViews() {
  return use_views_;
}

bool MainContextImpl::UseWindowlessRendering() {
  return use_windowless_rendering_;
}

bool MainContextImpl::TouchEventsEnabled() {
  // Only the exact value "enabled" counts; a switch without a value or with another one gives
  // false.
  return command_line_->GetSwitchValue("touch-events") == "enabled";
}

bool MainContextImpl::UseDefaultPopup() {
  return !use_windowless_rendering_ && command_line_->HasSwitch(switches::kUseDefaultPopup);
}

void MainContextImpl::PopulateSettings(CefSettings* settings) {
  ClientAppBrowser::PopulateSettings(command_line_, *settings);
  if (use_chrome_runtime_)
    settings->chrome_runtime = true;
  // Assigned without a check: with no such switch the value is empty, and so is the cache path.
  settings->cache_path = command_line_->GetSwitchValue(switches::kCachePath);
  if (use_windowless_rendering_)
    settings->windowless_rendering_enabled = true;
  if (browser_background_color_ != 0)
    settings->background_color = browser_background_color_;
  if (command_line_->HasSwitch("lang"))
    settings->accept_language_list = command_line_->GetSwitchValue("lang");
  if (command_line_->HasSwitch("enable-chrome-policy"))
    settings->chrome_policy_id = "com.google.Chrome";
}

void MainContextImpl::PopulateBrowserSettings(CefBrowserSettings* settings) {
  // Already at least 1, as the constructor replaced anything lower.
  settings->windowless_frame_rate = windowless_frame_rate_;
  if (browser_background_color_ != 0)
    settings->background_color = browser_background_color_;
  if (use_chrome_runtime_ && command_line_->HasSwitch(switches::kHideChromeBubbles)) {
    settings->chrome_status_bubble = STATE_DISABLED;
    settings->chrome_zoom_bubble = STATE_DISABLED;
  }
}

void MainContextImpl::PopulateOsrSettings(OsrRendererSettings* settings) {
  settings->show_update_rect = command_line_->HasSwitch(switches::kShowUpdateRect);
  settings->shared_texture_enabled = shared_texture_enabled_;
  settings->external_begin_frame_enabled = external_begin_frame_enabled_;
  // The same rate as in PopulateBrowserSettings, so the renderer and the browser agree on it.
  settings->begin_frame_rate = windowless_frame_rate_;
  if (browser_background_color_ != 0)
    settings->background_color = browser_background_color_;
}

RootWindowManager* MainContextImpl::GetRootWindowManager() {
  return root_window_manager_.get();
}

bool MainContextImpl::Initialize(const CefMainArgs& args,
                                 const CefSettings& settings,
                                 CefRefPtr<CefApp> application,
                                 void* windows_sandbox_info) {
  // On failure nothing is made or marked: GetRootWindowManager stays null, and the destructor's
  // check passes without a Shutdown.
  if (!CefInitialize(args, settings, application, windows_sandbox_info))
    return false;
  root_window_manager_ = std::make_unique<RootWindowManager>(terminate_when_all_windows_closed_);
  initialized_ = true;
  return true;
}

void MainContextImpl::Shutdown() {
  // The manager is destroyed while CEF is still running, because CEF objects must be released
  // before CefShutdown. From here on GetRootWindowManager returns null.
  root_window_manager_.reset();
  CefShutdown();
  shutdown_ = true;
}

}  // namespace client
