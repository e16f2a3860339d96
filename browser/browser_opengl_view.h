#ifndef BROWSER_BROWSER_OPENGL_VIEW_H_
#define BROWSER_BROWSER_OPENGL_VIEW_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "platform/drag_pasteboard.h"
#include "platform/event.h"
#include "platform/notification_center.h"
#include "platform/opengl_view.h"
#include "platform/text_input.h"

namespace client {

class BrowserWindow;
class CefTextInputClientOSRMac;
class OsrAccessibilityHelper;
class OsrRenderer;

// The view of a windowless browser: the surface the renderer draws into, and the place where
// mouse, key, wheel and touch input becomes events on the browser's host (in logical view
// coordinates, origin top left). Typed text goes through its input-method client; the page's
// drags run as platform drags, and platform drags over the view reach the page. Every call
// needs the browser and does nothing without one. Main thread.
class BrowserOpenGLView : public platform::OpenGLView,
                          public platform::PasteboardOwner,
                          public platform::DraggingSource {
 public:
  // `browser_window` gives the browser; `renderer` holds the popup rectangles and the spin.
  // Both are borrowed until Detach.
  BrowserOpenGLView(const platform::Rect& frame,
                    BrowserWindow* browser_window,
                    OsrRenderer* renderer);
  ~BrowserOpenGLView() override;

  // Forgets the browser window and the renderer, which are going, the page's accessibility
  // trees (their elements' clients hear that they went), and detaches the input-method
  // client.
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
  // The page's point (`x`, `y`) (logical pixels, origin top left) in the view, at the scale
  // factor of now.
  platform::Point ConvertPagePointToView(int x, int y) const;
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

  // Where the engine says the composition lies; for the input method's candidate window.
  void ChangeCompositionRange(const CefRange& range,
                              const std::vector<CefRect>& character_bounds);

  // Runs a platform drag of the page's `drag_data` allowing `allowed_ops`, begun at `point`
  // (view coordinates); the host hears where and how it ended. True.
  bool StartDragging(CefRefPtr<CefDragData> drag_data,
                     cef_drag_operations_mask_t allowed_ops,
                     const platform::Point& point);
  // The operation shown while a drag is over the view.
  void SetCurrentDragOp(cef_drag_operations_mask_t op);
  // Writes the file the page drags into `folder`; its path, or none (see WriteDroppedFile).
  std::optional<std::string> NamesOfPromisedFilesDroppedAtDestination(const std::string& folder);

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
  // The input-method client and its context, made on the first request while there is a
  // browser; null before.
  platform::TextInputContext* InputContext() override;
  // Drags over the view (another program's, or the page's own coming back).
  unsigned DraggingEntered(const platform::DraggingInfo& info) override;
  unsigned DraggingUpdated(const platform::DraggingInfo& info) override;
  void DraggingExited() override;
  bool PerformDragOperation(const platform::DraggingInfo& info) override;

  // platform::PasteboardOwner methods: the data of the page's drag.
  void ProvideDataForType(platform::DragPasteboard& pasteboard,
                          const std::string& type) override;

  // platform::DraggingSource methods:
  unsigned SourceOperationMask() override;
  void DraggedImageEndedAt(const platform::Point& screen_point, unsigned operation) override;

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

  // Forgets the page's drag.
  void ResetDragDrop();
  // Declares the types of the page's drag on a new drag pasteboard.
  void FillPasteboard();
  // What a drag from another program carries: its text, and its files that exist.
  static void PopulateDropData(CefRefPtr<CefDragData> data, const platform::DraggingInfo& info);
  // A window point in the view, origin top left.
  platform::Point FlipWindowPointToView(const platform::Point& point) const;
  CefMouseEvent GetMouseEventForDragInfo(const platform::DraggingInfo& info) const;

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
  std::unique_ptr<CefTextInputClientOSRMac> text_input_client_;
  std::unique_ptr<platform::TextInputContext> text_input_context_;
  CefRefPtr<CefDragData> current_drag_data_;
  cef_drag_operations_mask_t current_drag_op_ = DRAG_OPERATION_NONE;
  cef_drag_operations_mask_t current_allowed_ops_ = DRAG_OPERATION_NONE;
  std::shared_ptr<platform::DragPasteboard> pasteboard_;
  std::string fileUTI_;
};

}  // namespace client

#endif  // BROWSER_BROWSER_OPENGL_VIEW_H_
