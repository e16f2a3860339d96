/*
 * Builds a panel over a plain platform view, not focusable at first.
 */
#include "libcef/views/panel_impl.h"

namespace cef_internal {

Panel::Panel(CefRefPtr<CefPanelDelegate> delegate)
    : PanelImpl<CefPanel>(delegate, &MakeHosted<platform::View>, false) {}

}  // namespace cef_internal
