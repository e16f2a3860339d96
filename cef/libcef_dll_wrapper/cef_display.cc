/*
 * Forwards the display queries to the framework's entry point table.
 */
#include "include/cef_display.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefDisplay> CefDisplay::GetPrimaryDisplay() {
  return EntryPoints().primary_display();
}

CefRefPtr<CefDisplay> CefDisplay::GetDisplayMatchingBounds(const CefRect& bounds,
                                                           bool input_pixel_coords) {
  return EntryPoints().display_matching_bounds(bounds, input_pixel_coords);
}

// The framework library fills the caller's vector directly, so both sides must agree on the layout
// of std::vector.
void CefDisplay::GetAllDisplays(std::vector<CefRefPtr<CefDisplay>>& displays) {
  EntryPoints().all_displays(displays);
}
