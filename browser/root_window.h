#ifndef BROWSER_ROOT_WINDOW_H_
#define BROWSER_ROOT_WINDOW_H_

#include <cstdint>
#include <string>

#include "include/base/cef_callback.h"
#include "include/base/cef_ref_counted.h"
#include "include/cef_browser.h"
#include "include/cef_command_line.h"

namespace client {

// The kind of a root window.
enum class WindowType : int32_t {
  kNormal = 0,
  // Shows an extension's popup page.
  kExtension = 1,
  kDialog = 2,
  kDevTools = 3,
};

// The settings of one new root window.
struct RootWindowConfig {
  // Without `command_line`, the main context's; reads "hide-controls" and the main URL there.
  explicit RootWindowConfig(CefRefPtr<CefCommandLine> command_line = nullptr);

  CefRefPtr<CefCommandLine> command_line;
  WindowType window_type = WindowType::kNormal;
  bool always_on_top = false;
  bool with_controls = true;
  bool with_osr = false;
  bool initially_hidden = false;
  // Empty for the window-restore preferences to decide.
  CefRect bounds;
  // Of the element that asked for the window.
  CefRect source_bounds;
  cef_show_state_t show_state = CEF_SHOW_STATE_NORMAL;
  base::OnceClosure close_callback;
  std::string url;
};

class RootWindow;

// Deletes a root window on the main thread, whichever thread dropped its last reference.
struct DeleteOnMainThread {
  static void Destruct(const RootWindow* window);
};

// A top-level browser window. Main thread, except its reference count.
class RootWindow : public base::RefCountedThreadSafe<RootWindow, DeleteOnMainThread> {
 public:
  enum ShowMode {
    ShowNormal,
    ShowMinimized,
    ShowMaximized,
    ShowNoActivate,
  };

  virtual bool IsViewsHosted() const { return false; }
  virtual void Show(ShowMode mode) = 0;
  virtual void Hide() = 0;
  virtual void SetBounds(int x, int y, size_t width, size_t height) = 0;
  // With `force` the page gets no chance to refuse.
  virtual void Close(bool force) = 0;
  virtual void SetDeviceScaleFactor(float device_scale_factor) = 0;
  virtual float GetDeviceScaleFactor() const = 0;
  // Null while the window has no browser.
  virtual CefRefPtr<CefBrowser> GetBrowser() const = 0;
  virtual bool WithWindowlessRendering() const = 0;
  virtual bool WithExtension() const = 0;

 protected:
  friend struct DeleteOnMainThread;

  RootWindow() = default;
  virtual ~RootWindow() = default;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_H_
