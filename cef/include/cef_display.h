#ifndef CEF_INCLUDE_CEF_DISPLAY_H_
#define CEF_INCLUDE_CEF_DISPLAY_H_

#include <cstdint>
#include <vector>

#include "include/cef_base.h"

// One screen, in logical coordinates (pixels divided by the device scale factor) with the
// origin at the primary screen's top left. Main thread.
class CefDisplay : public virtual CefBaseRefCounted {
 public:
  // The primary screen; null when there is no screen.
  static CefRefPtr<CefDisplay> GetPrimaryDisplay();
  // The screen that `bounds` overlaps most (the nearest one when none); `bounds` are in
  // pixels with `input_pixel_coords`. Null when there is no screen.
  static CefRefPtr<CefDisplay> GetDisplayMatchingBounds(const CefRect& bounds,
                                                        bool input_pixel_coords);
  // Every screen.
  static void GetAllDisplays(std::vector<CefRefPtr<CefDisplay>>& displays);

  // The screen's identifier.
  virtual int64_t GetID() = 0;
  // Pixels per logical unit.
  virtual float GetDeviceScaleFactor() = 0;
  // The whole screen and the part of it windows may use (without panels and docks).
  virtual CefRect GetBounds() = 0;
  virtual CefRect GetWorkArea() = 0;
};

#endif  // CEF_INCLUDE_CEF_DISPLAY_H_
