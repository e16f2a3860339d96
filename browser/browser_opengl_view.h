#ifndef BROWSER_BROWSER_OPENGL_VIEW_H_
#define BROWSER_BROWSER_OPENGL_VIEW_H_

#include <memory>
#include <optional>
#include <string>

#include "include/cef_browser.h"
#include "platform/event.h"
#include "platform/notification_center.h"
#include "platform/opengl_view.h"

namespace client {

class BrowserWindow;
class OsrAccessibilityHelper;
class OsrRenderer;

// The view of a windowless browser: the surface the renderer draws into, and the place where
// mouse, key, wheel and touch input becomes events on the browser's host (in logical view
// coordinates, origin top left). Every call needs the browser and does nothing without one.
// Main thread.
class BrowserOpenGLView : public platform::OpenGLView {
 public:
  // `browser_window` gives the browser; `renderer` holds the popup rectangles and the spin.
  // Both are borrowed until Detach.
  BrowserOpenGLView(const platform::Rect& frame,
                    BrowserWindow* browser_window,
                    OsrRenderer* renderer);
  ~BrowserOpenGLView() override;

  // Forgets the browser window and the renderer, which are going, and the page's
  // accessibility trees (their elements' clients hear that they went).
  void Detach();
  // The browser window's browser; null without one.
  CefRefPtr<CefBrowser> GetBrowser() const;

  // The scale used for every coordinate conversion; 1 at first.
  float GetDeviceScaleFactor() const { return device_scale_factor_; }
  // Ignored when unchanged, below 1 or above 4; otherwise the host hears of the new screen
  // and size.
  void SetDeviceScaleFactor(float device_scale_factor);
  // The window's backing scale factor, or 1 without a window.
  void ResetDeviceScaleFactor();
  // Follows the backing scale factor of `window` (null: none).
  void ObserveBackingProperties(const platform::Window* window);

  // The page's accessibility trees changed (CefAccessibilityHandler's values): the first
  // change makes the view answer accessibility clients for the page.
  void UpdateAccessibilityTree(CefRefPtr<CefValue> value);
  void UpdateAccessibilityLocation(CefRefPtr<CefValue> value);
  // Null before the first tree change and after Detach.
  OsrAccessibilityHelper* accessibility_helper() const { return accessibility_helper_.get(); }

  // platform::AccessibilityObject methods: a group holding the page's root node once there
  // are trees; passed over before.
  bool AccessibilityIsIgnored() override { return !accessibility_helper_; }
  platform::AccessibilityValue AccessibilityAttributeValue(const std::string& attribute) override;
  platform::AccessibilityObject* AccessibilityFocusedUIElement() override;

  // platform::View methods:
  bool AcceptsFirstResponder() const override;
  bool BecomeFirstResponder() override;
  bool ResignFirstResponder() override;
  void MouseDown(const platform::Event& event) override;
  void MouseUp(const platform::Event& event) override;
  void MouseDragged(const platform::Event& event) override;
  void MouseMoved(const platform::Event& event) override;
  void MouseEntered(const platform::Event& event) override;
  void MouseExited(const platform::Event& event) override;
  void ScrollWheel(const platform::Event& event) override;
  void KeyDown(const platform::Event& event) override;
  void KeyUp(const platform::Event& event) override;
  void FlagsChanged(const platform::Event& event) override;
  void FrameSizeChanged(const platform::Size& old_size) override;
  void TouchesBegan(const platform::Event& event) override;
  void TouchesMoved(const platform::Event& event) override;
  void TouchesEnded(const platform::Event& event) override;
  void TouchesCancelled(const platform::Event& event) override;

  // platform::OpenGLView methods: the background colour until there is a browser.
  void DrawRect(const platform::Rect& dirty_rect) override;

 private:
  void SendMouseClick(const platform::Event& event, cef_mouse_button_type_t button, bool up);
  void SendMouseMove(const platform::Event& event);
  // The end of a scroll gesture, seen on its way to whichever view it goes to.
  void ShortCircuitScrollWheelEvent(const platform::Event& event);
  void SendScrollWheelEvent(const platform::Event& event);
  void SendTouchEvent(const platform::Event& event, unsigned phase);
  // With Caps Lock on, touch screens' touches reach the page as touches.
  void ToggleTouchEmulation(const platform::Event& event);

  // The event's point in the view, origin top left.
  platform::Point GetClickPointForEvent(const platform::Event& event) const;
  CefMouseEvent GetMouseEvent(const platform::Event& event) const;
  CefKeyEvent GetKeyEvent(const platform::Event& event) const;
  // Device pixels; the renderer's popup rectangle.
  bool IsOverPopupWidget(int x, int y) const;
  int GetPopupXOffset() const;
  int GetPopupYOffset() const;
  void ApplyPopupOffset(int& x, int& y) const;

  BrowserWindow* browser_window_;
  std::unique_ptr<OsrAccessibilityHelper> accessibility_helper_;
  OsrRenderer* renderer_;
  platform::Point last_mouse_pos_;
  platform::Point cur_mouse_pos_;
  bool rotating_ = false;
  bool was_last_mouse_down_on_view_ = false;
  float device_scale_factor_ = 1.0f;
  std::optional<platform::Event::MonitorId> end_wheel_monitor_;
  // The monitor sent the end of the gesture; the view does not send it again.
  bool scroll_end_sent_ = false;
  std::optional<platform::NotificationCenter::ObserverId> backing_observer_;
};

}  // namespace client

#endif  // BROWSER_BROWSER_OPENGL_VIEW_H_
