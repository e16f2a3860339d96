#ifndef PLATFORM_COLOR_H_
#define PLATFORM_COLOR_H_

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

  bool operator==(const Color&) const = default;
};

}  // namespace platform

#endif  // PLATFORM_COLOR_H_
