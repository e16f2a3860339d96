/*
 * Derives the type flags from the facts that are filled in; they combine, so selected text inside
 * a link on a page gives PAGE, LINK and SELECTION together.
 */
#include "libcef/menu/context_menu_params_impl.h"

namespace cef_internal {

int ContextMenuParamsImpl::GetTypeFlags() {
  int flags = CM_TYPEFLAG_NONE;
  if (!facts_.page_url.empty())
    flags |= CM_TYPEFLAG_PAGE;
  if (!facts_.frame_url.empty())
    flags |= CM_TYPEFLAG_FRAME;
  if (!facts_.link_url.empty())
    flags |= CM_TYPEFLAG_LINK;
  if (facts_.media_type != CM_MEDIATYPE_NONE)
    flags |= CM_TYPEFLAG_MEDIA;
  if (!facts_.selection_text.empty())
    flags |= CM_TYPEFLAG_SELECTION;
  if (facts_.editable)
    flags |= CM_TYPEFLAG_EDITABLE;
  return flags;
}

}  // namespace cef_internal
