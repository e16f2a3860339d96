/*
 * Holds what was found under the pointer and serves it read-only through CefContextMenuParams. The
 * page query fills in the link, media, selection and editing facts, and the menu code adds the
 * position and the page and frame URLs. The finished struct is then moved into the parameters
 * object, where it can no longer change.
 */
#ifndef CEF_LIBCEF_MENU_CONTEXT_MENU_PARAMS_IMPL_H_
#define CEF_LIBCEF_MENU_CONTEXT_MENU_PARAMS_IMPL_H_

#include <string>

#include "include/cef_context_menu_handler.h"

namespace cef_internal {

// What the page had at the point a context menu opened.
struct ContextMenuFacts {
  // View coordinates with the origin at the top left.
  int x = 0;
  int y = 0;
  std::string link_url;
  std::string source_url;
  // CM_MEDIATYPE_NONE keeps CM_TYPEFLAG_MEDIA off, whatever source_url holds.
  cef_context_menu_media_type_t media_type = CM_MEDIATYPE_NONE;
  std::string page_url;
  // Empty in the main frame.
  std::string frame_url;
  std::string selection_text;
  bool editable = false;
};

// CefContextMenuParams over the facts of one context menu.
class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  explicit ContextMenuParamsImpl(ContextMenuFacts facts) : facts_(std::move(facts)) {}

  ContextMenuParamsImpl(const ContextMenuParamsImpl&) = delete;
  ContextMenuParamsImpl& operator=(const ContextMenuParamsImpl&) = delete;

  // CefContextMenuParams methods:
  int GetXCoord() override { return facts_.x; }
  int GetYCoord() override { return facts_.y; }
  int GetTypeFlags() override;
  CefString GetLinkUrl() override { return facts_.link_url; }
  CefString GetSourceUrl() override { return facts_.source_url; }
  CefString GetPageUrl() override { return facts_.page_url; }
  CefString GetFrameUrl() override { return facts_.frame_url; }
  cef_context_menu_media_type_t GetMediaType() override { return facts_.media_type; }
  CefString GetSelectionText() override { return facts_.selection_text; }
  bool IsEditable() override { return facts_.editable; }

 private:
  // Private because the object is reference counted: releasing the last reference deletes it, and
  // it cannot live on the stack.
  ~ContextMenuParamsImpl() override = default;

  const ContextMenuFacts facts_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_CONTEXT_MENU_PARAMS_IMPL_H_
