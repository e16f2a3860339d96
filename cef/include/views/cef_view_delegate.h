#ifndef CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_

#include "include/cef_base.h"

class CefView;

// What a view asks and tells the application. UI thread; every method has a default.
class CefViewDelegate : public virtual CefBaseRefCounted {
 public:
  // The size `view` would like; empty for the view's own answer.
  virtual CefSize GetPreferredSize(CefRefPtr<CefView> view) { return CefSize(); }
  // The smallest size `view` may take; empty for no limit. Asked of windows.
  virtual CefSize GetMinimumSize(CefRefPtr<CefView> view) { return CefSize(); }
  // `view` (or its panel) was added to a window (`added`) or is leaving it.
  virtual void OnWindowChanged(CefRefPtr<CefView> view, bool added) {}
  // The layout gave `view` the bounds `new_bounds` (parent coordinates).
  virtual void OnLayoutChanged(CefRefPtr<CefView> view, const CefRect& new_bounds) {}
  // `view` got or lost the keyboard focus.
  virtual void OnFocus(CefRefPtr<CefView> view) {}
  virtual void OnBlur(CefRefPtr<CefView> view) {}
  // The theme's colours of `view` apply again: when it joins a window and at
  // CefWindow::ThemeChanged. Parents hear it before their children.
  virtual void OnThemeChanged(CefRefPtr<CefView> view) {}
};

#endif  // CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_
