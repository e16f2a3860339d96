/*
 * Supplies CEF handlers that answer the way a test sets them and append what they are called with
 * to public vectors, and a client that returns those handlers from its getters. A test creates a
 * handler, stores it in the matching member of TestClient, drives the view, and then reads the
 * vectors. Nothing here is locked, so recording and reading have to happen on one thread or be
 * ordered by the test.
 */
#ifndef TESTS_VIEW_TEST_CLIENT_H_
#define TESTS_VIEW_TEST_CLIENT_H_

#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_drag_handler.h"
#include "include/cef_focus_handler.h"
#include "include/cef_keyboard_handler.h"
#include "include/cef_render_handler.h"

namespace cef_internal::testing {

// Records the key events it is handed; swallows those whose character is `swallowed`.
class RecordingKeyboardHandler : public CefKeyboardHandler {
 public:
  // Passing 0 would swallow the events that carry no character.
  explicit RecordingKeyboardHandler(char16_t swallowed) : swallowed_(swallowed) {}

  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override {
    // Recorded before the answer is worked out, so swallowed events are listed too.
    pre_key_events.push_back(event);
    // Compares the character whatever the event type, so with u'x' the raw key down, the character
    // event and the key up of x are all swallowed.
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
    // True refuses the focus. Navigation has a switch of its own, and any other source is answered
    // by refuse_system.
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
  // Filled by position in OnDragEnter, so the order of the members must match the initialiser
  // there.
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
    // True refuses the drag. A mask of copy and link without a fragment is refused, while the same
    // mask with a fragment, or copy alone, is let through.
    return (mask & DRAG_OPERATION_LINK) && !drag_data->IsFragment();
  }

  std::vector<Asked> asked;

  IMPLEMENT_REFCOUNTING(RecordingDragHandler);
};

// Records the context menus it is asked about; adds `added_label` as item 26500 (nothing when
// empty), or empties the menu with `empty_menu`; with `run_command` set it shows the menu
// itself and chooses that command.
class RecordingContextMenuHandler : public CefContextMenuHandler {
 public:
  // Filled by position in OnBeforeContextMenu; keep the order of the members in step with it.
  struct Asked {
    int x;
    int y;
    int type_flags;
    std::string link_url;
    std::string page_url;
    std::string selection_text;
    bool editable;
    std::vector<std::string> items;  // command id and label of each item the menu came with
  };

  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override {
    // Read before the model is changed below, so the record shows the menu as it arrived. An item
    // with id 7 and label "Open" is stored as "7 Open".
    std::vector<std::string> items;
    for (size_t i = 0; i < model->GetCount(); ++i)
      items.push_back(std::to_string(model->GetCommandIdAt(i)) + " " +
                      model->GetLabelAt(i).ToString());
    asked.push_back({params->GetXCoord(), params->GetYCoord(), params->GetTypeFlags(),
                     params->GetLinkUrl(), params->GetPageUrl(), params->GetSelectionText(),
                     params->IsEditable(), items});
    // Emptying wins when added_label is set as well.
    if (empty_menu)
      model->Clear();
    else if (!added_label.empty())
      model->AddItem(26500, added_label);
  }
  bool RunContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model,
                      CefRefPtr<CefRunContextMenuCallback> callback) override {
    // Zero means no choice was set, and false leaves showing the menu to the caller. Otherwise the
    // callback is continued before this method returns, so the caller must cope with an answer
    // that arrives during the call.
    if (!run_command)
      return false;
    callback->Continue(run_command, EVENTFLAG_NONE);
    return true;
  }
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params, int command_id,
                            cef_event_flags_t event_flags) override {
    events.push_back("command " + std::to_string(command_id));
    // Claims the ids from 26500 up, which covers the added item. Lower ids are reported as not
    // handled, which leaves them to the caller.
    return command_id >= 26500;
  }
  void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {
    events.push_back("dismissed");
  }

  std::string added_label;
  bool empty_menu = false;
  int run_command = 0;
  std::vector<Asked> asked;
  // Commands and dismissals go into one list so that a test can check their order.
  std::vector<std::string> events;

  IMPLEMENT_REFCOUNTING(RecordingContextMenuHandler);
};

// A client with the handlers a test gives it.
class TestClient : public CefClient {
 public:
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return context_menu; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return keyboard; }
  CefRefPtr<CefFocusHandler> GetFocusHandler() override { return focus; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return render; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return drag; }

  // A handler that a test leaves unset is a null reference, and its getter returns that null.
  CefRefPtr<CefContextMenuHandler> context_menu;
  CefRefPtr<CefKeyboardHandler> keyboard;
  CefRefPtr<CefFocusHandler> focus;
  CefRefPtr<CefRenderHandler> render;
  CefRefPtr<CefDragHandler> drag;

  IMPLEMENT_REFCOUNTING(TestClient);
};

}  // namespace cef_internal::testing

#endif  // TESTS_VIEW_TEST_CLIENT_H_
