#ifndef CEF_LIBCEF_VIEW_BROWSER_SURFACE_H_
#define CEF_LIBCEF_VIEW_BROWSER_SURFACE_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/protocol/protocol.h"

namespace platform {
class Image;
class View;
}  // namespace platform

namespace cef_internal {

class ContextMenu;
class InputForwarder;
class Screencast;
struct Viewport;

// Where a browser's page shows and where its input comes from: the page's frames streamed
// at the surface's size, and key, mouse and wheel input sent to the page (every key first
// through the client's CefKeyboardHandler). BrowserView (windowed) and WindowlessView derive
// from it; the browser host forwards its view, focus and input calls here. Made, called and
// destroyed on the main thread unless a method says otherwise.
class BrowserSurface : public SessionAgent {
 public:
  ~BrowserSurface() override;

  BrowserSurface(const BrowserSurface&) = delete;
  BrowserSurface& operator=(const BrowserSurface&) = delete;

  // The surface's platform::View (the browser's CefWindowHandle); null when windowless.
  virtual platform::View* view() { return nullptr; }

  // CefBrowserHost::SetFocus: with true the client's CefFocusHandler::OnSetFocus may refuse;
  // otherwise the page gets the focus and OnGotFocus follows. False takes it away.
  virtual void SetFocus(bool focus);

  // CefBrowserHost calls of windowless browsers; a windowed surface follows its view and
  // ignores them.
  virtual void WasResized() {}
  virtual void WasHidden(bool hidden) {}
  virtual void NotifyScreenInfoChanged() {}
  virtual void Invalidate(cef_paint_element_type_t type) {}
  virtual void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data, const CefMouseEvent& event,
                                   cef_drag_operations_mask_t allowed_ops) {}
  virtual void DragTargetDragOver(const CefMouseEvent& event,
                                  cef_drag_operations_mask_t allowed_ops) {}
  virtual void DragTargetDragLeave() {}
  virtual void DragTargetDrop(const CefMouseEvent& event) {}
  virtual void DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) {}
  virtual void DragSourceSystemDragEnded() {}

  // Input in view coordinates (origin at the top left, logical pixels). A key event goes to
  // CefKeyboardHandler::OnPreKeyEvent (true swallows it), then OnKeyEvent (true keeps it from
  // the page), then to the page. The right button going down opens the context menu there
  // (ContextMenu), over view() when there is one.
  void SendKeyEvent(const CefKeyEvent& event);
  void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t type,
                           bool mouse_up, int click_count);
  void SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave);
  // Deltas as the wheel gives them: positive y scrolls up (towards the page's top).
  void SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y);
  void SendTouchEvent(const CefTouchEvent& event);
  // The input method's composition in the page's focused field.
  void ImeSetComposition(const CefString& text, const CefRange& replacement_range,
                         const CefRange& selection_range);
  void ImeCommitText(const CefString& text, const CefRange& replacement_range);
  void ImeFinishComposingText();
  void ImeCancelComposition();

  // SessionAgent methods (any thread):
  void OnSessionAttached(
      const std::shared_ptr<cef_engine::devtools::SessionSetUp>& set_up) override;
  void OnSessionDetached(const std::string& session_id) override;

 protected:
  // With `device_pixel_frames` OnFrame gets frames in device pixels, else in logical ones.
  BrowserSurface(BrowserInternal* browser, bool device_pixel_frames);

  BrowserInternal* browser() const { return browser_; }
  InputForwarder& input() { return *input_; }
  Screencast& screencast() { return *screencast_; }

  // The size the page's viewport should have now. Derived classes hand it to the screencast
  // when they are made and whenever it changes.
  virtual Viewport CurrentViewport() = 0;
  // A new frame of the page arrived (top row first).
  virtual void OnFrame(const platform::Image& frame) = 0;
  // The page's main frame committed a navigation; the browser may take the focus.
  virtual void OnMainFrameNavigated();
  // True when the engine hands the page's drags to OnPageDragStarted instead of running them.
  // Any thread.
  virtual bool RunsPageDrags() const { return false; }
  virtual void OnPageDragStarted(const cef_engine::protocol::input::DragData& data) {}

  // The client's focus handler agreed to `source` taking the focus: the page gets it and
  // OnGotFocus is told. False when refused.
  bool TakeFocus(cef_focus_source_t source);
  // Takes the focus from the page.
  void ReleaseFocus();

 private:
  // Whether the surface still lives, for what runs on other threads or later.
  struct Lifetime {
    std::mutex mutex;
    bool alive = true;
  };

  // Main thread: the page's main frame committed a navigation.
  void OnPageNavigated(const cef_engine::protocol::page::FrameNavigatedEvent& event);
  void OnDragIntercepted(const cef_engine::protocol::input::DragInterceptedEvent& event);
  // Reader thread, with the lifetime's lock held: streams the page session of `set_up`.
  void StartSession(cef_engine::devtools::SessionSetUp& set_up);

  BrowserInternal* const browser_;
  const std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
  // Reader thread (the first page session's set-up) while the surface lives.
  std::vector<uint64_t> navigation_listeners_;
  const std::unique_ptr<InputForwarder> input_;
  const std::shared_ptr<ContextMenu> context_menu_;
  const std::unique_ptr<Screencast> screencast_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_BROWSER_SURFACE_H_
