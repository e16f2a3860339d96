#ifndef PLATFORM_VIEW_H_
#define PLATFORM_VIEW_H_

#include <memory>
#include <optional>
#include <vector>

#include "platform/accessibility.h"
#include "platform/dragging.h"
#include "platform/geometry.h"
#include "platform/screen.h"

namespace platform {

class Event;
class Layer;
class TextInputContext;
class Window;

namespace qt {
class NativeView;
}

// Autoresizing mask bits of a view (NSAutoresizingMaskOptions).
inline constexpr unsigned kViewNotSizable = 0;
inline constexpr unsigned kViewMinXMargin = 1 << 0;
inline constexpr unsigned kViewWidthSizable = 1 << 1;
inline constexpr unsigned kViewMaxXMargin = 1 << 2;
inline constexpr unsigned kViewMinYMargin = 1 << 3;
inline constexpr unsigned kViewHeightSizable = 1 << 4;
inline constexpr unsigned kViewMaxYMargin = 1 << 5;

// Kinds of touch (NSTouchTypeMask): a touch screen's (direct) and a touchpad's (indirect).
inline constexpr unsigned kTouchTypeMaskDirect = 1 << 0;
inline constexpr unsigned kTouchTypeMaskIndirect = 1 << 1;

// Options of View::EnterFullScreenMode (NSFullScreenModeApplicationPresentationOptions).
struct FullScreenModeOptions {
  // The application's presentation options while the view is full screen; unchanged when
  // none.
  std::optional<unsigned> application_presentation_options;
};

// A rectangle of a window's content (the NSView stand-in). Frames are in the superview's
// coordinates with the origin at the bottom left; bounds start at (0, 0). A superview keeps
// a reference to each of its subviews, a window to its content view. Subclasses override
// the input, resize and accessibility hooks (a plain view is passed over). Main thread only.
class View : public std::enable_shared_from_this<View>, public AccessibilityObject {
 public:
  explicit View(const Rect& frame);
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  Rect Frame() const { return frame_; }
  // Moves and resizes the view; its subviews follow their autoresizing masks.
  void SetFrame(const Rect& frame);
  void SetFrameOrigin(const Point& origin);
  void SetFrameSize(const Size& size);
  // (0, 0) and the frame's size.
  Rect Bounds() const { return {0, 0, frame_.width, frame_.height}; }
  // The size the view's content needs (a control's text and image); (0, 0) for a plain view.
  Size FittingSize() const;

  // How the view follows its superview's size changes (kView... bits); kViewNotSizable by
  // default. A change is shared out evenly among the flexible parts of each axis.
  unsigned AutoresizingMask() const { return autoresizing_mask_; }
  void SetAutoresizingMask(unsigned mask) { autoresizing_mask_ = mask; }
  // Whether subviews follow this view's size changes; true by default.
  bool AutoresizesSubviews() const { return autoresizes_subviews_; }
  void SetAutoresizesSubviews(bool autoresizes) { autoresizes_subviews_ = autoresizes; }

  // The superview, or null.
  View* Superview() const { return superview_; }
  // The subviews, back to front.
  const std::vector<std::shared_ptr<View>>& Subviews() const { return subviews_; }
  // Adds `view` in front of the other subviews, taking it from its former superview.
  void AddSubview(std::shared_ptr<View> view);
  // Takes the view out of its superview, which drops its reference.
  void RemoveFromSuperview();
  // The window whose content holds the view, or null.
  Window* GetWindow() const;

  bool IsHidden() const { return hidden_; }
  void SetHidden(bool hidden);

  // Layer backing: with it the view shows its layer (made on first use).
  bool WantsLayer() const { return wants_layer_; }
  void SetWantsLayer(bool wants_layer);
  // The view's layer; null without layer backing.
  Layer* GetLayer() const { return layer_.get(); }
  // Makes `layer` the view's layer; it covers the view's bounds.
  void SetLayer(std::shared_ptr<Layer> layer);

  // Asks for the view to be drawn again soon.
  void SetNeedsDisplay(bool needs_display);
  // Asks for `rect` (view coordinates) to be drawn again soon.
  void SetNeedsDisplayInRect(const Rect& rect);

