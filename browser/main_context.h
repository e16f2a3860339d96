#ifndef BROWSER_MAIN_CONTEXT_H_
#define BROWSER_MAIN_CONTEXT_H_

#include <string>

#include "include/cef_command_line.h"
#include "include/internal/cef_types_wrappers.h"

namespace client {

class RootWindowManager;
struct OsrRendererSettings;

// The browser process's context: the window and rendering choices read from the command line,
// the settings filled from them, and the window manager. One exists at a time; it registers
// itself when made.
class MainContext {
 public:
  // The context that exists now, or null.
  static MainContext* Get();

  MainContext(const MainContext&) = delete;
  MainContext& operator=(const MainContext&) = delete;

  virtual CefRefPtr<CefCommandLine> GetCommandLine() = 0;
  virtual std::string GetConsoleLogPath() = 0;
  virtual std::string GetDownloadPath(const std::string& file_name) = 0;
  // The working folder with a trailing "/"; empty when it cannot be read.
  virtual std::string GetAppWorkingDirectory() = 0;
  // The address a new window starts on; `command_line` null for the context's own.
  virtual std::string GetMainURL(CefRefPtr<CefCommandLine> command_line) = 0;
  virtual cef_color_t GetBackgroundColor() = 0;
  virtual bool UseChromeRuntime() = 0;
  virtual bool UseChromeRuntimeNative() = 0;
  virtual bool UseViews() = 0;
  virtual bool UseWindowlessRendering() = 0;
  virtual bool TouchEventsEnabled() = 0;
  virtual bool UseDefaultPopup() = 0;
  virtual void PopulateSettings(CefSettings* settings) = 0;
  virtual void PopulateBrowserSettings(CefBrowserSettings* settings) = 0;
  virtual void PopulateOsrSettings(OsrRendererSettings* settings) = 0;
  // Not owned by the caller; null while CEF is not initialised.
  virtual RootWindowManager* GetRootWindowManager() = 0;

  virtual ~MainContext();

 protected:
  MainContext();
};

}  // namespace client

#endif  // BROWSER_MAIN_CONTEXT_H_
