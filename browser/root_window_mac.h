#ifndef BROWSER_ROOT_WINDOW_MAC_H_
#define BROWSER_ROOT_WINDOW_MAC_H_

#include <memory>
#include <vector>

#include "browser/browser_window.h"
#include "browser/root_window.h"

namespace client {

class RootWindowMacImpl;
class RootWindowDelegate;

// The native kiosk window: over the main screen's visible area at the shielding level, in the
// kiosk presentation once shown; closes in two passes so that the page's unload handlers run
// first. Main thread.
class RootWindowMac : public RootWindow, public BrowserWindow::Delegate {
 public:
  RootWindowMac();
  RootWindowMac(const RootWindowMac&) = delete;
  RootWindowMac& operator=(const RootWindowMac&) = delete;

  // RootWindow methods:
  void Init(RootWindow::Delegate* delegate,
            std::unique_ptr<RootWindowConfig> config,
            const CefBrowserSettings& settings) override;
  void InitAsPopup(RootWindow::Delegate* delegate,
                   bool with_controls,
                   bool with_osr,
                   const CefPopupFeatures& popup_features,
                   CefWindowInfo& window_info,
                   CefRefPtr<CefClient>& client,
                   CefBrowserSettings& settings) override;
  void Show(ShowMode mode) override;
  void Hide() override;
  void SetBounds(int x, int y, size_t width, size_t height) override;
  void Close(bool force) override;
  void SetDeviceScaleFactor(float device_scale_factor) override;
  float GetDeviceScaleFactor() const override;
  CefRefPtr<CefBrowser> GetBrowser() const override;
  CefWindowHandle GetWindowHandle() const override;
  bool WithWindowlessRendering() const override;
  bool WithExtension() const override;

  // BrowserWindow::Delegate methods:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserWindowDestroyed() override;
  void OnSetAddress(const std::string& url) override;
  void OnSetTitle(const std::string& title) override;
  void OnSetFullscreen(bool fullscreen) override {}
  void OnAutoResize(const CefSize& new_size) override;
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) override;
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override {}

  // For the window's delegate:
  // The window manager; null before Init.
  RootWindow::Delegate* delegate() const { return delegate_; }
  // Null once the browser has closed.
  BrowserWindow* browser_window() const;
  // The native window has closed; tells the manager when the browser is gone too.
  void OnNativeWindowClosed();

 private:
  ~RootWindowMac() override;

  scoped_refptr<RootWindowMacImpl> impl_;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MAC_H_