  // `point` from `view`'s coordinates (the window's content when null) into this view's.
  Point ConvertPointFromView(const Point& point, const View* view) const;
  // `point` from this view's coordinates into `view`'s (the window's content when null).
  Point ConvertPointToView(const Point& point, const View* view) const;
  // Between view coordinates and the device pixels of the view's window (its backing scale
  // factor; 1 without a window). The origin stays where it is.
  Point ConvertPointToBacking(const Point& point) const;
  Point ConvertPointFromBacking(const Point& point) const;
  Rect ConvertRectToBacking(const Rect& rect) const;
  Rect ConvertRectFromBacking(const Rect& rect) const;

  // Kiosk presentation: the view's window becomes a frameless window covering `screen`
  // above all others, and the options' presentation options apply until it leaves.
  // Throws Exception (kInvalidArgumentException) for an impossible combination of options,
  // before anything changes. Without a window nothing happens.
  void EnterFullScreenMode(const Screen& screen, const FullScreenModeOptions& options);
  // Leaves full-screen mode: the window gets back its frame, style and level, and the
  // presentation options from before EnterFullScreenMode. Nothing when not full screen.
  void ExitFullScreenModeWithOptions();
  bool IsInFullScreenMode() const { return full_screen_; }

  // Responder hooks, called by the window. Input hooks pass the event on to the superview
  // by default (the last one to the window's main menu for key equivalents); moved,
  // entered and exited do nothing by default.
  virtual bool AcceptsFirstResponder() const { return false; }
  virtual bool BecomeFirstResponder() { return true; }
  virtual bool ResignFirstResponder() { return true; }
  virtual void MouseDown(const Event& event);
  virtual void MouseUp(const Event& event);
  virtual void MouseDragged(const Event& event);
  virtual void MouseMoved(const Event& event) {}
  virtual void MouseEntered(const Event& event) {}
  virtual void MouseExited(const Event& event) {}
  virtual void ScrollWheel(const Event& event);
  virtual void KeyDown(const Event& event);
  virtual void KeyUp(const Event& event);
  virtual void FlagsChanged(const Event& event);
  // The frame's size changed from `old_size` (after the subviews followed).
  virtual void FrameSizeChanged(const Size& old_size) {}

  // The kinds of touch (kTouchTypeMask... bits) that reach the touch hooks; none by default.
  // Touches of other kinds come as mouse input.
  unsigned AllowedTouchTypes() const { return allowed_touch_types_; }
  void SetAllowedTouchTypes(unsigned types);
  // Touch hooks: touches of the event began, moved, ended, or the whole touch sequence was
  // cancelled (Event::TouchesMatchingPhase tells which). Nothing by default.
  virtual void TouchesBegan(const Event& event) {}
  virtual void TouchesMoved(const Event& event) {}
  virtual void TouchesEnded(const Event& event) {}
  virtual void TouchesCancelled(const Event& event) {}

  // Drag destination hooks, called once RegisterForDraggedTypes() was: a drag entered or
  // moved over the view (the answer is the operation the view would do; kDragOperationNone
  // refuses, and a drag refused on entering sends no more calls), left it, or was dropped
  // on it (true when the view took it). Refused by default.
  virtual unsigned DraggingEntered(const DraggingInfo& info) { return kDragOperationNone; }
  virtual unsigned DraggingUpdated(const DraggingInfo& info) { return kDragOperationNone; }
  virtual void DraggingExited() {}
  virtual bool PerformDragOperation(const DraggingInfo& info) { return false; }
  // Drags over the view reach its drag destination hooks from now on.
  void RegisterForDraggedTypes();

  // The view's connection to the window system's input methods; null (the default) for a
  // view that takes no typed text through them. Asked when the view gets the keyboard focus
  // and for each input-method event.
  virtual TextInputContext* InputContext() { return nullptr; }

  // For the platform's own use.
  qt::NativeView& native() const { return *native_; }
  void SetWindowForContent(Window* window) { window_ = window; }

 protected:
  // For controls: the platform's native view instead of a plain one.
  View(const Rect& frame, std::unique_ptr<qt::NativeView> native);

 private:
  void ResizeSubviewsWithOldSize(const Size& old_size);
  void ResizeWithOldSuperviewSize(const Size& old_size);
  void ApplyGeometry();
  void DetachSubview(View* view);

  std::unique_ptr<qt::NativeView> native_;
  Rect frame_;
  unsigned autoresizing_mask_ = kViewNotSizable;
  unsigned allowed_touch_types_ = 0;
  bool autoresizes_subviews_ = true;
  bool hidden_ = false;
  bool wants_layer_ = false;
  bool full_screen_ = false;
  std::shared_ptr<Layer> layer_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
};

}  // namespace platform

#endif  // PLATFORM_VIEW_H_
