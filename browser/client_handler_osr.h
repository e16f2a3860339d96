#ifndef BROWSER_CLIENT_HANDLER_OSR_H_
#define BROWSER_CLIENT_HANDLER_OSR_H_

#include <string>

#include "include/cef_accessibility_handler.h"
#include "include/cef_render_handler.h"
#include "shared/browser/client_handler.h"

namespace client {

// The client handler of a windowless browser: a ClientHandler (every lock-down and bridge
// rule holds) that is also the browser's render handler, passing each render callback on to
// its OsrDelegate, and its accessibility handler, passing the page's trees on the same way.
// Once the delegate is detached the callbacks get neutral answers, so a late one after the
// window has gone does no harm.
class ClientHandlerOsr : public ClientHandler,
                         public CefRenderHandler,
                         public CefAccessibilityHandler {
 public:
  // What owns the view and the renderer. Main thread (the UI thread) only.
  class OsrDelegate {
   public:
    // The browser exists / is about to be destroyed.
    virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
    // CefRenderHandler's calls of the same names.
    virtual bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) = 0;
    virtual void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) = 0;
    virtual bool GetScreenPoint(CefRefPtr<CefBrowser> browser,
                                int view_x,
                                int view_y,
                                int& screen_x,
                                int& screen_y) = 0;
    virtual bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) = 0;
    virtual void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) = 0;
    virtual void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) = 0;
    virtual void OnPaint(CefRefPtr<CefBrowser> browser,
                         cef_paint_element_type_t type,
                         const CefRenderHandler::RectList& dirty_rects,
                         const void* buffer,
                         int width,
                         int height) = 0;
    virtual void OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                                    cef_paint_element_type_t type,
                                    const CefRenderHandler::RectList& dirty_rects,
                                    const CefAcceleratedPaintInfo& info) = 0;
    virtual bool StartDragging(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefDragData> drag_data,
                               cef_drag_operations_mask_t allowed_ops,
                               int x,
                               int y) = 0;
    virtual void UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                                  cef_drag_operations_mask_t operation) = 0;
    virtual void OnImeCompositionRangeChanged(
        CefRefPtr<CefBrowser> browser,
        const CefRange& selected_range,
        const CefRenderHandler::RectList& character_bounds) = 0;
    // The cursor (a platform::Cursor*) to show.
    virtual void OnCursorChange(CefRefPtr<CefBrowser> browser,
                                CefCursorHandle cursor,
                                cef_cursor_type_t type,
                                const CefCursorInfo& custom_cursor_info) = 0;
    // CefAccessibilityHandler's OnAccessibilityTreeChange and OnAccessibilityLocationChange.
    virtual void UpdateAccessibilityTree(CefRefPtr<CefValue> value) = 0;
    virtual void UpdateAccessibilityLocation(CefRefPtr<CefValue> value) = 0;

   protected:
    virtual ~OsrDelegate() = default;
  };

  // `delegate` and `osr_delegate` are borrowed. The creator takes the first reference.
  ClientHandlerOsr(Delegate* delegate,
                   OsrDelegate* osr_delegate,
                   bool with_controls,
                   const std::string& startup_url);
  ClientHandlerOsr(const ClientHandlerOsr&) = delete;
  ClientHandlerOsr& operator=(const ClientHandlerOsr&) = delete;

  // Drops the OsrDelegate for good. Off the UI thread it is dropped later, there, with the
  // handler kept alive until then; the call does not wait.
  void DetachOsrDelegate();

  // CefClient methods:
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }

  // CefLifeSpanHandler methods: the delegate hears first.
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefDisplayHandler methods: the delegate shows the cursor unless cursor changes are
  // disabled; always true (handled).
  bool OnCursorChange(CefRefPtr<CefBrowser> browser,
                      CefCursorHandle cursor,
                      cef_cursor_type_t type,
                      const CefCursorInfo& custom_cursor_info) override;

  // CefRenderHandler methods:
  CefRefPtr<CefAccessibilityHandler> GetAccessibilityHandler() override { return this; }
  bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override;
  // Without a delegate 1 x 1, never empty.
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
               const RectList& dirty_rects,
               const void* buffer,
               int width,
               int height) override;
  void OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                          cef_paint_element_type_t type,
                          const RectList& dirty_rects,
                          const CefAcceleratedPaintInfo& info) override;
  // Without a delegate the drag is refused.
  bool StartDragging(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefDragData> drag_data,
                     cef_drag_operations_mask_t allowed_ops,
                     int x,
                     int y) override;
  void UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                        cef_drag_operations_mask_t operation) override;
  void OnImeCompositionRangeChanged(CefRefPtr<CefBrowser> browser,
                                    const CefRange& selected_range,
                                    const RectList& character_bounds) override;

  // CefAccessibilityHandler methods:
  void OnAccessibilityTreeChange(CefRefPtr<CefValue> value) override;
  void OnAccessibilityLocationChange(CefRefPtr<CefValue> value) override;

 private:
  ~ClientHandlerOsr() override = default;

  // UI thread; null once detached.
  OsrDelegate* osr_delegate_;

  IMPLEMENT_REFCOUNTING(ClientHandlerOsr);
};

}  // namespace client

#endif  // BROWSER_CLIENT_HANDLER_OSR_H_
