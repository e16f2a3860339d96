#ifndef CEF_LIBCEF_MENU_PAGE_POINT_QUERY_H_
#define CEF_LIBCEF_MENU_PAGE_POINT_QUERY_H_

#include <functional>
#include <string>

#include "libcef/menu/context_menu_params_impl.h"

namespace cef_engine::devtools {
class Connection;
}

namespace cef_internal {

// What a page has at one of its points, as a context menu needs it.
struct PagePoint {
  // The link, media, selection and editing facts, and the URL of the node's document in
  // `document_url` (the page URL and frame URL are left to the caller).
  ContextMenuFacts facts;
  std::string document_url;
  // The engine's id of the frame that holds the node; empty when there is no node there.
  std::string frame_id;
};

// Asks the page of `session_id` about the node at (`x`, `y`) (CSS pixels of the main frame's
// viewport) and hands the answer to `done`, once, on the reader thread; a point with no
// node, or a page that cannot answer, gives a PagePoint without a frame id. Any thread.
void QueryPagePoint(cef_engine::devtools::Connection* connection,
                    const std::string& session_id,
                    int x,
                    int y,
                    std::function<void(PagePoint point)> done);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_PAGE_POINT_QUERY_H_
