#ifndef BROWSER_OSR_ACCESSIBILITY_NODE_H_
#define BROWSER_OSR_ACCESSIBILITY_NODE_H_

#include <memory>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_values.h"
#include "platform/geometry.h"

namespace platform {
class AccessibilityObject;
class View;
}  // namespace platform

class OsrAXNodeObject;

namespace client {

class OsrAccessibilityHelper;

// A rectangle of a node, in view units with the origin at the top left.
struct OsrAXRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// One node of a page's accessibility tree as the engine sent it, with its platform element
// once the platform asked for one. Owned by its helper. Main thread.
class OsrAXNode {
 public:
  // A node of tree `tree_id` with the values of `value` (a node dictionary).
  static OsrAXNode* CreateNode(const CefString& tree_id, int node_id,
                               CefRefPtr<CefDictionaryValue> value,
                               OsrAccessibilityHelper* helper);
  OsrAXNode(const CefString& tree_id, int node_id, CefRefPtr<CefDictionaryValue> value,
            OsrAccessibilityHelper* helper);
  OsrAXNode(const OsrAXNode&) = delete;
  OsrAXNode& operator=(const OsrAXNode&) = delete;

  // Takes what `value` holds; absent keys keep their earlier values. A change of the name or
  // value of a node with an element is told ("textChanged", "valueChanged").
  void UpdateValue(CefRefPtr<CefDictionaryValue> value);
  // "bounds" and "offset_container_id" of a location change.
  void UpdateLocation(CefRefPtr<CefDictionaryValue> value);

  // The view of the helper's browser (its windowless window handle); null without one.
  platform::View* GetWindowHandle() const;
  CefRefPtr<CefBrowser> GetBrowser() const;
  void SetParent(OsrAXNode* parent) { parent_ = parent; }
  OsrAXNode* GetParent() const { return parent_; }
  // The node's rectangle in the view: its location without its scroll, moved by that of
  // its offset container or, without one, of the node hosting its tree. A chain that comes
  // back to a node it passed ends there.
  OsrAXRect AxLocation() const;
  // The child ids, and the root of the embedded tree as one child more (unless that tree is
  // the node's own or one that holds it).
  int GetChildCount() const;
  // Null for an index past the children or a child id without a node.
  OsrAXNode* ChildAtIndex(int index) const;
  // The node's element, made the first time with `parent` as the node's parent.
  std::shared_ptr<OsrAXNodeObject> GetNativeAccessibleObject(OsrAXNode* parent);
  // The element if it has been made; null otherwise.
  const std::shared_ptr<OsrAXNodeObject>& native_element() const { return native_element_; }
  // Tells the platform of "focus", "textChanged", "valueChanged" or "textSelectionChanged"
  // (on the view); other events are not told.
  void NotifyAccessibilityEvent(const std::string& event) const;
  // Tells the element's clients that it went, then deletes the node.
  void Destroy();

  const CefString& tree_id() const { return tree_id_; }
  int node_id() const { return node_id_; }
  const CefString& child_tree_id() const { return child_tree_id_; }
  const CefString& role() const { return role_; }
  const CefString& value() const { return value_; }
  const CefString& name() const { return name_; }
  const CefString& description() const { return description_; }
  const OsrAXRect& location() const { return location_; }
  const std::vector<int>& child_ids() const { return child_ids_; }
  int offset_container_id() const { return offset_container_id_; }

 private:
  ~OsrAXNode();

  void UpdateFields(CefRefPtr<CefDictionaryValue> value);

  // The embedded tree's root; null for none or for a tree the node is inside of.
  OsrAXNode* EmbeddedTreeRoot() const;
  // The node this one's location is relative to; null for none.
  OsrAXNode* ReferenceNode() const;

  const CefString tree_id_;
  const int node_id_;
  CefString child_tree_id_;
  CefString role_;
  CefString value_;
  CefString name_;
  CefString description_;
  OsrAXRect location_;
  int scroll_x_ = 0;
  int scroll_y_ = 0;
  std::vector<int> child_ids_;
  std::shared_ptr<OsrAXNodeObject> native_element_;
  OsrAXNode* parent_ = nullptr;
  int offset_container_id_ = -1;
  OsrAccessibilityHelper* const helper_;
  CefRefPtr<CefDictionaryValue> attributes_;
};

}  // namespace client

#endif  // BROWSER_OSR_ACCESSIBILITY_NODE_H_
