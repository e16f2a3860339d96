#ifndef BROWSER_ROOT_WINDOW_MANAGER_H_
#define BROWSER_ROOT_WINDOW_MANAGER_H_

#include <memory>
#include <mutex>
#include <set>

#include "browser/root_window.h"

namespace client {

// Creates, tracks and closes the browser process's root windows. Made and destroyed by the
// main context; main thread unless a method says otherwise.
class RootWindowManager {
 public:
  // With `terminate_when_all_windows_closed` the main loop quits when the last window is gone.
  explicit RootWindowManager(bool terminate_when_all_windows_closed);
  ~RootWindowManager();
  RootWindowManager(const RootWindowManager&) = delete;
  RootWindowManager& operator=(const RootWindowManager&) = delete;

  // A new root window made from `config`, or null when none can be made.
  scoped_refptr<RootWindow> CreateRootWindow(std::unique_ptr<RootWindowConfig> config);

  // The active window, or null.
  scoped_refptr<RootWindow> GetActiveRootWindow() const;

  // Any thread: the active window's browser, or null.
  CefRefPtr<CefBrowser> GetActiveBrowser() const;

  // Any thread: closes every window; with `force` no page may refuse.
  void CloseAllWindows(bool force);

 private:
  const bool terminate_when_all_windows_closed_;
  // Each entry holds one reference.
  std::set<scoped_refptr<RootWindow>> root_windows_;
  scoped_refptr<RootWindow> active_root_window_;
  mutable std::mutex active_browser_lock_;
  CefRefPtr<CefBrowser> active_browser_;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MANAGER_H_
