#ifndef BROWSER_ROOT_WINDOW_MAC_DELEGATE_H_
#define BROWSER_ROOT_WINDOW_MAC_DELEGATE_H_

#include <memory>
#include <optional>

#include "include/internal/cef_types_wrappers.h"
#include "platform/notification_center.h"
#include "platform/window_delegate.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform

namespace client {

class RootWindowMac;

// The delegate of a native root window's platform window: follows its key state, size and
// miniaturizing, the application's hiding, runs the toolbar's actions and the two-pass close.
// Main thread.
class RootWindowDelegate : public platform::WindowDelegate,
                           public std::enable_shared_from_this<RootWindowDelegate> {
 public:
  // Becomes `window`'s delegate and observes the application's hiding; `root_window` is
  // borrowed.
  RootWindowDelegate(std::shared_ptr<platform::Window> window, RootWindowMac* root_window);
  ~RootWindowDelegate() override;
  RootWindowDelegate(const RootWindowDelegate&) = delete;
  RootWindowDelegate& operator=(const RootWindowDelegate&) = delete;

  RootWindowMac* root_window() const { return root_window_; }
  // The window's last bounds while it was neither miniaturized, zoomed nor full screen.
  const std::optional<CefRect>& last_visible_bounds() const { return last_visible_bounds_; }
  void set_last_visible_bounds(const std::optional<CefRect>& bounds) {
    last_visible_bounds_ = bounds;
  }
  // With it the next close skips asking the page.
  bool force_close() const { return force_close_; }
  void set_force_close(bool force_close) { force_close_ = force_close; }

  // Toolbar actions:
  void GoBack();
  void GoForward();
  void Reload();
  void StopLoading();
  // Loads the address typed into `sender`, with "http://" in front when it has no scheme.
  void TakeURLStringValueFrom(const platform::TextField& sender);

  // platform::WindowDelegate methods:
  bool WindowShouldClose(platform::Window* window) override;
  void WindowDidResize(platform::Window* window) override;
  void WindowDidMove(platform::Window* window) override;
  void WindowDidBecomeKey(platform::Window* window) override;
  void WindowDidResignKey(platform::Window* window) override;
  void WindowDidMiniaturize(platform::Window* window) override;
  void WindowDidDeminiaturize(platform::Window* window) override;

 private:
  // False once the window is gone.
  bool IsMiniaturized() const;
  void ApplicationDidHide();
  void ApplicationDidUnhide();
  void StoreVisibleBounds();
  // Saves the window-restore state.
  void SaveRestoreState();
  // Lets the window go; tells the root window.
  void Cleanup();

  std::shared_ptr<platform::Window> window_;
  RootWindowMac* const root_window_;
  std::optional<CefRect> last_visible_bounds_;
  bool force_close_ = false;
  platform::NotificationCenter::ObserverId did_hide_observer_ = 0;
  platform::NotificationCenter::ObserverId did_unhide_observer_ = 0;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MAC_DELEGATE_H_
