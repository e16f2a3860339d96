#ifndef CEF_INCLUDE_VIEWS_CEF_BOX_LAYOUT_H_
#define CEF_INCLUDE_VIEWS_CEF_BOX_LAYOUT_H_

#include "include/cef_base.h"

class CefView;

// Lays a panel's visible children out one after the other, left to right or top to bottom,
// each at its preferred length along that axis and across the panel's whole other axis
// (less the children's insets). Room beyond the preferred lengths (or missing) is shared
// among the children with a flex, in proportion to it; without any it stays empty at the
// end. UI thread.
class CefBoxLayout : public virtual CefBaseRefCounted {
 public:
  // Gives `view` (a child of the panel) `flex`; 0, the default, keeps its preferred length.
  virtual void SetFlexForView(CefRefPtr<CefView> view, int flex) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BOX_LAYOUT_H_
