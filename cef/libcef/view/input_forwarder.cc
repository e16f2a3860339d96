#include "libcef/view/input_forwarder.h"

#include "include/base/cef_logging.h"
#include "include/cef_keyboard_handler.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/view/key_event_translator.h"

namespace cef_internal {

namespace {

const char* ButtonName(cef_mouse_button_type_t button) {
  switch (button) {
    case MBT_LEFT:
      return "left";
    case MBT_MIDDLE:
      return "middle";
    case MBT_RIGHT:
      return "right";
  }
  return "none";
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

int HeldButtons(uint32_t modifiers) {
  return (modifiers & EVENTFLAG_LEFT_MOUSE_BUTTON ? 1 : 0) |
         (modifiers & EVENTFLAG_RIGHT_MOUSE_BUTTON ? 2 : 0) |
         (modifiers & EVENTFLAG_MIDDLE_MOUSE_BUTTON ? 4 : 0);
}

// The first button held, as the page names it for a move.
const char* MovingButton(int buttons) {
  if (buttons & 1)
    return "left";
  if (buttons & 2)
    return "right";
  return buttons & 4 ? "middle" : "none";
}

Json::Value MouseParams(const char* type, const CefMouseEvent& event) {
  Json::Value params(Json::objectValue);
  params["type"] = type;
  params["x"] = event.x;
  params["y"] = event.y;
  params["modifiers"] = KeyEventTranslator::ToPageModifiers(event.modifiers);
  return params;
}

Json::Value DragItem(const char* mime_type, const std::string& data) {
  Json::Value item(Json::objectValue);
  item["mimeType"] = mime_type;
  item["data"] = data;
  return item;
}

// The page's drag data: the platform's drag operation bits are the page's.
Json::Value DragData(const platform::DraggingInfo& info) {
  Json::Value data(Json::objectValue);
  Json::Value& items = data["items"] = Json::Value(Json::arrayValue);
  if (!info.text.empty())
    items.append(DragItem("text/plain", info.text));
  if (!info.html.empty())
    items.append(DragItem("text/html", info.html));
  if (!info.urls.empty()) {
    std::string uri_list;
    for (const std::string& url : info.urls)
      uri_list += url + "\r\n";
    items.append(DragItem("text/uri-list", uri_list));
  }
  if (!info.file_paths.empty()) {
    Json::Value& files = data["files"] = Json::Value(Json::arrayValue);
    for (const std::string& path : info.file_paths)
      files.append(path);
  }
  data["dragOperationsMask"] = info.source_operation_mask;
  return data;
}

}  // namespace

InputForwarder::InputForwarder(BrowserInternal* browser) : browser_(browser) {}

bool InputForwarder::SendKeyEvent(const CefKeyEvent& event, CefEventHandle os_event) {
  CefRefPtr<CefClient> client = browser_->client();
  CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
  if (handler) {
    bool is_keyboard_shortcut = false;
    if (handler->OnPreKeyEvent(browser_->browser(), event, os_event, &is_keyboard_shortcut))
      return false;
    if (handler->OnKeyEvent(browser_->browser(), event, os_event))
      return false;
  }
  if (event.type == KEYEVENT_CHAR && !KeyEventTranslator::ProducesText(event))
    return false;
  Dispatch("Input.dispatchKeyEvent", KeyEventTranslator::ToDispatchParams(event));
  return true;
}

void InputForwarder::SendMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button,
                                    bool mouse_up, int click_count) {
  Json::Value params = MouseParams(mouse_up ? "mouseReleased" : "mousePressed", event);
  int buttons = HeldButtons(event.modifiers);
  buttons = mouse_up ? buttons & ~ButtonBit(button) : buttons | ButtonBit(button);
  params["button"] = ButtonName(button);
  params["buttons"] = buttons;
  params["clickCount"] = click_count;
  Dispatch("Input.dispatchMouseEvent", params);
}

void InputForwarder::SendMouseMove(const CefMouseEvent& event, bool mouse_leave) {
  Json::Value params = MouseParams("mouseMoved", event);
  if (mouse_leave) {
    params["x"] = -1;
    params["y"] = -1;
  }
  const int buttons = HeldButtons(event.modifiers);
  params["button"] = MovingButton(buttons);
  params["buttons"] = buttons;
  Dispatch("Input.dispatchMouseEvent", params);
}

void InputForwarder::SendMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y) {
  Json::Value params = MouseParams("mouseWheel", event);
  params["deltaX"] = -delta_x;
  params["deltaY"] = -delta_y;
  Dispatch("Input.dispatchMouseEvent", params);
}

void InputForwarder::SendDrag(const char* type, const CefMouseEvent& event,
                              const platform::DraggingInfo& info) {
  Json::Value params = MouseParams(type, event);
  params["data"] = DragData(info);
  Dispatch("Input.dispatchDragEvent", params);
}

void InputForwarder::Dispatch(const char* method, const Json::Value& params) {
  const std::string session_id = browser_->page_session_id();
  if (session_id.empty() || !browser_->IsValid())
    return;
  browser_->connection()->Send(
      method, params, session_id, [method = std::string(method)](const auto& reply) {
        if (!reply.ok())
          LOG(WARNING) << method << " failed: " << reply.error->message;
      });
}

}  // namespace cef_internal
