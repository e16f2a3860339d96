#ifndef CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_
#define CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_values.h"

// The accessibility trees of a windowless browser's page (CefRenderHandler::
// GetAccessibilityHandler), reported while CefBrowserHost::SetAccessibilityState has them
// enabled. Each frame's document is one tree, named by the frame's identifier; a node that
// hosts a frame names that frame's tree as its child tree. Locations are in view coordinates
// (logical pixels, origin at the top left); those of an embedded tree's nodes are relative to
// the node that hosts the tree. Main thread.
class CefAccessibilityHandler : public virtual CefBaseRefCounted {
 public:
  // A tree changed. `value` is a dictionary with "ax_tree_id" and "updates", a list applied in
  // order; each update holds some of:
  //   "node_id_to_clear": a node to remove with its descendants of the same tree;
  //   "has_tree_data" (true) with "tree_data": "parent_tree_id" ("" for the page's own tree),
  //       "focused_tree_id" and "focus_id" (the focused node of the whole page; -1 for none);
  //   "nodes": the nodes that are new or changed, each with "id", "role" (the engine's role
  //       name, such as "button", "staticText", "textField", "heading", "iframe"),
  //       "child_ids", "location" ("x", "y", "width", "height"), "offset_container_id" (-1)
  //       and "attributes" ("name", "value", "description", and "childTreeId" for a host);
  //   "root_id": the tree's root node.
  virtual void OnAccessibilityTreeChange(CefRefPtr<CefValue> value) = 0;
  // Nodes moved (the page or an element in it scrolled). `value` is a list of dictionaries
  // with "ax_tree_id", "id" and "new_location" ("bounds": "x", "y", "width", "height";
  // "offset_container_id": -1).
  virtual void OnAccessibilityLocationChange(CefRefPtr<CefValue> value) = 0;
};

#endif  // CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_
