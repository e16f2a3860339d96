#ifndef PLATFORM_WINDOW_H_
#define PLATFORM_WINDOW_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/geometry.h"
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
// The level above every other window (CGShieldingWindowLevel()).
int ShieldingWindowLevel();

// The name of the standard light appearance (NSAppearanceNameAqua).
inline constexpr char kAppearanceNameAqua[] = "NSAppearanceNameAqua";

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
};

}  // namespace platform

#endif  // PLATFORM_WINDOW_H_
