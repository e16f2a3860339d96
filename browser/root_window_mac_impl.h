/*
 * Declares the reference-counted object behind a native root window, which holds the window, its
 * delegate, the toolbar controls and the browser window together. Init has to run before the rest
 * is useful, as it creates the window and the browser. The public On methods report changes back,
 * and the two destroyed flags join the separate ends of window and browser into one notification.
 */
#ifndef BROWSER_ROOT_WINDOW_MAC_IMPL_H_
#define BROWSER_ROOT_WINDOW_MAC_IMPL_H_

#include <memory>
#include <string>

#include "browser/browser_window.h"
#include "browser/root_window.h"
#include "include/base/cef_ref_counted.h"

namespace platform {
class Button;
class TextField;
class View;
class Window;
}  // namespace platform

namespace client {

class RootWindowDelegate;
class RootWindowMac;

// What a native root window owns: the platform window, its toolbar and the browser window.
// Always deleted on the main thread; main thread.
class RootWindowMacImpl
    : public base::RefCountedThreadSafe<RootWindowMacImpl, DeleteOnMainThread> {
 public:
  explicit RootWindowMacImpl(RootWindowMac& root_window);
  RootWindowMacImpl(const RootWindowMacImpl&) = delete;
  RootWindowMacImpl& operator=(const RootWindowMacImpl&) = delete;

  void Init(RootWindow::Delegate* delegate,
            std::unique_ptr<RootWindowConfig> config,
            const CefBrowserSettings& settings);
  void Show(RootWindow::ShowMode mode);
  void Hide();
  void SetBounds(int x, int y, size_t width, size_t height);
  void Close(bool force);
  void SetDeviceScaleFactor(float device_scale_factor);
  float GetDeviceScaleFactor() const;
  CefRefPtr<CefBrowser> GetBrowser() const;
  CefWindowHandle GetWindowHandle() const;
  bool WithWindowlessRendering() const { return with_osr_; }
  bool WithExtension() const { return with_extension_; }
  // Borrowed; null before Init and again after OnBrowserWindowDestroyed.
  BrowserWindow* browser_window() const { return browser_window_.get(); }

  void OnBrowserCreated(CefRefPtr<CefBrowser> browser);
  void OnBrowserWindowDestroyed();
  void OnSetAddress(const std::string& url);
  void OnSetTitle(const std::string& title);
  void OnAutoResize(const CefSize& new_size);
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward);
  void OnNativeWindowClosed();

 private:
  // The destructor is private, so deletion is left to this deleter, which the reference count
  // calls.
  friend struct DeleteOnMainThread;
  ~RootWindowMacImpl();

  void CreateBrowserWindow(const std::string& startup_url);
  void CreateRootWindow(const CefBrowserSettings& settings, bool initially_hidden);
  // The toolbar above the browser area of `content_view`, whose height is `browser_height`.
  void CreateToolbar(platform::View& content_view, double browser_height);
  void EnterKioskPresentation();
  // Tells the window manager that the window and its browser are gone.
  void NotifyDestroyed();

  // Borrowed, and must outlive this object's use of it.
  RootWindowMac& root_window_;
  bool with_controls_ = false;
  bool with_osr_ = false;
  bool with_extension_ = false;
  // Stays empty when neither the configuration nor the saved preferences supply bounds.
  CefRect initial_bounds_;
  cef_show_state_t initial_show_state_ = CEF_SHOW_STATE_NORMAL;
  std::unique_ptr<BrowserWindow> browser_window_;
  // Shared with the delegate; both let go of it when the window closes, and null makes the window
  // methods do nothing.
  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<RootWindowDelegate> window_delegate_;
  // The controls are null in a window without a toolbar.
  std::shared_ptr<platform::Button> back_button_;
  std::shared_ptr<platform::Button> forward_button_;
  std::shared_ptr<platform::Button> reload_button_;
  std::shared_ptr<platform::Button> stop_button_;
  std::shared_ptr<platform::TextField> url_textfield_;
  // True once a close was begun, even if window_ is still set because the page has not agreed.
  bool window_destroyed_ = false;
  bool browser_destroyed_ = false;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MAC_IMPL_H_
