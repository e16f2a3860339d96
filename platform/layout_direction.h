#ifndef PLATFORM_LAYOUT_DIRECTION_H_
#define PLATFORM_LAYOUT_DIRECTION_H_

namespace platform {

// The directions a user interface is laid out in (NSUserInterfaceLayoutDirection).
enum class LayoutDirection { kLeftToRight, kRightToLeft };

// The direction of the application's user interface, from the user's language (right to
// left for Arabic, Hebrew and the like). Main thread.
LayoutDirection UserInterfaceLayoutDirection();

}  // namespace platform

#endif  // PLATFORM_LAYOUT_DIRECTION_H_
