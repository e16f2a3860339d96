#ifndef CEF_LIBCEF_ACCESSIBILITY_PAGE_AX_TREE_H_
#define CEF_LIBCEF_ACCESSIBILITY_PAGE_AX_TREE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// A rectangle of whole logical pixels.
struct AxRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const AxRect& other) const = default;
};

// A node's box as the engine's box model gives it: in the viewport of the frame's local root
// (the page's, or an out-of-process iframe's). `content_x`, `content_y`: where its content
// box starts, which is where the document of a frame it hosts starts.
struct AxBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double content_x = 0;
  double content_y = 0;
};

// One node of a frame's accessibility tree, as the framework reports it.
struct PageAxNode {
  int id = 0;
  // The engine's role name ("button", "staticText", "textField", "iframe", ...).
  std::string role;
  std::string name;
  std::string value;
  std::string description;
  std::vector<int> child_ids;
  // The frame whose tree the node hosts; "" for none.
  std::string child_tree_id;
  bool focused = false;
  // The node's DOM node, whose box model places it.
  std::optional<int> backend_node_id;
  AxBox box;
  // Where it is reported: view coordinates, relative to the node hosting the tree.
  AxRect location;

  // True when the client's copy of `other` needs no update to become this one.
  bool ReportsAs(const PageAxNode& other) const;
};

// A frame's accessibility tree.
struct PageAxTree {
  int root_id = -1;
  std::map<int, PageAxNode> nodes;

  // The node that has the focus: the focused element, else the root while the document has
  // it; -1 for none.
  int FocusedNode() const;
  // The node hosting the tree `child_tree_id`; null when none does.
  PageAxNode* HostOf(const std::string& child_tree_id);
};

// The tree of the engine's full tree `nodes` (the root first): ignored nodes and those without
// a DOM node (inline text boxes) are left out, their children taking their place. A node whose
// id is not a number is skipped, and so is every reference that would reach a node a second
// time (a node listed as its own child or as a child of two, a cycle).
PageAxTree PageAxTreeFromProtocol(
    const std::vector<cef_engine::protocol::accessibility::AXNode>& nodes);

// The engine's role name of a node's protocol role: internal roles as they are with a lower-case
// first letter ("StaticText" -> "staticText"), ARIA roles by the engine's names ("textbox" ->
// "textField", "doc-abstract" -> "docAbstract"); "unknown" for none.
std::string AxRoleName(const std::optional<cef_engine::protocol::accessibility::AXValue>& role);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_ACCESSIBILITY_PAGE_AX_TREE_H_
