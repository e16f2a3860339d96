/*
 * Turns view input into commands of the engine's Input domain and sends them to the browser's page
 * session. Each public method builds its command, with modifiers translated by KeyEventTranslator,
 * and ends in Dispatch, which drops it when there is no session or the browser is no longer valid.
 * Between calls the object remembers the touch points that are down, the last mouse event and the
 * text being composed. Those decide what later touch and input method calls send, so they are kept
 * up to date even when a command is dropped.
 */
#include "libcef/view/input_forwarder.h"

#include <optional>
#include <string>

#include "include/base/cef_logging.h"
#include "include/cef_keyboard_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/view/key_event_translator.h"

namespace cef_internal {

namespace {

namespace input = cef_engine::protocol::input;
using MouseType = input::DispatchMouseEvent::Type;

input::MouseButton ButtonName(cef_mouse_button_type_t button) {
  switch (button) {
    case MBT_LEFT:
      return input::MouseButton::kLeft;
    case MBT_MIDDLE:
      return input::MouseButton::kMiddle;
    case MBT_RIGHT:
      return input::MouseButton::kRight;
  }
  // A value outside the cases above is sent as no button.
  return input::MouseButton::kNone;
}

// The page's `buttons` bit of `button`.
int ButtonBit(cef_mouse_button_type_t button) {
  switch (button) {
    case MBT_LEFT:
      return 1;
    case MBT_RIGHT:
      return 2;
    case MBT_MIDDLE:
      return 4;
  }
  return 0;
}

// Has to use the same bits as ButtonBit, since SendMouseClick combines the two. Left and middle
// held give 1 | 4 = 5.
int HeldButtons(uint32_t modifiers) {
  return (modifiers & EVENTFLAG_LEFT_MOUSE_BUTTON ? 1 : 0) |
         (modifiers & EVENTFLAG_RIGHT_MOUSE_BUTTON ? 2 : 0) |
         (modifiers & EVENTFLAG_MIDDLE_MOUSE_BUTTON ? 4 : 0);
}

// The first button held, as the page names it for a move.
input::MouseButton MovingButton(int buttons) {
  // Left goes before right and right before middle, so right and middle held together (2 | 4 = 6)
  // are named as right.
  if (buttons & 1)
    return input::MouseButton::kLeft;
  if (buttons & 2)
    return input::MouseButton::kRight;
  return buttons & 4 ? input::MouseButton::kMiddle : input::MouseButton::kNone;
}

bool IsValid(const CefRange& range) {
  // An empty range such as 5 to 5 passes and marks a position. InvalidRange is how callers say
  // that there is no range, so it is excluded explicitly.
  return range.from <= range.to && !(range == CefRange::InvalidRange());
}

input::DispatchMouseEvent MouseCommand(MouseType type, const CefMouseEvent& event) {
  // Holds only what all mouse commands share; buttons, click count and wheel deltas are left to
  // the caller.
  return {.type = type,
          .x = static_cast<double>(event.x),
          .y = static_cast<double>(event.y),
          .modifiers = KeyEventTranslator::ToPageModifiers(event.modifiers)};
}

// The address the engine opens for a drop the page does not take: its first link, else its
// first file.
std::optional<std::string> DroppedLink(const platform::DraggingInfo& info) {
  // Links go before files, so a drag that carries both is expected as its first URL.
  if (!info.urls.empty())
    return info.urls.front();
  if (!info.file_paths.empty())
    return "file://" + info.file_paths.front();
  return std::nullopt;
}

// The page's drag data: the platform's drag operation bits are the page's.
input::DragData DragData(const platform::DraggingInfo& info) {
  input::DragData data{.drag_operations_mask = static_cast<int>(info.source_operation_mask)};
  if (!info.text.empty())
    data.items.push_back({.mime_type = "text/plain", .data = info.text});
  if (!info.html.empty())
    data.items.push_back({.mime_type = "text/html", .data = info.html});
  if (!info.urls.empty()) {
    std::string uri_list;
    // Every URL ends in CRLF, a form that AddUriList in drag_data_impl.cc can split again.
    for (const std::string& url : info.urls)
      uri_list += url + "\r\n";
    data.items.push_back({.mime_type = "text/uri-list", .data = uri_list});
  }
  if (!info.file_paths.empty())
    data.files = info.file_paths;
  return data;
}

}  // namespace

InputForwarder::InputForwarder(BrowserInternal* browser) : browser_(browser) {}

bool InputForwarder::SendKeyEvent(const CefKeyEvent& event, CefEventHandle os_event) {
  REQUIRE_UI_THREAD();
  CefRefPtr<CefClient> client = browser_->client();
  // Without a client or keyboard handler the event goes straight on to the page.
  CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
  if (handler) {
    bool is_keyboard_shortcut = false;
    if (handler->OnPreKeyEvent(browser_->browser(), event, os_event, &is_keyboard_shortcut))
      return false;
    if (handler->OnKeyEvent(browser_->browser(), event, os_event))
      return false;
  }
  // Checked after the handlers, so they still see such an event. With Command held, for example, a
  // character event inserts nothing and stops here.
  if (event.type == KEYEVENT_CHAR && !KeyEventTranslator::ProducesText(event))
    return false;
  Dispatch(KeyEventTranslator::ToDispatchParams(event));
  return true;
}

void InputForwarder::SendMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button,
                                    bool mouse_up, int click_count) {
  REQUIRE_UI_THREAD();
  last_mouse_event_ = event;
  input::DispatchMouseEvent command =
      MouseCommand(mouse_up ? MouseType::kMouseReleased : MouseType::kMousePressed, event);
  int buttons = HeldButtons(event.modifiers);
  // The modifiers may or may not count the button that is changing, so its bit is forced: set on a
  // press, cleared on a release. Pressing left while right is held gives 2 | 1 = 3, and releasing
  // it gives 3 & ~1 = 2.
  buttons = mouse_up ? buttons & ~ButtonBit(button) : buttons | ButtonBit(button);
  command.button = ButtonName(button);
  command.buttons = buttons;
  command.click_count = click_count;
  Dispatch(command);
}

