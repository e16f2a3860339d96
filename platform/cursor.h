#ifndef PLATFORM_CURSOR_H_
#define PLATFORM_CURSOR_H_

namespace platform {

// A mouse pointer image (the NSCursor stand-in). The cursors are the system's own and live
// for the whole process. Main thread only.
class Cursor {
 public:
  enum class Shape { kArrow, kIBeam, kPointingHand };

  static const Cursor& ArrowCursor();
  static const Cursor& IBeamCursor();
  static const Cursor& PointingHandCursor();
  // The cursor last made current with Set; the arrow before.
  static const Cursor& CurrentCursor();

  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Shows this cursor over every window of the program until another is set.
  void Set() const;
  Shape shape() const { return shape_; }

 private:
  explicit Cursor(Shape shape) : shape_(shape) {}

  const Shape shape_;
};

}  // namespace platform

#endif  // PLATFORM_CURSOR_H_
