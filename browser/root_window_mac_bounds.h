#ifndef BROWSER_ROOT_WINDOW_MAC_BOUNDS_H_
#define BROWSER_ROOT_WINDOW_MAC_BOUNDS_H_

#include <optional>

#include "include/internal/cef_types_wrappers.h"
#include "platform/geometry.h"

namespace platform {
class Window;
}

namespace client {

// A window's frame and content rectangles in screen coordinates with a bottom-left origin.
struct NSWindowBounds {
  platform::Rect frame;
  platform::Rect content;
};

// The frame and content rectangles for `bounds` (screen coordinates, top-left origin; the
// content's when `is_content`, else the frame's), with the frame kept inside the work area of
// the display that matches them best. `window` converts between frame and content; without
// one (a window not made yet has no decorations) both are the same.
NSWindowBounds GetNSBoundsInDisplay(const CefRect& bounds,
                                    bool is_content,
                                    const platform::Window* window);

// `window`'s frame in screen coordinates with a top-left origin; none while it is
// miniaturized, zoomed or covers its whole screen.
std::optional<CefRect> GetWindowBoundsInScreen(const platform::Window& window);

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_MAC_BOUNDS_H_