void InputForwarder::SendMouseMove(const CefMouseEvent& event, bool mouse_leave) {
  REQUIRE_UI_THREAD();
  last_mouse_event_ = event;
  input::DispatchMouseEvent command = MouseCommand(MouseType::kMouseMoved, event);
  if (mouse_leave) {
    // Only the command gets the outside point; last_mouse_event_ keeps the coordinates the caller
    // passed.
    command.x = -1;
    command.y = -1;
  }
  const int buttons = HeldButtons(event.modifiers);
  command.button = MovingButton(buttons);
  command.buttons = buttons;
  Dispatch(command);
}

void InputForwarder::SendMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y) {
  REQUIRE_UI_THREAD();
  input::DispatchMouseEvent command = MouseCommand(MouseType::kMouseWheel, event);
  // The page counts the other way, with positive deltas scrolling right and down, so 120 upwards
  // is sent as -120. A wheel event leaves last_mouse_event_ alone.
  command.delta_x = -delta_x;
  command.delta_y = -delta_y;
  Dispatch(command);
}

void InputForwarder::SendTouch(const CefTouchEvent& event) {
  using TouchType = input::DispatchTouchEvent::Type;
  // Stays a move unless a case below changes it. With points 1 and 2 down, releasing 1 sends a
  // move that lists only 2, and releasing 2 then sends the touch end.
  TouchType type = TouchType::kTouchMove;
  switch (event.type) {
    case CEF_TET_PRESSED:
      type = TouchType::kTouchStart;
      [[fallthrough]];
    case CEF_TET_MOVED:
      // A press and a move store the point alike, so a move of an id that is not down yet adds it.
      // A repeated id overwrites its point.
      touch_points_[event.id] = {.x = event.x,
                                 .y = event.y,
                                 .radius_x = event.radius_x,
                                 .radius_y = event.radius_y,
                                 .rotation_angle = event.rotation_angle,
                                 .force = event.pressure,
                                 .id = static_cast<double>(event.id)};
      break;
    case CEF_TET_RELEASED:
      // The points still down, without this one; the engine releases the missing one.
      if (!touch_points_.erase(event.id))
        return;
      if (touch_points_.empty())
        type = TouchType::kTouchEnd;
      break;
    case CEF_TET_CANCELLED:
      touch_points_.clear();
      type = TouchType::kTouchCancel;
      break;
  }
  input::DispatchTouchEvent command{
      .type = type, .modifiers = KeyEventTranslator::ToPageModifiers(event.modifiers)};
  // A touch end or cancel goes out with an empty list, while a start or move lists every point
  // that is down, not just the one that changed.
  if (type == TouchType::kTouchStart || type == TouchType::kTouchMove) {
    for (const auto& [id, point] : touch_points_)
      command.touch_points.push_back(point);
  }
  Dispatch(command);
}

