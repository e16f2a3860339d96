/*
 * Converts rectangles between top-left and bottom-left origins by flipping y within the parent's
 * height; screen rectangles use the top of the primary display as that height.
 */
#include "libcef/views/conversions.h"

#include <cmath>
#include <optional>

#include "libcef/views/bitmap_image_impl.h"
#include "platform/screen.h"

namespace cef_internal {

namespace {

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

// The top of the primary display in the platform's coordinates.
double PrimaryTop() {
  const std::optional<platform::Screen> main = platform::Screen::Main();
  return main ? main->Frame().MaxY() : 0;
}

}  // namespace

// The platform's y is that of the lower edge: y 10 and height 30 in a parent 100 high give 60, and
// on the way back 100 - 90 gives 10.
platform::Rect ToPlatformChildRect(const CefRect& rect, double parent_height) {
  return {double(rect.x), parent_height - rect.y - rect.height, double(rect.width),
          double(rect.height)};
}

CefRect FromPlatformChildRect(const platform::Rect& rect, double parent_height) {
  return CefRect(Round(rect.x), Round(parent_height - rect.MaxY()), Round(rect.width),
                 Round(rect.height));
}

CefRect FromPlatformScreenRect(const platform::Rect& rect) {
  return FromPlatformChildRect(rect, PrimaryTop());
}

platform::Rect ToPlatformScreenRect(const CefRect& rect) {
  return ToPlatformChildRect(rect, PrimaryTop());
}

std::vector<platform::Image> ToPlatformImages(CefRefPtr<CefImage> image) {
  // The cast gives null for a null image and for other CefImage classes.
  auto* bitmaps = dynamic_cast<BitmapImageImpl*>(image.get());
  return bitmaps ? bitmaps->Representations() : std::vector<platform::Image>();
}

}  // namespace cef_internal
