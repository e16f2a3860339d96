/*
 * Forwards browser creation and the making of drag data to the framework's entry point table, so
 * these static methods link into the client while the work is done in the framework library.
 */
#include "include/cef_browser.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefDragData> CefDragData::Create() {
  return EntryPoints().create_drag_data();
}

// Yields only a bool, so the caller gets no browser reference from this call; CreateBrowserSync
// returns one.
bool CefBrowserHost::CreateBrowser(const CefWindowInfo& window_info,
                                   CefRefPtr<CefClient> client,
                                   const CefString& url,
                                   const CefBrowserSettings& settings,
                                   CefRefPtr<CefDictionaryValue> extra_info,
                                   CefRefPtr<CefRequestContext> request_context) {
  return EntryPoints().create_browser(window_info, client, url, settings, extra_info,
                                      request_context);
}

// Has its own table entry, because its result is the browser itself.
CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(
    const CefWindowInfo& window_info,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info,
    CefRefPtr<CefRequestContext> request_context) {
  return EntryPoints().create_browser_sync(window_info, client, url, settings, extra_info,
                                           request_context);
}
