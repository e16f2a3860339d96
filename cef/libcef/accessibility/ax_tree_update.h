#ifndef CEF_LIBCEF_ACCESSIBILITY_AX_TREE_UPDATE_H_
#define CEF_LIBCEF_ACCESSIBILITY_AX_TREE_UPDATE_H_

#include <json/value.h>

#include <string>

#include "libcef/accessibility/page_ax_tree.h"

namespace cef_internal {

// The focused node of the whole page.
struct AxFocus {
  std::string tree_id;
  int node_id = -1;

  bool operator==(const AxFocus& other) const = default;
};

// The value of CefAccessibilityHandler::OnAccessibilityTreeChange that takes a client holding
// `before` of tree `tree_id` (null when it holds nothing of it) to `after`: the nodes that went
// are cleared first, then the nodes that are new or changed (with those the clearing took
// along) and the root come, then the tree data with `focus` when the tree is new to the client,
// `focus_moved`, or nodes were cleared (which may have taken the focus along). Null when the
// client has nothing to change.
Json::Value AxTreeChange(const std::string& tree_id, const std::string& parent_tree_id,
                         const PageAxTree* before, const PageAxTree& after,
                         const AxFocus& focus, bool focus_moved);

// The value that takes every node of tree `tree_id` (whose client holds `before`) away.
Json::Value AxTreeRemoval(const std::string& tree_id, const PageAxTree& before);

// Appends to `changes` (a list: the value of OnAccessibilityLocationChange) the nodes of
// `after` whose locations differ from those in `before`.
void AppendAxLocationChanges(const std::string& tree_id, const PageAxTree& before,
                             const PageAxTree& after, Json::Value& changes);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_ACCESSIBILITY_AX_TREE_UPDATE_H_
