#ifndef PLATFORM_WINDOW_H_
#define PLATFORM_WINDOW_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/screen.h"

namespace platform {

class Event;
class View;
class WindowDelegate;

namespace qt {
class NativeWindow;
}

// Window style mask bits (NSWindowStyleMask).
inline constexpr unsigned kWindowStyleMaskBorderless = 0;
inline constexpr unsigned kWindowStyleMaskTitled = 1 << 0;
inline constexpr unsigned kWindowStyleMaskClosable = 1 << 1;
inline constexpr unsigned kWindowStyleMaskMiniaturizable = 1 << 2;
inline constexpr unsigned kWindowStyleMaskResizable = 1 << 3;

// Backing store types (NSBackingStoreType); every window is buffered on Linux.
inline constexpr int kBackingStoreBuffered = 2;

// Collection behaviour bits (NSWindowCollectionBehavior); kept, with no effect on Linux.
inline constexpr unsigned kWindowCollectionBehaviorDefault = 0;
inline constexpr unsigned kWindowCollectionBehaviorFullScreenPrimary = 1 << 7;

// Window levels (NSWindowLevel). Windows above the normal level stay above normal ones.
inline constexpr int kNormalWindowLevel = 0;
// Above normal windows, as palettes are (NSFloatingWindowLevel).
inline constexpr int kFloatingWindowLevel = 3;
// The level above every other window (CGShieldingWindowLevel()).
int ShieldingWindowLevel();

// Posted with the window as object when its backing scale factor changed (it moved to a
// screen of another scale).
inline constexpr char kWindowDidChangeBackingPropertiesNotification[] =
    "NSWindowDidChangeBackingPropertiesNotification";

// The name of the standard light appearance (NSAppearanceNameAqua).
inline constexpr char kAppearanceNameAqua[] = "NSAppearanceNameAqua";

// A part of a window's content where a press of the left button moves the window
// (draggable) or does not (a control over a draggable part); content coordinates.
struct DraggableRegion {
  Rect rect;
  bool draggable = false;

  bool operator==(const DraggableRegion&) const = default;
};

// A top-level window (the NSWindow stand-in). Frames are in screen coordinates with the
// origin at the bottom left of the main screen; the frame holds the window system's
// decorations around the content. Shared; the platform keeps a window alive while it is
// on screen. Main thread only.
class Window : public std::enable_shared_from_this<Window> {
 public:
  // A hidden window whose content has `content_rect`, with a content view of that size.
  static std::shared_ptr<Window> Create(const Rect& content_rect, unsigned style_mask,
                                        int backing = kBackingStoreBuffered,
                                        bool defer = false);

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The frame for `content_rect` and the other way round, with the decorations that the
  // window system gives this window (none before it is first shown, and none without
  // kWindowStyleMaskTitled).
  Rect FrameRectForContentRect(const Rect& content_rect) const;
  Rect ContentRectForFrameRect(const Rect& frame_rect) const;

  unsigned StyleMask() const { return style_mask_; }
  void SetStyleMask(unsigned style_mask);

  int Level() const { return level_; }
  // Above kNormalWindowLevel the window stays above normal windows.
  void SetLevel(int level);

  unsigned CollectionBehavior() const { return collection_behavior_; }
  void SetCollectionBehavior(unsigned behavior) { collection_behavior_ = behavior; }

  // The appearance's name; kept, with no effect on Linux.
  const std::string& AppearanceName() const { return appearance_name_; }
  void SetAppearanceName(const std::string& name) { appearance_name_ = name; }

  std::string Title() const;
  void SetTitle(const std::string& title);
  // The window system's icon of the window: the representations of one picture, smallest
  // first; none gives back the application's icon.
  void SetIcon(const std::vector<Image>& representations);

  // Shown where the content draws nothing; white by default.
  Color BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(const Color& color);

  // The view that fills the content; never null.
  View* ContentView() const { return content_view_.get(); }
  // Replaces the content view, which is resized to the content; the old one is dropped.
  void SetContentView(std::shared_ptr<View> view);

