#ifndef CEF_INCLUDE_CEF_DRAG_HANDLER_H_
#define CEF_INCLUDE_CEF_DRAG_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_drag_data.h"
#include "include/cef_frame.h"

// Drags over a browser and the page's draggable regions. Main thread.
class CefDragHandler : public virtual CefBaseRefCounted {
 public:
  // A drag of `drag_data` entered the browser's view; `mask` holds the
  // cef_drag_operations_mask_t bits it allows. True refuses it: the page never sees it.
  virtual bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefDragData> drag_data,
                           cef_drag_operations_mask_t mask) {
    return false;
  }
  // `frame`'s page marked other regions draggable.
  virtual void OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                         CefRefPtr<CefFrame> frame,
                                         const std::vector<CefDraggableRegion>& regions) {}
};

#endif  // CEF_INCLUDE_CEF_DRAG_HANDLER_H_
