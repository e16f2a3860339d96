#ifndef CEF_INCLUDE_VIEWS_CEF_PANEL_H_
#define CEF_INCLUDE_VIEWS_CEF_PANEL_H_

#include "include/views/cef_box_layout.h"
#include "include/views/cef_panel_delegate.h"
#include "include/views/cef_view.h"

// A view that holds other views and lays them out: each child fills it (the default fill
// layout), or a box layout puts them in a row or a column. UI thread.
class CefPanel : public CefView {
 public:
  // A new panel without children; `delegate` may be null.
  static CefRefPtr<CefPanel> CreatePanel(CefRefPtr<CefPanelDelegate> delegate);

  // Lays the children out in a row or a column from now on.
  virtual CefRefPtr<CefBoxLayout> SetToBoxLayout(const CefBoxLayoutSettings& settings) = 0;
  // Lays the children out now.
  virtual void Layout() = 0;

  // Adds `view` after the other children (at `index` among them), taking it from the panel
  // that held it.
  virtual void AddChildView(CefRefPtr<CefView> view) = 0;
  virtual void AddChildViewAt(CefRefPtr<CefView> view, int index) = 0;
  // Takes `view` out of this panel; nothing when it is not a child.
  virtual void RemoveChildView(CefRefPtr<CefView> view) = 0;
  virtual void RemoveAllChildViews() = 0;
  virtual size_t GetChildViewCount() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_PANEL_H_
