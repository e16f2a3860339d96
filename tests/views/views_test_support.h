#ifndef TESTS_VIEWS_VIEWS_TEST_SUPPORT_H_
#define TESTS_VIEWS_VIEWS_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_test_util.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_window.h"

namespace platform {
class Window;
}

namespace views_test {

using engine_test::RunUntil;

// A window delegate that opens a frameless window at `initial_bounds`, lets `on_created` fill
// it and records what the window tells it ("closing", "destroyed", "accelerator 7", ...).
class TestWindowDelegate : public CefWindowDelegate {
 public:
  explicit TestWindowDelegate(const CefRect& initial_bounds) : initial_bounds(initial_bounds) {}

  // Opens a window with this delegate.
  CefRefPtr<CefWindow> Open();

  CefRect initial_bounds;
  // Given to the window, so that the test finds its platform window.
  std::string title;
  bool allow_close = true;
  std::function<void(CefRefPtr<CefWindow> window)> on_created;
  // From OnWindowCreated to OnWindowDestroyed.
  CefRefPtr<CefWindow> window;
  std::vector<std::string> events;
  // The raw key downs OnKeyEvent saw (their DOM key codes).
  std::vector<int> key_downs;

  // CefWindowDelegate methods:
  void OnWindowCreated(CefRefPtr<CefWindow> window) override;
  void OnWindowClosing(CefRefPtr<CefWindow> window) override { events.push_back("closing"); }
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override;
  CefRect GetInitialBounds(CefRefPtr<CefWindow> window) override { return initial_bounds; }
  bool IsFrameless(CefRefPtr<CefWindow> window) override { return true; }
  bool CanClose(CefRefPtr<CefWindow> window) override { return allow_close; }
  bool OnAccelerator(CefRefPtr<CefWindow> window, int command_id) override;
  bool OnKeyEvent(CefRefPtr<CefWindow> window, const CefKeyEvent& event) override;

 private:
  IMPLEMENT_REFCOUNTING(TestWindowDelegate);
};

// A panel delegate that asks for `size` and records the bounds its layouts gave and whether
// the panel is in a window.
class SizedPanelDelegate : public CefPanelDelegate {
 public:
  explicit SizedPanelDelegate(const CefSize& size) : size(size) {}

  CefSize size;
  std::vector<std::string> events;

  // CefViewDelegate methods:
  CefSize GetPreferredSize(CefRefPtr<CefView> view) override { return size; }
  void OnWindowChanged(CefRefPtr<CefView> view, bool added) override;
  void OnFocus(CefRefPtr<CefView> view) override { events.push_back("focus"); }
  void OnBlur(CefRefPtr<CefView> view) override { events.push_back("blur"); }

 private:
  IMPLEMENT_REFCOUNTING(SizedPanelDelegate);
};

// A panel that asks for `size`, with `color` as background.
CefRefPtr<CefPanel> SizedPanel(const CefSize& size, cef_color_t color = 0);

// The platform window of the Views window `delegate` opened.
platform::Window* PlatformWindowOf(const TestWindowDelegate& delegate);

// The colour at `point` (window coordinates, origin top left) of what that window shows
// now, as 0xAARRGGBB.
uint32_t PixelAt(const TestWindowDelegate& delegate, const CefPoint& point);

}  // namespace views_test

#endif  // TESTS_VIEWS_VIEWS_TEST_SUPPORT_H_
