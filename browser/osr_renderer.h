#ifndef BROWSER_OSR_RENDERER_H_
#define BROWSER_OSR_RENDERER_H_

#include "browser/osr_renderer_settings.h"
#include "include/cef_render_handler.h"

namespace client {

// Keeps the picture of one windowless browser in one OpenGL texture and draws it, over a
// red-to-blue gradient, into the current OpenGL context (fixed-function pipeline). Main
// thread; every call expects the caller's context to be current.
class OsrRenderer {
 public:
  explicit OsrRenderer(const OsrRendererSettings& settings);
  // Deletes the texture in the current context.
  ~OsrRenderer();

  OsrRenderer(const OsrRenderer&) = delete;
  OsrRenderer& operator=(const OsrRenderer&) = delete;

  // Sets up the OpenGL state and the texture once; the paint calls do it when needed.
  void Initialize();
  // Draws the last frame; nothing before the first one.
  void Render();

  // Hiding the popup widget forgets where it was.
  void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show);
  // The popup widget's rectangle in device pixels, moved inside the view; an empty one
  // changes nothing.
  void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect);
  void ClearPopupRects();

  // A software frame of `width` x `height` BGRA pixels. A view frame's dirty rectangles are
  // cut to the frame, and a popup frame to the view, so no pixel outside `buffer` is read.
  void OnPaint(CefRefPtr<CefBrowser> browser,
               cef_paint_element_type_t type,
               const CefRenderHandler::RectList& dirty_rects,
               const void* buffer,
               int width,
               int height);
  // A GPU frame in the rectangle texture `io_surface_texture` (`width` x `height`), copied
  // into the view texture on the graphics card; deletes that texture.
  void OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                          cef_paint_element_type_t type,
                          const CefRenderHandler::RectList& dirty_rects,
                          unsigned int io_surface_texture,
                          int width,
                          int height);

  // Rotation of the picture in degrees about the x and y axes.
  void SetSpin(float spin_x, float spin_y);
  // Turns the picture back by the deltas.
  void IncrementSpin(float spin_x_delta, float spin_y_delta);

  // Where the popup widget lies in the view texture (device pixels), and where the engine
  // put it; empty while no popup shows.
  const CefRect& popup_rect() const { return popup_rect_; }
  const CefRect& original_popup_rect() const { return original_popup_rect_; }

  const OsrRendererSettings& settings() const { return settings_; }
  int view_width() const { return view_width_; }
  int view_height() const { return view_height_; }
  float spin_x() const { return spin_x_; }
  float spin_y() const { return spin_y_; }

 private:
  // Alpha 0: the page is blended over the gradient.
  bool IsTransparent() const;
  // `rect` moved inside the view (to its top left when it is larger).
  CefRect GetPopupRectInWebView(const CefRect& rect) const;
  void PaintView(const CefRenderHandler::RectList& dirty_rects, const void* buffer, int width,
                 int height);
  void PaintPopup(const void* buffer, int width, int height);
  // Draws the outline of the last updated rectangle.
  void RenderUpdateRect();

  const OsrRendererSettings settings_;
  bool initialized_ = false;
  unsigned int texture_id_ = 0;
  int view_width_ = 0;
  int view_height_ = 0;
  CefRect popup_rect_;
  CefRect original_popup_rect_;
  float spin_x_ = 0;
  float spin_y_ = 0;
  CefRect update_rect_;
};

}  // namespace client

#endif  // BROWSER_OSR_RENDERER_H_
