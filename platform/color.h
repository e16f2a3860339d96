#ifndef PLATFORM_COLOR_H_
#define PLATFORM_COLOR_H_

#include <cstdint>

namespace platform {

// A colour with red, green, blue and alpha components from 0 to 1 (NSColor/CGColor in the
// calibrated RGB space).
struct Color {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // The colour 0xAARRGGBB.
  static constexpr Color FromArgb(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            (argb >> 24) / 255.0f};
  }

  bool operator==(const Color&) const = default;
};

}  // namespace platform

#endif  // PLATFORM_COLOR_H_
