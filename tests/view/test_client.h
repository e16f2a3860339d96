#ifndef TESTS_VIEW_TEST_CLIENT_H_
#define TESTS_VIEW_TEST_CLIENT_H_

#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/cef_drag_handler.h"
#include "include/cef_focus_handler.h"
#include "include/cef_keyboard_handler.h"
#include "include/cef_render_handler.h"

namespace cef_internal::testing {

// Records the key events it is handed; swallows those whose character is `swallowed`.
class RecordingKeyboardHandler : public CefKeyboardHandler {
 public:
  explicit RecordingKeyboardHandler(char16_t swallowed) : swallowed_(swallowed) {}

  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override {
    pre_key_events.push_back(event);
    return event.character == swallowed_;
  }
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                  CefEventHandle os_event) override {
    key_events.push_back(event);
    return false;
  }

  std::vector<CefKeyEvent> pre_key_events;
  std::vector<CefKeyEvent> key_events;

 private:
  const char16_t swallowed_;

  IMPLEMENT_REFCOUNTING(RecordingKeyboardHandler);
};

// Refuses the focus for the sources set in `refused`; records what it is asked and told.
class RecordingFocusHandler : public CefFocusHandler {
 public:
  bool OnSetFocus(CefRefPtr<CefBrowser> browser, cef_focus_source_t source) override {
    asked.push_back(source);
    return source == FOCUS_SOURCE_NAVIGATION ? refuse_navigation : refuse_system;
  }
  void OnGotFocus(CefRefPtr<CefBrowser> browser) override { ++got_focus; }

  bool refuse_navigation = false;
  bool refuse_system = false;
  std::vector<cef_focus_source_t> asked;
  int got_focus = 0;

  IMPLEMENT_REFCOUNTING(RecordingFocusHandler);
};

// Refuses drags that allow linking and carry no fragment; records what it was asked.
class RecordingDragHandler : public CefDragHandler {
 public:
  struct Asked {
    bool is_link;
    bool is_fragment;
    std::string fragment_text;
    cef_drag_operations_mask_t mask;
  };

  bool OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> drag_data,
                   cef_drag_operations_mask_t mask) override {
    asked.push_back({drag_data->IsLink(), drag_data->IsFragment(),
                     drag_data->GetFragmentText(), mask});
    return (mask & DRAG_OPERATION_LINK) && !drag_data->IsFragment();
  }

  std::vector<Asked> asked;

  IMPLEMENT_REFCOUNTING(RecordingDragHandler);
};

// A client with the handlers a test gives it.
class TestClient : public CefClient {
 public:
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return keyboard; }
  CefRefPtr<CefFocusHandler> GetFocusHandler() override { return focus; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return render; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return drag; }

  CefRefPtr<CefKeyboardHandler> keyboard;
  CefRefPtr<CefFocusHandler> focus;
  CefRefPtr<CefRenderHandler> render;
  CefRefPtr<CefDragHandler> drag;

  IMPLEMENT_REFCOUNTING(TestClient);
};

}  // namespace cef_internal::testing

#endif  // TESTS_VIEW_TEST_CLIENT_H_
