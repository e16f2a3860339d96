#ifndef BROWSER_BROWSER_WINDOW_OSR_MAC_H_
#define BROWSER_BROWSER_WINDOW_OSR_MAC_H_

#include <memory>
#include <string>

#include "browser/browser_window.h"
#include "browser/client_handler_osr.h"
#include "browser/osr_renderer_settings.h"

namespace client {

class BrowserWindowOsrMacImpl;

// The windowless browser of a native window: its own OpenGL view inside the parent view
// shows the frames the engine paints, drawn by the off-screen renderer, and turns the view's
// input into the browser's. Main thread.
class BrowserWindowOsrMac : public BrowserWindow, public ClientHandlerOsr::OsrDelegate {
 public:
  // Makes the client handler; the browser starts on the handler's start URL.
  BrowserWindowOsrMac(BrowserWindow::Delegate* delegate,
                      bool with_controls,
                      const std::string& startup_url,
                      const OsrRendererSettings& settings);
  ~BrowserWindowOsrMac() override;

  // BrowserWindow methods:
  void CreateBrowser(CefWindowHandle parent_handle,
                     const CefRect& rect,
                     const CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue> extra_info,
                     CefRefPtr<CefRequestContext> request_context) override;
  void GetPopupConfig(CefWindowHandle temp_handle,
                      CefWindowInfo& window_info,
                      CefRefPtr<CefClient>& client,
                      CefBrowserSettings& settings) override;
  void ShowPopup(CefWindowHandle parent_handle,
                 int x,
                 int y,
                 size_t width,
                 size_t height) override;
  void Show() override;
  void Hide() override;
  // The view follows its parent.
  void SetBounds(int x, int y, size_t width, size_t height) override {}
  // Makes the view its window's first responder, whatever `focus` says.
  void SetFocus(bool focus) override;
  void SetDeviceScaleFactor(float device_scale_factor) override;
  // The view's; 1 before there is a view.
  float GetDeviceScaleFactor() const override;
  // The view (a platform::View*); null before CreateBrowser.
  CefWindowHandle GetWindowHandle() const override;

  // ClientHandlerOsr::OsrDelegate methods:
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {}
  // Detaches this window from the handler.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override;
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override;
  bool GetScreenPoint(CefRefPtr<CefBrowser> browser,
                      int view_x,
                      int view_y,
                      int& screen_x,
                      int& screen_y) override;
  bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) override;
  void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) override;
  void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) override;
  void OnPaint(CefRefPtr<CefBrowser> browser,
               cef_paint_element_type_t type,
               const CefRenderHandler::RectList& dirty_rects,
               const void* buffer,
               int width,
               int height) override;
  void OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                          cef_paint_element_type_t type,
                          const CefRenderHandler::RectList& dirty_rects,
                          const CefAcceleratedPaintInfo& info) override;
  // The view runs the page's drag from (`x`, `y`), logical view pixels at the view's scale
  // factor of now; false without a view.
  bool StartDragging(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefDragData> drag_data,
                     cef_drag_operations_mask_t allowed_ops,
                     int x,
                     int y) override;
  void UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                        cef_drag_operations_mask_t operation) override;
  void OnImeCompositionRangeChanged(
      CefRefPtr<CefBrowser> browser,
      const CefRange& selected_range,
      const CefRenderHandler::RectList& character_bounds) override;
  void OnCursorChange(CefRefPtr<CefBrowser> browser,
                      CefCursorHandle cursor,
                      cef_cursor_type_t type,
                      const CefCursorInfo& custom_cursor_info) override;
  // To the view; nothing before there is one.
  void UpdateAccessibilityTree(CefRefPtr<CefValue> value) override;
  void UpdateAccessibilityLocation(CefRefPtr<CefValue> value) override;

 private:
  ClientHandlerOsr* osr_handler() const;

  const std::unique_ptr<BrowserWindowOsrMacImpl> impl_;
};

}  // namespace client

#endif  // BROWSER_BROWSER_WINDOW_OSR_MAC_H_
