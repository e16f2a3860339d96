#ifndef PLATFORM_SCREEN_H_
#define PLATFORM_SCREEN_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// A display as it was when asked (the NSScreen stand-in). Coordinates have their origin at
// the bottom left of the main screen, y upwards. Main thread only.
class Screen {
 public:
  // The main screen (the primary display); none when there is no display.
  static std::optional<Screen> Main();
  // Every display, the main screen first.
  static std::vector<Screen> Screens();

  // The whole display.
  Rect Frame() const { return frame_; }
  // The part that windows may use: the frame less panels and docks.
  Rect VisibleFrame() const { return visible_frame_; }
  // Device pixels per point.
  double BackingScaleFactor() const { return backing_scale_factor_; }
  // The window system's name of the display.
  const std::string& Name() const { return name_; }

  Screen(const std::string& name, const Rect& frame, const Rect& visible_frame,
         double backing_scale_factor)
      : name_(name),
        frame_(frame),
        visible_frame_(visible_frame),
        backing_scale_factor_(backing_scale_factor) {}

 private:
  std::string name_;
  Rect frame_;
  Rect visible_frame_;
  double backing_scale_factor_ = 1;
};

}  // namespace platform

#endif  // PLATFORM_SCREEN_H_
