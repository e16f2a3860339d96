#ifndef CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_
#define CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_

#include "include/cef_drag_data.h"
#include "platform/dragging.h"

namespace cef_internal {

// What a drag entering a browser view carries. A link is a drag with a URL that is not a
// file; a fragment carries only text or markup (no link, no file), so that a link dragged
// with its text is still a link. Any thread.
class DragDataImpl : public CefDragData {
 public:
  explicit DragDataImpl(const platform::DraggingInfo& info) : info_(info) {}

  const platform::DraggingInfo& info() const { return info_; }

  // CefDragData methods:
  bool IsLink() override;
  bool IsFragment() override;
  bool IsFile() override;
  CefString GetLinkURL() override;
  CefString GetFragmentText() override;
  CefString GetFragmentHtml() override;
  CefString GetFileName() override;

 private:
  const platform::DraggingInfo info_;

  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_
