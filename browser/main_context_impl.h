#ifndef BROWSER_MAIN_CONTEXT_IMPL_H_
#define BROWSER_MAIN_CONTEXT_IMPL_H_

#include <memory>

#include "browser/main_context.h"
#include "include/cef_app.h"

namespace client {

// The main context of the browser process. Reads its switches once, when made; main thread.
class MainContextImpl : public MainContext {
 public:
  MainContextImpl(CefRefPtr<CefCommandLine> command_line,
                  bool terminate_when_all_windows_closed);
  ~MainContextImpl() override;

  // MainContext methods:
  CefRefPtr<CefCommandLine> GetCommandLine() override;
  std::string GetConsoleLogPath() override;
  std::string GetDownloadPath(const std::string& file_name) override;
  std::string GetAppWorkingDirectory() override;
  std::string GetMainURL(CefRefPtr<CefCommandLine> command_line) override;
  cef_color_t GetBackgroundColor() override;
  bool UseChromeRuntime() override;
  bool UseChromeRuntimeNative() override;
  bool UseViews() override;
  bool UseWindowlessRendering() override;
  bool TouchEventsEnabled() override;
  bool UseDefaultPopup() override;
  void PopulateSettings(CefSettings* settings) override;
  void PopulateBrowserSettings(CefBrowserSettings* settings) override;
  void PopulateOsrSettings(OsrRendererSettings* settings) override;
  RootWindowManager* GetRootWindowManager() override;

  // Initialises CEF; when it succeeds, makes the window manager. CefInitialize's result.
  bool Initialize(const CefMainArgs& args,
                  const CefSettings& settings,
                  CefRefPtr<CefApp> application,
                  void* windows_sandbox_info);

  // Drops the window manager, then shuts CEF down.
  void Shutdown();

 private:
  // Returns whether transparent painting was asked for.
  bool ReadWindowlessSwitches();
  void ResolveRuntimeSwitches();
  void ReadBackgroundColors(bool transparent_painting);

  CefRefPtr<CefCommandLine> command_line_;
  const bool terminate_when_all_windows_closed_;
  bool initialized_ = false;
  bool shutdown_ = false;
  // The colour of the application's windows.
  cef_color_t background_color_ = 0;
  // The colour handed to CEF and the browsers; 0 leaves CEF's default.
  cef_color_t browser_background_color_ = 0;
  bool use_windowless_rendering_ = false;
  int windowless_frame_rate_ = 0;
  bool use_chrome_runtime_ = false;
  bool use_chrome_runtime_native_ = false;
  bool use_views_ = false;
  std::unique_ptr<RootWindowManager> root_window_manager_;
  bool shared_texture_enabled_ = false;
  bool external_begin_frame_enabled_ = false;
};

}  // namespace client

#endif  // BROWSER_MAIN_CONTEXT_IMPL_H_
