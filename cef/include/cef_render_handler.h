#ifndef CEF_INCLUDE_CEF_RENDER_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_HANDLER_H_

#include <vector>

#include "include/cef_accessibility_handler.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_drag_data.h"

// The painting of a windowless browser. Main thread.
class CefRenderHandler : public virtual CefBaseRefCounted {
 public:
  typedef std::vector<CefRect> RectList;

  // The handler of the browser's accessibility events; null for none.
  virtual CefRefPtr<CefAccessibilityHandler> GetAccessibilityHandler() { return nullptr; }

  // The view's rectangle in screen coordinates. False when unknown.
  virtual bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) { return false; }
  // The view's rectangle (its size is the page's viewport); must be filled with a size of at
  // least 1 x 1.
  virtual void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) = 0;
  // The screen point of view point (`view_x`, `view_y`). False when unknown.
  virtual bool GetScreenPoint(CefRefPtr<CefBrowser> browser,
                              int view_x,
                              int view_y,
                              int& screen_x,
                              int& screen_y) {
    return false;
  }
  // The screen the view shows on. False leaves the framework's default.
  virtual bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) {
    return false;
  }

  // A popup widget of the page (an open select list, a date or colour picker) is shown or
  // hidden; OnPopupSize says where, and its frames come as PET_POPUP. Not called here: the
  // engine reports no popup widgets.
  virtual void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) {}
  // The popup widget's rectangle in view coordinates.
  virtual void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) {}

  // A new frame of `type`: `buffer` holds `width` x `height` BGRA pixels (rows top to bottom,
  // 4 * width bytes each), valid during the call; `dirty_rects` are the parts that changed.
  virtual void OnPaint(CefRefPtr<CefBrowser> browser,
                       cef_paint_element_type_t type,
                       const RectList& dirty_rects,
                       const void* buffer,
                       int width,
                       int height) = 0;
  // A new GPU frame of `type` in `info`'s shared surface (CefWindowInfo::
  // shared_texture_enabled). Not called here: the engine paints in software only.
  virtual void OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                                  cef_paint_element_type_t type,
                                  const RectList& dirty_rects,
                                  const CefAcceleratedPaintInfo& info) {}

  // The page starts dragging `drag_data` from view point (`x`, `y`), allowing
  // `allowed_ops`. True when the application runs the drag (and reports its end); false
  // cancels it.
  virtual bool StartDragging(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefDragData> drag_data,
                             cef_drag_operations_mask_t allowed_ops,
                             int x,
                             int y) {
    return false;
  }
  // The operation the page would take for the drag under way now.
  virtual void UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                                cef_drag_operations_mask_t operation) {}

  // The input method's composition covers `selected_range` of the focused field; its
  // characters lie at `character_bounds` (view coordinates, one rectangle each).
  // Not called here: the engine reports no composition ranges.
  virtual void OnImeCompositionRangeChanged(CefRefPtr<CefBrowser> browser,
                                            const CefRange& selected_range,
                                            const RectList& character_bounds) {}
};

#endif  // CEF_INCLUDE_CEF_RENDER_HANDLER_H_
