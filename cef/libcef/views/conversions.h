#ifndef CEF_LIBCEF_VIEWS_CONVERSIONS_H_
#define CEF_LIBCEF_VIEWS_CONVERSIONS_H_

#include <vector>

#include "include/cef_image.h"
#include "include/internal/cef_types_wrappers.h"
#include "platform/geometry.h"
#include "platform/image.h"

// Between the Views API's values and the platform's.
namespace cef_internal {

// A rectangle of a view inside a parent `parent_height` high: top-left origin against the
// platform's bottom-left one, both ways.
platform::Rect ToPlatformChildRect(const CefRect& rect, double parent_height);
CefRect FromPlatformChildRect(const platform::Rect& rect, double parent_height);

// Screen rectangles: origin at the primary display's top left against the platform's
// bottom-left one.
CefRect FromPlatformScreenRect(const platform::Rect& rect);
platform::Rect ToPlatformScreenRect(const CefRect& rect);

// The bitmaps of `image`, smallest scale first; none for a null or empty image.
std::vector<platform::Image> ToPlatformImages(CefRefPtr<CefImage> image);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_CONVERSIONS_H_