void InputForwarder::SendDrag(input::DispatchDragEvent::Type type, const CefMouseEvent& event,
                              const platform::DraggingInfo& info) {
  REQUIRE_UI_THREAD();
  // A link or file the page does not take opens in a tab of the engine's, which must not load
  // it.
  if (type == input::DispatchDragEvent::Type::kDrop) {
    // Announced before the drop is dispatched, so that the browser knows the address by the time
    // the engine can act on the drop.
    if (std::optional<std::string> link = DroppedLink(info))
      browser_->ExpectDroppedLink(*link);
  }
  Dispatch(input::DispatchDragEvent{.type = type,
                                    .x = static_cast<double>(event.x),
                                    .y = static_cast<double>(event.y),
                                    .data = DragData(info),
                                    .modifiers = KeyEventTranslator::ToPageModifiers(
                                        event.modifiers)});
}

void InputForwarder::SetComposition(const std::string& text, const CefRange& replacement_range,
                                    const CefRange& selection_range) {
  REQUIRE_UI_THREAD();
  input::ImeSetComposition command{.text = text,
                                   .selection_start = static_cast<int>(selection_range.from),
                                   .selection_end = static_cast<int>(selection_range.to)};
  // Without a valid range the replacement fields are not filled in, and the command carries only
  // the text and its selection.
  if (IsValid(replacement_range)) {
    command.replacement_start = static_cast<int>(replacement_range.from);
    command.replacement_end = static_cast<int>(replacement_range.to);
  }
  Dispatch(command);
  // Remembered for FinishComposingText and CancelComposition, which do nothing while this is
  // empty.
  composition_ = text;
}

void InputForwarder::CommitText(const std::string& text, const CefRange& replacement_range) {
  REQUIRE_UI_THREAD();
  // The engine inserts in place of the composition only: the range becomes one first.
  if (IsValid(replacement_range)) {
    // The caret goes behind the text, counted in CefString's UTF-16 units rather than UTF-8 bytes:
    // "é" is two bytes but ends at 1.
    const auto end = static_cast<uint32_t>(CefString(text).length());
    SetComposition(text, replacement_range, CefRange(end, end));
  }
  Dispatch(input::InsertText{.text = text});
  // Has to come last: FinishComposingText passes composition_ itself as `text`, so clearing it
  // earlier would empty what is inserted.
  composition_.clear();
}

void InputForwarder::FinishComposingText() {
  REQUIRE_UI_THREAD();
  // Commits without a range, so the text goes in where the composition stands and SetComposition
  // is not called again.
  if (!composition_.empty())
    CommitText(composition_, CefRange::InvalidRange());
}

void InputForwarder::CancelComposition() {
  // SetComposition stores the empty text, so a second cancel in a row sends nothing.
  REQUIRE_UI_THREAD();
  // An empty composition takes the one shown away.
  if (!composition_.empty())
    SetComposition("", CefRange::InvalidRange(), CefRange(0, 0));
}

// Defined in this file and not in the header, so only the methods here can use it with their
// command types.
template <class Command>
void InputForwarder::Dispatch(const Command& command) {
  const std::string session_id = browser_->page_session_id();
  if (session_id.empty() || !browser_->IsValid())
    return;
  // The callback captures nothing, so a reply may arrive after this object is gone. A failure is
  // only logged; the caller has returned by then.
  browser_->connection()->Send(command, session_id, [](const auto& reply) {
    if (!reply.ok())
      LOG(WARNING) << Command::kMethod << " failed: " << reply.error->message;
  });
}

}  // namespace cef_internal
