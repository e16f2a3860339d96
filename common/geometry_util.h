#ifndef COMMON_GEOMETRY_UTIL_H_
#define COMMON_GEOMETRY_UTIL_H_

#include "include/internal/cef_types_wrappers.h"

namespace client {

// |value| times |device_scale_factor|, rounded down.
int LogicalToDevice(int value, float device_scale_factor);

// Each of x, y, width and height times |device_scale_factor|, rounded down.
CefRect LogicalToDevice(const CefRect& value, float device_scale_factor);

// |value| divided by |device_scale_factor|, rounded down.
int DeviceToLogical(int value, float device_scale_factor);

}  // namespace client

#endif  // COMMON_GEOMETRY_UTIL_H_
