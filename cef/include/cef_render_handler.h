#ifndef CEF_INCLUDE_CEF_RENDER_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"

// The painting of a windowless browser. Main thread.
class CefRenderHandler : public virtual CefBaseRefCounted {
 public:
  typedef std::vector<CefRect> RectList;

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
  // A new frame of `type`: `buffer` holds `width` x `height` BGRA pixels (rows top to bottom,
  // 4 * width bytes each), valid during the call; `dirty_rects` are the parts that changed.
  virtual void OnPaint(CefRefPtr<CefBrowser> browser,
                       cef_paint_element_type_t type,
                       const RectList& dirty_rects,
                       const void* buffer,
                       int width,
                       int height) = 0;
};

#endif  // CEF_INCLUDE_CEF_RENDER_HANDLER_H_
