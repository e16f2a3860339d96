#ifndef CEF_LIBCEF_VIEW_DISPLAY_IMPL_H_
#define CEF_LIBCEF_VIEW_DISPLAY_IMPL_H_

#include <vector>

#include "include/cef_display.h"

namespace platform {
class Screen;
struct Rect;
}  // namespace platform

// CefDisplay from platform::Screen. Main thread.
namespace cef_internal {

// The entry points of CefDisplay's static functions.
CefRefPtr<CefDisplay> PrimaryDisplay();
CefRefPtr<CefDisplay> DisplayMatchingBounds(const CefRect& bounds, bool input_pixel_coords);
void AllDisplays(std::vector<CefRefPtr<CefDisplay>>& displays);

// `screen` as it is now, placed relative to the primary screen's `primary_frame`.
CefRefPtr<CefDisplay> MakeDisplay(const platform::Screen& screen,
                                  const platform::Rect& primary_frame);
// Of `displays`, the one that `bounds` overlaps most, else the nearest; null when there is
// none. Pixel `bounds` are compared in each display's logical units.
CefRefPtr<CefDisplay> BestDisplayFor(const std::vector<CefRefPtr<CefDisplay>>& displays,
                                     const CefRect& bounds, bool input_pixel_coords);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_DISPLAY_IMPL_H_
