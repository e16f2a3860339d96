/*
 * Forwards the creation of views, the lookup of a browser's view and the right-to-left query to
 * the loaded framework. Each function fetches the entry table anew through EntryPoints and returns
 * what the table's function gives, with no state kept here, so a framework must be loaded before
 * any of them is called.
 */
#include "include/cef_i18n_util.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_window.h"
#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefPanel> CefPanel::CreatePanel(CefRefPtr<CefPanelDelegate> delegate) {
  return EntryPoints().create_panel(delegate);
}

CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate) {
  return EntryPoints().create_top_level_window(delegate);
}

CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context,
    CefRefPtr<CefBrowserViewDelegate> delegate) {
  // The arguments go on in their declared order; nothing is checked or defaulted here, so a null
  // reference reaches the framework as it is.
  return EntryPoints().create_browser_view(client, url, settings, extra_info, request_context,
                                           delegate);
}

// Starts from an existing browser, unlike the factories around it.
CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(CefRefPtr<CefBrowser> browser) {
  return EntryPoints().browser_view_for_browser(browser);
}

CefRefPtr<CefLabelButton> CefLabelButton::CreateLabelButton(
    CefRefPtr<CefButtonDelegate> delegate, const CefString& text) {
  return EntryPoints().create_label_button(delegate, text);
}

CefRefPtr<CefMenuButton> CefMenuButton::CreateMenuButton(
    CefRefPtr<CefMenuButtonDelegate> delegate, const CefString& text) {
  return EntryPoints().create_menu_button(delegate, text);
}

CefRefPtr<CefTextfield> CefTextfield::CreateTextfield(CefRefPtr<CefTextfieldDelegate> delegate) {
  return EntryPoints().create_textfield(delegate);
}

bool CefIsRTL() {
  return EntryPoints().is_rtl();
}
