/*
 * Guards the creation of views: a call made off the UI thread is logged and answered with null or
 * false, and otherwise the matching implementation class is built. The objects are returned as new
 * references for the caller to hold. Image creation is the exception and has no thread check.
 */
#include "libcef/views/views_entry_points.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/thread_util.h"
#include "libcef/views/bitmap_image_impl.h"
#include "libcef/views/browser_view_impl.h"
#include "libcef/views/label_button_impl.h"
#include "libcef/views/menu_button_impl.h"
#include "libcef/views/panel_impl.h"
#include "libcef/views/textfield_impl.h"
#include "libcef/views/window_impl.h"
#include "platform/layout_direction.h"

namespace cef_internal {

namespace {

// True on the UI thread; logs the call made elsewhere.
bool OnUiThreadFor(const char* call) {
  // The call's name is passed in so the log tells which entry point was misused.
  if (OnUiThread())
    return true;
  LOG(ERROR) << call << " must be called on the UI thread";
  return false;
}

}  // namespace

CefRefPtr<CefImage> CreateImage() {
  // Made on whatever thread calls, unlike the views below.
  return new BitmapImageImpl();
}

bool IsRTL() {
  // The platform is not asked off the UI thread, so false means either left to right or a call
  // from the wrong thread.
  return OnUiThreadFor("CefIsRTL") &&
         platform::UserInterfaceLayoutDirection() == platform::LayoutDirection::kRightToLeft;
}

CefRefPtr<CefPanel> CreatePanel(CefRefPtr<CefPanelDelegate> delegate) {
  // A null delegate is accepted; the node checks for one before each call to it.
  return OnUiThreadFor("CefPanel::CreatePanel") ? new Panel(delegate) : nullptr;
}

CefRefPtr<CefWindow> CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate) {
  // A window cannot do without a delegate, since WindowImpl::Init dereferences it at once. The
  // thread is checked first, so a call from the wrong thread is logged even when the delegate is
  // null, while a null delegate on the right thread gives null silently.
  return OnUiThreadFor("CefWindow::CreateTopLevelWindow") && delegate
             ? WindowImpl::Create(delegate)
             : nullptr;
}

CefRefPtr<CefBrowserView> CreateBrowserView(CefRefPtr<CefClient> client,
                                            const CefString& url,
                                            const CefBrowserSettings& settings,
                                            CefRefPtr<CefDictionaryValue> extra_info,
                                            CefRefPtr<CefRequestContext> request_context,
                                            CefRefPtr<CefBrowserViewDelegate> delegate) {
  // Checked before the arguments are passed on, so nothing of the browser view is started on
  // another thread.
  if (!OnUiThreadFor("CefBrowserView::CreateBrowserView"))
    return nullptr;
  return BrowserViewImpl::Create(client, url, settings, extra_info, request_context, delegate);
}

CefRefPtr<CefBrowserView> BrowserViewForBrowser(CefRefPtr<CefBrowser> browser) {
  // The lookup goes by the browser's identifier, so a null browser has to be sorted out first.
  return OnUiThreadFor("CefBrowserView::GetForBrowser") && browser
             ? BrowserViewImpl::GetForBrowser(browser->GetIdentifier())
             : nullptr;
}

CefRefPtr<CefLabelButton> CreateLabelButton(CefRefPtr<CefButtonDelegate> delegate,
                                            const CefString& text) {
  // The condition is evaluated before `new`, so no button is constructed when the check fails.
  return OnUiThreadFor("CefLabelButton::CreateLabelButton") ? new LabelButton(delegate, text)
                                                            : nullptr;
}

CefRefPtr<CefMenuButton> CreateMenuButton(CefRefPtr<CefMenuButtonDelegate> delegate,
                                          const CefString& text) {
  return OnUiThreadFor("CefMenuButton::CreateMenuButton") ? new MenuButton(delegate, text)
                                                          : nullptr;
}

CefRefPtr<CefTextfield> CreateTextfield(CefRefPtr<CefTextfieldDelegate> delegate) {
  // Without a delegate the field still works; its key hook then reports keys as not handled.
  return OnUiThreadFor("CefTextfield::CreateTextfield") ? new TextfieldImpl(delegate) : nullptr;
}

}  // namespace cef_internal