  Rect Frame() const;
  // Moves and resizes the window; `display` is accepted for AppKit's sake (the window is
  // always redrawn).
  void SetFrame(const Rect& frame, bool display);
  void SetFrameOrigin(const Point& origin);
  // The content's rectangle in screen coordinates.
  Rect ContentRect() const;
  // The display that holds most of the window, or none.
  std::optional<Screen> GetScreen() const;
  // Device pixels per point of the window's content.
  double BackingScaleFactor() const;
  // `rect` in the content's coordinates as a rectangle in screen coordinates, and back.
  Rect ConvertRectToScreen(const Rect& rect) const;
  Rect ConvertRectFromScreen(const Rect& rect) const;
  // Moves the window to the middle of its display's visible frame (the main screen's when it
  // is on none), keeping its size.
  void Center();
  // The content never gets smaller than this through the user; (0, 0) for no limit.
  Size ContentMinSize() const;
  void SetContentMinSize(const Size& size);

  bool IsVisible() const;
  bool IsMiniaturized() const;
  bool IsZoomed() const;
  // Whether the window receives key events.
  bool IsKeyWindow() const;

  // Shows the window above the others and makes it the key window.
  void MakeKeyAndOrderFront();
  // Shows the window above the others.
  void OrderFront();
  // Hides the window.
  void OrderOut();
  // As the close button: asks the delegate's WindowShouldClose, then closes.
  void PerformClose();
  // Closes at once: tells the delegate WindowWillClose and hides the window.
  void Close();
  // Toggles between the zoomed (maximized) and the former frame.
  void PerformZoom();
  void PerformMiniaturize();
  void Deminiaturize();
  // Takes the window into the window system's full screen or out of it again; the delegate
  // hears of the transition's start and end. The kiosk presentation is
  // View::EnterFullScreenMode's.
  void ToggleFullScreen();
  // Whether the window is in the full screen of ToggleFullScreen (or on its way there).
  bool IsFullScreen() const;

  // A child window stays above `parent` (null: no parent); with modal it also takes the
  // parent's input while it is shown (a sheet). Set before the window is shown.
  void SetParentWindow(Window* parent, bool modal);
  Window* ParentWindow() const { return parent_window_; }

  // Presses of the left button in the draggable regions (and in none of the others) move the
  // window through the window system instead of reaching the views; where the window system
  // cannot move windows the press goes on to the views.
  void SetDraggableRegions(std::vector<DraggableRegion> regions);

  // Sees every key event (down, up and modifier changes) of the window before the view that
  // has the keyboard focus; true keeps the event from it. Empty for none.
  using KeyEventHook = std::function<bool(const Event& event)>;
  void SetKeyEventHook(KeyEventHook hook) { key_event_hook_ = std::move(hook); }

  // Delivers a window-system input event of this window: the key hook and the draggable
  // regions first, then the views. Application::SendEvent calls it.
  void SendEvent(Event& event);

  // Makes `view` (in this window, or null for the window itself) receive key events.
  // False when the current one refuses to resign or `view` refuses to become it.
  bool MakeFirstResponder(View* view);
  // The view receiving key events, or null.
  View* FirstResponder() const { return first_responder_; }

  // The delegate is borrowed and may be null.
  WindowDelegate* Delegate() const { return delegate_; }
  void SetDelegate(WindowDelegate* delegate) { delegate_ = delegate; }

  // A key event that no view took: the application's main menu gets it as a key
  // equivalent.
  void KeyDown(const Event& event);

  // For the platform's own use.
  qt::NativeWindow& native() const { return *native_; }
  void ForgetFirstResponder(View* view);
  // The keyboard focus moved to `view` (in this window) by the toolkit's own means.
  void NoteFirstResponder(View* view);

 private:
  Window(unsigned style_mask);

  std::unique_ptr<qt::NativeWindow> native_;
  unsigned style_mask_;
  int level_ = kNormalWindowLevel;
  unsigned collection_behavior_ = kWindowCollectionBehaviorDefault;
  std::string appearance_name_;
  Color background_color_ = Color::White();
  std::shared_ptr<View> content_view_;
  View* first_responder_ = nullptr;
  WindowDelegate* delegate_ = nullptr;
  Window* parent_window_ = nullptr;
  std::vector<DraggableRegion> draggable_regions_;
  KeyEventHook key_event_hook_;
};

}  // namespace platform

#endif  // PLATFORM_WINDOW_H_
