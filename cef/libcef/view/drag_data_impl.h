#ifndef CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_
#define CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_

#include <string>

#include "include/cef_drag_data.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/dragging.h"

namespace cef_internal {

// What a drag carries. A link is a drag with a URL that is not a file; a fragment carries
// only text or markup (no link, no file), so that a link dragged with its text is still a
// link. The engine hands over no file contents of a page's drag, so there are never any.
// One thread at a time.
class DragDataImpl : public CefDragData {
 public:
  DragDataImpl() = default;
  explicit DragDataImpl(const platform::DraggingInfo& info, std::string link_title = "")
      : info_(info), link_title_(std::move(link_title)) {}

  // A drag the page started, as the engine intercepted it.
  static CefRefPtr<DragDataImpl> FromPage(const cef_engine::protocol::input::DragData& data);
  // What `data` carries; the application may hand in data of its own making.
  static platform::DraggingInfo InfoOf(CefRefPtr<CefDragData> data);

  const platform::DraggingInfo& info() const { return info_; }

  // CefDragData methods:
  CefRefPtr<CefDragData> Clone() override;
  bool IsLink() override;
  bool IsFragment() override;
  bool IsFile() override;
  CefString GetLinkURL() override;
  CefString GetLinkTitle() override;
  CefString GetFragmentText() override;
  CefString GetFragmentHtml() override;
  CefString GetFileName() override;
  size_t GetFileContents(CefRefPtr<CefStreamWriter> writer) override { return 0; }
  void SetFragmentText(const CefString& text) override;
  void AddFile(const CefString& path, const CefString& display_name) override;
  void ResetFileContents() override {}

 private:
  platform::DraggingInfo info_;
  std::string link_title_;

  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

// The entry point CefDragData::Create.
CefRefPtr<CefDragData> CreateDragData();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_DRAG_DATA_IMPL_H_
