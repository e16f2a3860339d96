#ifndef CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_

#include "include/views/cef_view_delegate.h"

// The delegate of a panel: a view delegate. UI thread.
class CefPanelDelegate : public virtual CefViewDelegate {};

#endif  // CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_
