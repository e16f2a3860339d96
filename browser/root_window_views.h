#ifndef BROWSER_ROOT_WINDOW_VIEWS_H_
#define BROWSER_ROOT_WINDOW_VIEWS_H_

#include <memory>
#include <string>
#include <vector>

#include "browser/image_cache.h"
#include "browser/root_window.h"
#include "browser/views_window.h"
#include "shared/browser/client_handler.h"

namespace client {

// A root window hosted by the Views framework: one Views window with its browser view,
// toolbar and menus. Never renders off-screen and has no kiosk presentation. Main thread
// (the UI thread here), unless a method says otherwise.
class RootWindowViews : public RootWindow,
                        public ClientHandler::Delegate,
                        public ViewsWindow::Delegate {
 public:
  // With `parent_window`, the new window reads its switches from the parent's command line.
  explicit RootWindowViews(scoped_refptr<RootWindow> parent_window);
  RootWindowViews(const RootWindowViews&) = delete;
  RootWindowViews& operator=(const RootWindowViews&) = delete;

  // Where the window reads its switches; null before Init.
  CefRefPtr<CefCommandLine> command_line() const;

  // RootWindow methods:
  bool IsViewsHosted() const override { return true; }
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
  void SetDeviceScaleFactor(float device_scale_factor) override {}
  float GetDeviceScaleFactor() const override { return 0; }
  CefRefPtr<CefBrowser> GetBrowser() const override { return browser_; }
  CefWindowHandle GetWindowHandle() const override;
  bool WithWindowlessRendering() const override { return false; }
  bool WithExtension() const override;
  void OnExtensionsChanged(const ExtensionSet& extensions) override;

  // ClientHandler::Delegate methods:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserClosing(CefRefPtr<CefBrowser> browser) override {}
  void OnBrowserClosed(CefRefPtr<CefBrowser> browser) override;
  void OnSetAddress(const std::string& url) override;
  void OnSetTitle(const std::string& title) override;
  void OnSetFavicon(CefRefPtr<CefImage> image) override;
  void OnSetFullscreen(bool fullscreen) override;
  void OnAutoResize(const CefSize& new_size) override;
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) override;
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;
  void OnTakeFocus(bool next) override;
  void OnBeforeContextMenu(CefRefPtr<CefMenuModel> model) override;

  // ViewsWindow::Delegate methods:
  bool WithControls() override;
  bool InitiallyHidden() override;
  CefRefPtr<CefWindow> GetParentWindow() override;
  CefRect GetInitialBounds() override { return initial_bounds_; }
  cef_show_state_t GetInitialShowState() override { return initial_show_state_; }
  scoped_refptr<ImageCache> GetImageCache() override { return image_cache_; }
  void OnViewsWindowCreated(CefRefPtr<ViewsWindow> window) override;
  void OnViewsWindowClosing(CefRefPtr<ViewsWindow> window) override;
  void OnViewsWindowDestroyed(CefRefPtr<ViewsWindow> window) override;
  void OnViewsWindowActivated(CefRefPtr<ViewsWindow> window) override;
  ViewsWindow::Delegate* GetDelegateForPopup(CefRefPtr<CefClient> client) override;
  void CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                             const CefRect& source_bounds,
                             CefRefPtr<CefWindow> parent_window,
                             base::OnceClosure close_callback) override;
  void OnTest(int test_id) override;
  void OnExit() override;

 private:
  ~RootWindowViews() override;

  // UI thread: settles where the window opens, then loads its images.
  void InitOnUIThread(const CefBrowserSettings& settings,
                      CefRefPtr<CefRequestContext> request_context);
  void CreateViewsWindow(const CefBrowserSettings& settings,
                         CefRefPtr<CefRequestContext> request_context,
                         const ImageCache::ImageSet& images);
  // The page the window opens on.
  std::string StartURL() const;
  void NotifyViewsWindowDestroyed();
  void NotifyViewsWindowActivated();
  // Tells the manager once both the window and the browser are gone.
  void NotifyDestroyedIfDone();

  std::unique_ptr<RootWindowConfig> config_;
  CefRefPtr<ClientHandler> client_handler_;
  bool initialized_ = false;
  CefRefPtr<CefBrowser> browser_;
  bool window_destroyed_ = false;
  bool browser_destroyed_ = false;
  CefRect initial_bounds_;
  cef_show_state_t initial_show_state_ = CEF_SHOW_STATE_NORMAL;
  bool position_on_resize_ = false;
  CefRefPtr<ViewsWindow> window_;
  ExtensionSet pending_extensions_;
  scoped_refptr<ImageCache> image_cache_;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_VIEWS_H_
