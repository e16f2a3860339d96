#ifndef BROWSER_ROOT_WINDOW_MANAGER_H_
#define BROWSER_ROOT_WINDOW_MANAGER_H_

#include <memory>
#include <mutex>
#include <set>

#include "browser/image_cache.h"
#include "browser/root_window.h"
#include "include/cef_extension.h"
#include "include/cef_request_context.h"

namespace client {

// Creates, tracks and closes the browser process's root windows and hands out their request
// contexts. Made and destroyed by the main context; main thread unless a method says
// otherwise.
class RootWindowManager : public RootWindow::Delegate {
 public:
  // With `terminate_when_all_windows_closed` the main loop quits when the last window is gone.
  explicit RootWindowManager(bool terminate_when_all_windows_closed);
  ~RootWindowManager() override;
  RootWindowManager(const RootWindowManager&) = delete;
  RootWindowManager& operator=(const RootWindowManager&) = delete;

  // A new root window made from `config`.
  scoped_refptr<RootWindow> CreateRootWindow(std::unique_ptr<RootWindowConfig> config);

  // A hidden window for `extension`'s popup page; null when it has none.
  scoped_refptr<RootWindow> CreateRootWindowAsExtension(CefRefPtr<CefExtension> extension,
                                                        const CefRect& source_bounds,
                                                        CefRefPtr<CefWindow> parent_window,
                                                        base::OnceClosure close_callback,
                                                        bool with_controls,
                                                        bool with_osr);

  // Whether a window shows `extension`.
  bool HasRootWindowAsExtension(CefRefPtr<CefExtension> extension);

  // The window whose browser has `browser_id`, or null.
  scoped_refptr<RootWindow> GetWindowForBrowser(int browser_id) const;

  // The active window, or null.
  scoped_refptr<RootWindow> GetActiveRootWindow() const;

  // Any thread: the active window's browser, or null.
  CefRefPtr<CefBrowser> GetActiveBrowser() const;

  // Any thread: closes every window; with `force` no page may refuse.
  void CloseAllWindows(bool force);

  // Any thread: keeps `extension` when it has a popup page and tells the windows.
  void AddExtension(CefRefPtr<CefExtension> extension);

  // Whether every browser gets a request context of its own.
  bool request_context_per_browser() const { return request_context_per_browser_; }

 private:
  // RootWindow::Delegate methods:
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  void GetRequestContext(
      base::OnceCallback<void(CefRefPtr<CefRequestContext>)> callback) override;
  scoped_refptr<ImageCache> GetImageCache() override;
  void OnTest(RootWindow* root_window, int test_id) override;
  void OnExit(RootWindow* root_window) override;
  void OnRootWindowDestroyed(RootWindow* root_window) override;
  void OnRootWindowActivated(RootWindow* root_window) override;
  void OnBrowserCreated(RootWindow* root_window, CefRefPtr<CefBrowser> browser) override;
  void CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                             const CefRect& source_bounds,
                             CefRefPtr<CefWindow> parent_window,
                             base::OnceClosure close_callback,
                             bool with_osr) override;

  void OnRootWindowCreated(scoped_refptr<RootWindow> root_window);
  void NotifyExtensionsChanged();
  CefRefPtr<CefRequestContext> CreateRequestContext(
      base::OnceCallback<void(CefRefPtr<CefRequestContext>)> callback);
  void CleanupOnUIThread();

  const bool terminate_when_all_windows_closed_;
  bool request_context_per_browser_ = false;
  bool request_context_shared_cache_ = false;
  // Each entry holds one reference.
  std::set<scoped_refptr<RootWindow>> root_windows_;
  scoped_refptr<RootWindow> active_root_window_;
  mutable std::mutex active_browser_lock_;
  CefRefPtr<CefBrowser> active_browser_;
  CefRefPtr<CefRequestContext> shared_request_context_;
  ExtensionSet extensions_;
  // Made on first request; dropped when the last window is gone.
  scoped_refptr<ImageCache> image_cache_;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MANAGER_H_
