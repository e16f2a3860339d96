/*
 * Presents a Qt event by Mac conventions: Mac key codes and modifier flags, button numbers and a
 * bottom-left origin. Answers are worked out from the native event when asked, and the helpers
 * check its type before casting, so KeyCode on a mouse event, for one, gives 0. Local monitors
 * live apart in a main-thread map, from which RunLocalMonitors picks those whose mask covers the
 * event's type.
 */
#include "platform/qt/event.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>

#include <QGuiApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/conversions.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"
#include "platform/view.h"

namespace platform {

namespace {

// KeyCode's answer for a key with no Mac counterpart, kept apart from the 0 it gives for events
// that are not key events.
constexpr uint16_t kNoKeyCode = 0xFFFF;

const QKeyEvent* KeyEventOf(const Event::Native& native) {
  switch (native.event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return static_cast<const QKeyEvent*>(native.event);
    default:
      return nullptr;
  }
}

const QSinglePointEvent* PointEventOf(const Event::Native& native) {
  switch (native.event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Wheel:
      // Mouse, enter and wheel events share this base class. Leave is a plain QEvent and must stay
      // out of the list.
      return static_cast<const QSinglePointEvent*>(native.event);
    default:
      return nullptr;
  }
}

const QMouseEvent* MouseEventOf(const Event::Native& native) {
  switch (native.event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(native.event);
    default:
      return nullptr;
  }
}

QWindow* WindowOf(QObject* receiver) {
  if (auto* window = qobject_cast<QWindow*>(receiver))
    return window;
  if (auto* widget = qobject_cast<QWidget*>(receiver))
    return widget->window()->windowHandle();
  return nullptr;
}

int WindowHeight(QObject* receiver) {
  if (auto* widget = qobject_cast<QWidget*>(receiver))
    return widget->window()->height();
  if (auto* window = qobject_cast<QWindow*>(receiver))
    return window->height();
  return 0;
}

EventType MouseType(Qt::MouseButton button, EventType left, EventType right, EventType other) {
  if (button == Qt::LeftButton)
    return left;
  return button == Qt::RightButton ? right : other;
}

EventType DragType(Qt::MouseButtons buttons) {
  // With several buttons held, left wins over right and right over the others.
  if (buttons & Qt::LeftButton)
    return EventType::kLeftMouseDragged;
  return buttons & Qt::RightButton ? EventType::kRightMouseDragged
                                   : EventType::kOtherMouseDragged;
}

bool IsControlCharacter(QChar character) {
  return character.unicode() < 0x20 || character.unicode() == 0x7F;
}

// The character a printable Qt key stands for: a letter in the case that Shift (or Caps
// Lock, with `with_caps_lock`) gives it.
QString PrintableKeyText(const QKeyEvent& key, bool with_caps_lock) {
  // Qt's codes for these keys equal their ASCII characters, with letters in upper case, so key
  // 0x41 without Shift becomes "a".
  if (key.key() < 0x20 || key.key() > 0x7E)
    return {};
  QChar character(key.key());
  if (character.isLetter()) {
    bool upper = key.modifiers() & Qt::ShiftModifier;
    // Caps Lock inverts Shift: with both on, the letter is lower case again.
    if (with_caps_lock && (key.nativeModifiers() & qt::kX11LockMask))
      upper = !upper;
    character = upper ? character.toUpper() : character.toLower();
  }
  return QString(character);
}

std::optional<qt::MacKey> MacKeyOf(const QKeyEvent& key) {
  return qt::MacKeyForQtKey(key.key(), key.modifiers() & Qt::KeypadModifier);
}

// Qt's wheel: pixels when the device reports them, else eighths of a degree, 120 a notch.
QPointF ScrollDelta(const Event::Native& native) {
  if (native.event->type() != QEvent::Wheel)
    return {};
  const auto* wheel = static_cast<const QWheelEvent*>(native.event);
  // A device that reports no pixels takes the division below: an angle of 120 gives 1, and 60
  // gives 0.5.
  if (!wheel->pixelDelta().isNull())
    return wheel->pixelDelta();
  return QPointF(wheel->angleDelta()) / 120.0;
}

unsigned TouchPhaseOf(QEventPoint::State state) {
  switch (state) {
    case QEventPoint::Pressed:
      return kTouchPhaseBegan;
    case QEventPoint::Updated:
      return kTouchPhaseMoved;
    case QEventPoint::Released:
      return kTouchPhaseEnded;
    default:
      return kTouchPhaseStationary;
  }
}

struct LocalMonitor {
  // One bit per event type: type n is matched by the bit 1 << n.
  uint64_t mask;
  std::function<void(const Event&)> monitor;
};

// Main thread.
std::map<Event::MonitorId, LocalMonitor>& LocalMonitors() {
  // Never destroyed, and ordered by id, so monitors run in the order they were added.
  static auto* monitors = new std::map<Event::MonitorId, LocalMonitor>();
  return *monitors;
}
Event::MonitorId next_monitor_id = 1;

}  // namespace

EventType Event::Type() const {
  const QEvent& event = *native_.event;
  switch (event.type()) {
    case QEvent::KeyPress:
      // Modifier keys give kFlagsChanged for press and release alike, not a key down or up.
      return qt::IsModifierKey(KeyEventOf(native_)->key()) ? EventType::kFlagsChanged
                                                           : EventType::kKeyDown;
    case QEvent::KeyRelease:
      return qt::IsModifierKey(KeyEventOf(native_)->key()) ? EventType::kFlagsChanged
                                                           : EventType::kKeyUp;
    case QEvent::MouseButtonPress:
    // The second press of a double click is still a mouse down; ClickCount tells it apart.
    case QEvent::MouseButtonDblClick:
      return MouseType(MouseEventOf(native_)->button(), EventType::kLeftMouseDown,
                       EventType::kRightMouseDown, EventType::kOtherMouseDown);
    case QEvent::MouseButtonRelease:
      return MouseType(MouseEventOf(native_)->button(), EventType::kLeftMouseUp,
                       EventType::kRightMouseUp, EventType::kOtherMouseUp);
    case QEvent::MouseMove: {
      const Qt::MouseButtons buttons = MouseEventOf(native_)->buttons();
      return buttons == Qt::NoButton ? EventType::kMouseMoved : DragType(buttons);
    }
    case QEvent::Enter:
      return EventType::kMouseEntered;
    case QEvent::Leave:
      return EventType::kMouseExited;
    case QEvent::Wheel:
      return EventType::kScrollWheel;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return EventType::kGesture;
    default:
      return EventType::kNone;
  }
}

uint64_t Event::ModifierFlags() const {
  if (const QKeyEvent* key = KeyEventOf(native_))
    return qt::MacModifierFlags(key->modifiers(), key->nativeModifiers());
  // Input events other than keys pass 0 for the native modifiers. A leave event is not a
  // QInputEvent and gets no flags.
  if (const auto* input = dynamic_cast<const QInputEvent*>(native_.event))
    return qt::MacModifierFlags(input->modifiers(), 0);
  return 0;
}

uint16_t Event::KeyCode() const {
  const QKeyEvent* key = KeyEventOf(native_);
  if (!key)
    return 0;
  const std::optional<qt::MacKey> mac_key = MacKeyOf(*key);
  return mac_key ? mac_key->key_code : kNoKeyCode;
}

std::string Event::Characters() const {
  const QKeyEvent* key = KeyEventOf(native_);
  if (!key || qt::IsModifierKey(key->key()))
    return "";
  // The Mac character, where the table has one for the key, goes ahead of Qt's own text.
  const std::optional<qt::MacKey> mac_key = MacKeyOf(*key);
  if (mac_key && mac_key->character)
    return qt::ToStdString(QString(QChar(mac_key->character)));
  const QString text = key->text();
  // With Control held, Qt's text may be a control code: Ctrl+C gives U+0003, which is passed over
  // so that PrintableKeyText can return "c".
  if (!text.isEmpty() && !IsControlCharacter(text.front()))
    return qt::ToStdString(text);
  return qt::ToStdString(PrintableKeyText(*key, true));
}

std::string Event::CharactersIgnoringModifiers() const {
  const QKeyEvent* key = KeyEventOf(native_);
  if (!key || qt::IsModifierKey(key->key()))
    return "";
  // Shift still counts here but Caps Lock does not. Keys outside printable ASCII fall back to
  // Characters.
  const QString printable = PrintableKeyText(*key, false);
  return printable.isEmpty() ? Characters() : qt::ToStdString(printable);
}

bool Event::IsARepeat() const {
  const QKeyEvent* key = KeyEventOf(native_);
  return key && key->isAutoRepeat();
}

Point Event::LocationInWindow() const {
  QPointF position;
  if (const QSinglePointEvent* point = PointEventOf(native_)) {
    position = point->scenePosition();
  } else if (QWindow* window = WindowOf(native_.receiver)) {
    // Events without a single position of their own, such as keys, use the pointer's.
    position = window->mapFromGlobal(QCursor::pos());
  }
  // Flips y: 150 down in a window 600 high becomes 450.
  return {position.x(), WindowHeight(native_.receiver) - position.y()};
}

Point Event::LocationInView(const View& view) const {
  return view.ConvertPointFromView(LocationInWindow(), nullptr);
}

int Event::ButtonNumber() const {
  const QMouseEvent* mouse = MouseEventOf(native_);
  if (!mouse)
    return 0;
  Qt::MouseButton button = mouse->button();
  if (button == Qt::NoButton) {
    // Moves name the lowest button held.
    const auto held = static_cast<unsigned>(mouse->buttons());
    // Keeps the lowest set bit: right and middle held are 2 + 4 = 6, and 6 & -6 = 2, the right
    // button.
    button = static_cast<Qt::MouseButton>(held & -held);
  }
  switch (button) {
    case Qt::NoButton:
    case Qt::LeftButton:
      return 0;
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    default:
      // Qt gives each button one bit, so the bit's index is the number: the back button, 8,
      // becomes 3. NoButton is handled above because zero has no set bit.
      return std::countr_zero(static_cast<unsigned>(button));
  }
}

int Event::ClickCount() const {
  switch (native_.event->type()) {
    case QEvent::MouseButtonDblClick:
      return 2;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      return 1;
    default:
      return 0;
  }
}

double Event::ScrollingDeltaX() const {
  return ScrollDelta(native_).x();
}

double Event::ScrollingDeltaY() const {
  return ScrollDelta(native_).y();
}

bool Event::HasPreciseScrollingDeltas() const {
  if (native_.event->type() != QEvent::Wheel)
    return false;
  return !static_cast<const QWheelEvent*>(native_.event)->pixelDelta().isNull();
}

double Event::ScrollingPointDeltaX() const {
  // Turns lines into points: one notch gives kScrollPointsPerLine, while pixel deltas pass
  // unchanged.
  return ScrollingDeltaX() * (HasPreciseScrollingDeltas() ? 1 : kScrollPointsPerLine);
}

double Event::ScrollingPointDeltaY() const {
  return ScrollingDeltaY() * (HasPreciseScrollingDeltas() ? 1 : kScrollPointsPerLine);
}

unsigned Event::Phase() const {
  if (native_.event->type() != QEvent::Wheel)
    return kEventPhaseNone;
  switch (static_cast<const QWheelEvent*>(native_.event)->phase()) {
    case Qt::ScrollBegin:
      return kEventPhaseBegan;
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:
      return kEventPhaseChanged;
    case Qt::ScrollEnd:
      return kEventPhaseEnded;
    case Qt::NoScrollPhase:
      return kEventPhaseNone;
  }
  return kEventPhaseNone;
}

std::vector<Touch> Event::TouchesMatchingPhase(unsigned phases, const View& view) const {
  const auto* touch_event = dynamic_cast<const QTouchEvent*>(native_.event);
  if (!touch_event)
    return {};
  const QWidget* widget = view.native().widget();
  // Cancelling overrides the state of each point, so such an event matches only a mask with the
  // cancelled bit.
  const bool cancelled = touch_event->type() == QEvent::TouchCancel;
  std::vector<Touch> touches;
  for (const QEventPoint& point : touch_event->points()) {
    const unsigned phase = cancelled ? kTouchPhaseCancelled : TouchPhaseOf(point.state());
    if (!(phase & phases))
      continue;
    const QPointF at = widget->mapFromGlobal(point.globalPosition());
    // At least 1, so that a widget with no size does not cause a division by zero.
    const double width = std::max(1, widget->width());
    const double height = std::max(1, widget->height());
    // The position is a fraction of the widget from its bottom left: (50, 25) in a widget 200 by
    // 100 gives 0.25 and 0.75. A touch outside the widget falls outside 0 to 1.
    touches.push_back({point.id(), phase, {at.x() / width, 1 - at.y() / height}});
  }
  return touches;
}

Event::MonitorId Event::AddLocalMonitorForEventsMatchingMask(
    uint64_t mask, std::function<void(const Event& event)> monitor) {
  qt::RequireMainThread("an event monitor");
  // Ids count up and are not handed out again after a removal, so an old id does not remove a
  // newer monitor.
  const MonitorId id = next_monitor_id++;
  LocalMonitors()[id] = {mask, std::move(monitor)};
  return id;
}

void Event::RemoveMonitor(MonitorId id) {
  qt::RequireMainThread("an event monitor");
  LocalMonitors().erase(id);
}

void Event::RunLocalMonitors(const Event& event) {
  const uint64_t bit = uint64_t{1} << static_cast<int>(event.Type());
  // Ids are collected first because a monitor may add or remove others while it runs, which could
  // break the walk over the map. One added now waits for the next event.
  std::vector<MonitorId> matching;
  for (const auto& [id, entry] : LocalMonitors()) {
    if (entry.mask & bit)
      matching.push_back(id);
  }
  for (MonitorId id : matching) {
    const auto found = LocalMonitors().find(id);
    if (found == LocalMonitors().end())
      continue;  // removed by a monitor that ran before
    // A copy, so that a monitor can remove itself without destroying the function that is running.
    const std::function<void(const Event&)> monitor = found->second.monitor;
    monitor(event);
  }
}

uint64_t Event::CurrentModifierFlags() {
  // Asks the window system for the keys held now, not as of the last event. Without a Qt
  // application there is nothing to ask, and the result is 0.
  return QGuiApplication::instance()
             ? qt::MacModifierFlags(QGuiApplication::queryKeyboardModifiers(), 0)
             : 0;
}

}  // namespace platform
