/*
 * Converts window rectangles between CEF's top-left screen coordinates and the bottom-left ones of
 * the platform window, in both directions. Towards the platform, a rectangle is flipped within the
 * display that matches it best, its frame or content counterpart is derived, and the frame is then
 * fitted to the work area. Back from the platform, the frame is flipped with the height of the
 * window's screen, or of the main screen when it has none.
 */
#include "browser/root_window_mac_bounds.h"

#include "browser/work_area.h"
#include "include/cef_display.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace client {

namespace {

platform::Rect FrameForContent(const platform::Rect& content, const platform::Window* window) {
  return window ? window->FrameRectForContentRect(content) : content;
}

platform::Rect ContentForFrame(const platform::Rect& frame, const platform::Window* window) {
  return window ? window->ContentRectForFrameRect(frame) : frame;
}

}  // namespace

NSWindowBounds GetNSBoundsInDisplay(const CefRect& bounds,
                                    bool is_content,
                                    const platform::Window* window) {
  CefRefPtr<CefDisplay> display = CefDisplay::GetDisplayMatchingBounds(bounds, false);
  const CefRect display_bounds = display ? display->GetBounds() : CefRect();
  const CefRect work_area = display ? display->GetWorkArea() : CefRect();

  // The flip measures from the display's bottom edge: with a display 900 high, y 50 and height 600
  // give 900 - 50 - 600 = 250.
  const platform::Rect requested{double(bounds.x),
                                 double(display_bounds.height - bounds.y - bounds.height),
                                 double(bounds.width), double(bounds.height)};
  NSWindowBounds result;
  if (is_content) {
    result.content = requested;
    result.frame = FrameForContent(requested, window);
    // The conversion supplies the size; the frame's origin stays where the caller asked.
    result.frame.x = requested.x;
    result.frame.y = requested.y;
  } else {
    result.frame = requested;
    result.content = ContentForFrame(requested, window);
  }

  const platform::Rect work{double(work_area.x),
                            double(display_bounds.height - work_area.y - work_area.height),
                            double(work_area.width), double(work_area.height)};
  platform::Rect constrained = result.frame;
  ConstrainSpanToArea(constrained.x, constrained.width, work.x, work.width);
  ConstrainSpanToArea(constrained.y, constrained.height, work.y, work.height);
  // The content is derived again only when fitting changed the frame, so a requested content
  // rectangle that already fits is returned exactly as asked.
  if (constrained != result.frame) {
    result.frame = constrained;
    result.content = ContentForFrame(constrained, window);
  }
  return result;
}

std::optional<CefRect> GetWindowBoundsInScreen(const platform::Window& window) {
  if (window.IsMiniaturized() || window.IsZoomed())
    return std::nullopt;
  std::optional<platform::Screen> screen = window.GetScreen();
  if (!screen)
    screen = platform::Screen::Main();
  const platform::Rect frame = window.Frame();
  const platform::Rect screen_frame = screen ? screen->Frame() : platform::Rect();
  // Bounds that fill the screen would be useless as the size to go back to, so they count as none.
  if (frame == screen_frame)
    return std::nullopt;
  return CefRect(int(frame.x), int(screen_frame.height - (frame.y + frame.height)),
                 int(frame.width), int(frame.height));
}

}  // namespace client
