/*
 * Declares the functions that build the framework's objects, so that callers need only the public
 * interfaces and not the implementation classes. Callers should check the views they get for null.
 */
#ifndef CEF_LIBCEF_VIEWS_VIEWS_ENTRY_POINTS_H_
#define CEF_LIBCEF_VIEWS_VIEWS_ENTRY_POINTS_H_

#include "include/cef_image.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_window.h"

// The entry points of the Views framework's static functions, CefImage::CreateImage and
// CefIsRTL. The Views calls return null off the UI thread.
namespace cef_internal {

// May be called on any thread as far as this function goes; it makes no check.
CefRefPtr<CefImage> CreateImage();
// Also false when called off the UI thread.
bool IsRTL();
// `delegate` may be null.
CefRefPtr<CefPanel> CreatePanel(CefRefPtr<CefPanelDelegate> delegate);
// Null without a delegate as well. OnWindowCreated has already run when this returns, and the
// window is not shown until Show is called.
CefRefPtr<CefWindow> CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate);
// The arguments are handed on to BrowserViewImpl unchanged.
CefRefPtr<CefBrowserView> CreateBrowserView(CefRefPtr<CefClient> client,
                                            const CefString& url,
                                            const CefBrowserSettings& settings,
                                            CefRefPtr<CefDictionaryValue> extra_info,
                                            CefRefPtr<CefRequestContext> request_context,
                                            CefRefPtr<CefBrowserViewDelegate> delegate);
// CefBrowserView::GetForBrowser.
CefRefPtr<CefBrowserView> BrowserViewForBrowser(CefRefPtr<CefBrowser> browser);
CefRefPtr<CefLabelButton> CreateLabelButton(CefRefPtr<CefButtonDelegate> delegate,
                                            const CefString& text);
CefRefPtr<CefMenuButton> CreateMenuButton(CefRefPtr<CefMenuButtonDelegate> delegate,
                                          const CefString& text);
// `delegate` may be null, and then no one is asked about the field's keys.
CefRefPtr<CefTextfield> CreateTextfield(CefRefPtr<CefTextfieldDelegate> delegate);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_VIEWS_ENTRY_POINTS_H_
