#ifndef CEF_INCLUDE_VIEWS_CEF_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_VIEW_H_

#include "include/cef_base.h"
#include "include/views/cef_view_delegate.h"

class CefBrowserView;
class CefButton;
class CefTextfield;
class CefWindow;

// A rectangle of a Views window: a panel, a button, a text field, a browser view or the
// window itself. Bounds are in the parent view's coordinates (the screen's for a window),
// origin at the top left, in logical pixels. A view lives while it is referenced; a panel
// references its children. Made, called and released on the UI thread.
class CefView : public virtual CefBaseRefCounted {
 public:
  // The view as that kind of view; null when it is not one.
  virtual CefRefPtr<CefBrowserView> AsBrowserView() = 0;
  virtual CefRefPtr<CefButton> AsButton() = 0;
  virtual CefRefPtr<CefTextfield> AsTextfield() = 0;

  // The delegate the view was made with; may be null.
  virtual CefRefPtr<CefViewDelegate> GetDelegate() = 0;
  // The window that holds the view (the view itself for a window); null while it is in none.
  virtual CefRefPtr<CefWindow> GetWindow() = 0;

  // The id the application gave the view; 0 by default.
  virtual int GetID() = 0;
  virtual void SetID(int id) = 0;
  // The panel that holds the view; null for a window and for a view in none.
  virtual CefRefPtr<CefView> GetParentView() = 0;
  // This view or the first of its descendants (depth first) with `id`; null when none has it.
  virtual CefRefPtr<CefView> GetViewForID(int id) = 0;

  virtual void SetBounds(const CefRect& bounds) = 0;
  virtual CefRect GetBounds() = 0;
  // The bounds in screen coordinates (origin at the primary display's top left).
  virtual CefRect GetBoundsInScreen() = 0;
  virtual void SetSize(const CefSize& size) = 0;
  virtual CefSize GetSize() = 0;
  virtual void SetPosition(const CefPoint& position) = 0;
  // Room left empty inside the view's edges by its panel's layout.
  virtual void SetInsets(const CefInsets& insets) = 0;

  // The size the view would like: the delegate's GetPreferredSize when it answers, else
  // what the view's content needs (a panel's layout, a button's text and image, a text
  // field's text; a browser view its current size).
  virtual CefSize GetPreferredSize() = 0;
  // Takes the preferred size.
  virtual void SizeToPreferredSize() = 0;
  // Lays out the view's panel again (and this panel) before the next drawing.
  virtual void InvalidateLayout() = 0;

  // A hidden view takes no room in its panel's layout. Views are visible by default, windows
  // hidden until Show.
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() = 0;
  // A disabled view takes no input; enabled by default.
  virtual void SetEnabled(bool enabled) = 0;
  // Whether clicks and RequestFocus may give the view the keyboard focus; true by default
  // for buttons, text fields and browser views.
  virtual void SetFocusable(bool focusable) = 0;
  // Gives the view the keyboard focus when it is focusable, in a window and visible.
  virtual void RequestFocus() = 0;

  // Drawn behind the view's content (with its alpha); none (0) by default.
  virtual void SetBackgroundColor(cef_color_t color) = 0;

  // `point` from this view's coordinates into its window's; false when it is in no window.
  virtual bool ConvertPointToWindow(CefPoint& point) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_VIEW_H_
