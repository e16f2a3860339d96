#ifndef CEF_INCLUDE_CEF_DRAG_DATA_H_
#define CEF_INCLUDE_CEF_DRAG_DATA_H_

#include "include/cef_base.h"

// What a drag carries: a link, a fragment of a page (text or markup), or files. Valid during
// the callback it is handed to.
class CefDragData : public virtual CefBaseRefCounted {
 public:
  virtual bool IsLink() = 0;
  virtual bool IsFragment() = 0;
  virtual bool IsFile() = 0;
  // The link's URL; empty when it is no link.
  virtual CefString GetLinkURL() = 0;
  // The fragment's plain text and markup; empty when it is no fragment.
  virtual CefString GetFragmentText() = 0;
  virtual CefString GetFragmentHtml() = 0;
  // The name of the (first) file dragged; empty when none.
  virtual CefString GetFileName() = 0;
};

#endif  // CEF_INCLUDE_CEF_DRAG_DATA_H_
