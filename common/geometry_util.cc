/*
 * Converts between logical and device pixels by scaling and rounding down.
 */
#include "common/geometry_util.h"

#include <cmath>

namespace client {

int LogicalToDevice(int value, float device_scale_factor) {
  // floor also rounds negative values down: -3 at 1.5 gives -5, where a bare cast would give -4.
  return static_cast<int>(std::floor(value * device_scale_factor));
}

CefRect LogicalToDevice(const CefRect& value, float device_scale_factor) {
  // Each field is rounded by itself, so x 1 and width 1 at 1.5 both stay 1.
  return CefRect(LogicalToDevice(value.x, device_scale_factor),
                 LogicalToDevice(value.y, device_scale_factor),
                 LogicalToDevice(value.width, device_scale_factor),
                 LogicalToDevice(value.height, device_scale_factor));
}

int DeviceToLogical(int value, float device_scale_factor) {
  return static_cast<int>(std::floor(value / device_scale_factor));
}

}  // namespace client
