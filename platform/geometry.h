#ifndef PLATFORM_GEOMETRY_H_
#define PLATFORM_GEOMETRY_H_

namespace platform {

// A point (NSPoint). In screen, window and view coordinates the origin is at the bottom
// left and y grows upwards.
struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

// A size (NSSize).
struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

// A rectangle (NSRect): its bottom-left corner and its size.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Point Origin() const { return {x, y}; }
  Size GetSize() const { return {width, height}; }
  double MaxX() const { return x + width; }
  double MaxY() const { return y + height; }
  // True when the rectangle covers no area.
  bool IsEmpty() const { return !(width > 0 && height > 0); }

  bool operator==(const Rect&) const = default;
};

}  // namespace platform

#endif  // PLATFORM_GEOMETRY_H_
