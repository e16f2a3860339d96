#ifndef BROWSER_OSR_ACCESSIBILITY_HELPER_H_
#define BROWSER_OSR_ACCESSIBILITY_HELPER_H_

#include <map>
#include <optional>

#include "include/cef_browser.h"
#include "include/cef_values.h"

namespace client {

class OsrAXNode;

// One accessibility tree of the page (a frame's document).
struct OsrAXTree {
  // Takes the tree's "parent_tree_id" ("" when absent) from tree data.
  void UpdateTreeData(CefRefPtr<CefDictionaryValue> data);

  // The tree that embeds this one; empty for the page's own tree.
  CefString parent_tree_id;
  int root_node_id = -1;
  // Owned by the helper.
  std::map<int, OsrAXNode*> nodes;
};

// The model of a windowless browser's accessibility trees, kept from the updates the engine
// sends (CefAccessibilityHandler). Values of unexpected shape are passed over. Main thread.
class OsrAccessibilityHelper {
 public:
  // Applies `value`, the first tree update, for `browser`.
  OsrAccessibilityHelper(CefRefPtr<CefValue> value, CefRefPtr<CefBrowser> browser);
  OsrAccessibilityHelper(const OsrAccessibilityHelper&) = delete;
  OsrAccessibilityHelper& operator=(const OsrAccessibilityHelper&) = delete;
  // Destroys every node, telling the clients of their elements.
  ~OsrAccessibilityHelper();

  // A tree update (OnAccessibilityTreeChange) / location update
  // (OnAccessibilityLocationChange).
  void UpdateAccessibilityTree(CefRefPtr<CefValue> value);
  void UpdateAccessibilityLocation(CefRefPtr<CefValue> value);

  // Null when the tree or the node is missing.
  OsrAXNode* GetNode(const CefString& tree_id, int node_id) const;
  OsrAXNode* GetTreeRootNode(const CefString& tree_id) const;
  // The root of the page's own tree.
  OsrAXNode* GetRootNode() const;
  OsrAXNode* GetFocusedNode() const;
  const OsrAXTree* GetTree(const CefString& tree_id) const;
  CefRefPtr<CefBrowser> GetBrowser() const { return browser_; }

  // An id sent as a number, or as a string of decimal digits; none for anything else.
  static std::optional<int> CastToInt(CefRefPtr<CefValue> value);

 private:
  void UpdateLayout(const CefString& tree_id, CefRefPtr<CefDictionaryValue> update);
  void UpdateFocusedNode(const CefString& tree_id, int node_id);
  // Removes `node` with its descendants in its own tree; null does nothing.
  void DestroyNode(OsrAXNode* node);

  CefString root_tree_id_;
  CefString focused_tree_id_;
  int focused_node_id_ = -1;
  CefRefPtr<CefBrowser> browser_;
  std::map<CefString, OsrAXTree> trees_;
};

}  // namespace client

#endif  // BROWSER_OSR_ACCESSIBILITY_HELPER_H_
