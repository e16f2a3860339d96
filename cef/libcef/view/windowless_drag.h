#ifndef CEF_LIBCEF_VIEW_WINDOWLESS_DRAG_H_
#define CEF_LIBCEF_VIEW_WINDOWLESS_DRAG_H_

#include <optional>

#include "include/cef_drag_data.h"
#include "include/internal/cef_types_wrappers.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/dragging.h"

namespace cef_internal {

class BrowserInternal;
class InputForwarder;

// The operation a view shows for a drag that allows `mask`: copy, else move, else link.
unsigned PreferredDragOperation(unsigned mask);
// False when the client's CefDragHandler::OnDragEnter refuses `data` allowing `mask`.
bool DragHandlerAllows(BrowserInternal* browser, CefRefPtr<CefDragData> data, unsigned mask);

// The drags of a windowless browser, which the application runs: drags from outside that it
// hands to the host (CefBrowserHost::DragTarget*), and drags the page starts, which the
// engine hands over instead of running them (CefRenderHandler::StartDragging). Main thread.
class WindowlessDrag {
 public:
  // Both are borrowed for the drag's life.
  WindowlessDrag(BrowserInternal* browser, InputForwarder* input);
  WindowlessDrag(const WindowlessDrag&) = delete;
  WindowlessDrag& operator=(const WindowlessDrag&) = delete;

  // A drag from outside: the drag handler decides on entering; a refused drag, or one that
  // carries nothing, reaches the page no further. CefRenderHandler::UpdateDragCursor hears the operation after each step.
  void Enter(CefRefPtr<CefDragData> data, const CefMouseEvent& event, unsigned allowed_ops);
  void Over(const CefMouseEvent& event, unsigned allowed_ops);
  void Leave();
  void Drop(const CefMouseEvent& event);

  // The page started dragging `data`: the render handler is asked to run the drag from the
  // last mouse point; when it refuses, the page's drag ends at once.
  void OnPageDragStarted(const cef_engine::protocol::input::DragData& data);
  // The page's drag ended at (`x`, `y`), or where the mouse was last; nothing when a drop on
  // the page ended it already.
  void SourceEndedAt(int x, int y);
  void SourceSystemDragEnded();

 private:
  void UpdateDragCursor(unsigned operation);

  BrowserInternal* const browser_;
  InputForwarder* const input_;
  // The drag from outside over the page; none when there is none or it was refused.
  std::optional<platform::DraggingInfo> target_;
  // The page's own drag while the application runs it.
  std::optional<platform::DraggingInfo> source_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_WINDOWLESS_DRAG_H_
