#ifndef PLATFORM_EVENT_H_
#define PLATFORM_EVENT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class View;

// Input event types (NSEventType values).
enum class EventType {
  kNone = 0,  // not an input event the accessors describe
  kLeftMouseDown = 1,
  kLeftMouseUp = 2,
  kRightMouseDown = 3,
  kRightMouseUp = 4,
  kMouseMoved = 5,
  kLeftMouseDragged = 6,
  kRightMouseDragged = 7,
  kMouseEntered = 8,
  kMouseExited = 9,
  kKeyDown = 10,
  kKeyUp = 11,
  kFlagsChanged = 12,
  kScrollWheel = 22,
  kGesture = 29,  // touches
  kOtherMouseDown = 25,
  kOtherMouseUp = 26,
  kOtherMouseDragged = 27,
};

// Modifier flags (NSEventModifierFlags values). On Linux the keys play the macOS roles:
// the Control key sets kCommand, the Super key kControl and the Alt key kOption.
inline constexpr uint64_t kEventModifierFlagCapsLock = 1 << 16;
inline constexpr uint64_t kEventModifierFlagShift = 1 << 17;
inline constexpr uint64_t kEventModifierFlagControl = 1 << 18;
inline constexpr uint64_t kEventModifierFlagOption = 1 << 19;
inline constexpr uint64_t kEventModifierFlagCommand = 1 << 20;
// The mac Function key's flag; no Linux key sets it.
inline constexpr uint64_t kEventModifierFlagFunction = 1 << 23;

// Event masks (NSEventMask) for local monitors: 1 shifted left by the event type.
inline constexpr uint64_t kEventMaskScrollWheel = uint64_t{1} << 22;

// Phases of a scroll gesture (NSEventPhase); kEventPhaseNone for a wheel without gestures.
inline constexpr unsigned kEventPhaseNone = 0;
inline constexpr unsigned kEventPhaseBegan = 1 << 0;
inline constexpr unsigned kEventPhaseStationary = 1 << 1;
inline constexpr unsigned kEventPhaseChanged = 1 << 2;
inline constexpr unsigned kEventPhaseEnded = 1 << 3;
inline constexpr unsigned kEventPhaseCancelled = 1 << 4;
inline constexpr unsigned kEventPhaseMayBegin = 1 << 5;

// Phases of one touch (NSTouchPhase) and a mask of all of them.
inline constexpr unsigned kTouchPhaseBegan = 1 << 0;
inline constexpr unsigned kTouchPhaseMoved = 1 << 1;
inline constexpr unsigned kTouchPhaseStationary = 1 << 2;
inline constexpr unsigned kTouchPhaseEnded = 1 << 3;
inline constexpr unsigned kTouchPhaseCancelled = 1 << 4;
inline constexpr unsigned kTouchPhaseAny = ~0u;

// One finger of a touch event (the NSTouch stand-in).
struct Touch {
  // The same for one finger from its press to its release.
  int identity = 0;
  // kTouchPhase... bit.
  unsigned phase = 0;
  // Where the finger is in the view the event was handed to, from (0, 0) at its bottom left
  // to (1, 1) at its top right.
  Point normalized_position;
};

// macOS virtual key codes (kVK_...) of the keys that the product names.
inline constexpr uint16_t kKeyCodeReturn = 36;
inline constexpr uint16_t kKeyCodeTab = 48;
inline constexpr uint16_t kKeyCodeSpace = 49;
inline constexpr uint16_t kKeyCodeDelete = 51;
inline constexpr uint16_t kKeyCodeEscape = 53;

// An input event on its way from the window system to a window or view (the NSEvent
// stand-in). The platform makes events; they live for the call they are handed to.
class Event {
 public:
  // The window system's own event; defined by the platform.
  struct Native;

  explicit Event(Native& native) : native_(native) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The platform's event; for the platform's own use.
  Native& native() const { return native_; }

  EventType Type() const;
  // kEventModifierFlag... bits held during the event.
  uint64_t ModifierFlags() const;

  // Key events: the macOS virtual key code of the key (53 for Escape); 0xFFFF when the key
  // has none.
  uint16_t KeyCode() const;
  // Key events: the UTF-8 text the key produces; the Control key (Command's role) does not
  // turn letters into control characters. Function keys give the macOS function-key
  // characters (U+F700 up).
  std::string Characters() const;
  // Key events: the text as if no modifier but Shift were held.
  std::string CharactersIgnoringModifiers() const;
  // Key events: whether the key is held down and repeating.
  bool IsARepeat() const;

  // Mouse and wheel events: the position in the window's content, origin bottom left.
  Point LocationInWindow() const;
  // Mouse and wheel events: the position in `view`, origin at its bottom left.
  Point LocationInView(const View& view) const;
  // Mouse events: 0 left, 1 right, 2 middle, higher for other buttons.
  int ButtonNumber() const;
  // Mouse down and up: 1 for a single click, 2 for the second click of a double click.
  int ClickCount() const;

  // Wheel events: the scroll distance, in pixels with precise deltas, otherwise in lines;
  // positive y scrolls up (the wheel turned away from the user).
  double ScrollingDeltaX() const;
  double ScrollingDeltaY() const;
  bool HasPreciseScrollingDeltas() const;
  // Wheel events: the scroll distance in points, lines counted as kScrollPointsPerLine.
  double ScrollingPointDeltaX() const;
  double ScrollingPointDeltaY() const;
  // Wheel events: the kEventPhase... of a scroll gesture.
  unsigned Phase() const;

  // Touch events: its touches in one of `phases` (kTouchPhase... bits), positioned in
  // `view`.
  std::vector<Touch> TouchesMatchingPhase(unsigned phases, const View& view) const;

  // Local monitors: `monitor` sees every event of a type in `mask` (kEventMask... bits) on
  // its way to its window, before the window does. Main thread; the event goes on
  // unchanged.
  using MonitorId = uint64_t;
  static MonitorId AddLocalMonitorForEventsMatchingMask(
      uint64_t mask, std::function<void(const Event& event)> monitor);
  // The monitor sees no more events, also when removed while it runs.
  static void RemoveMonitor(MonitorId id);
  // Runs the monitors whose mask holds `event`'s type; for the platform's own use.
  static void RunLocalMonitors(const Event& event);

  // The modifier keys held now (kEventModifierFlag... bits).
  static uint64_t CurrentModifierFlags();

  // Points a wheel notch scrolls when the device reports no precise deltas.
  static constexpr double kScrollPointsPerLine = 40;

 private:
  Native& native_;
};

}  // namespace platform

#endif  // PLATFORM_EVENT_H_
