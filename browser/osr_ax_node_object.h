#ifndef BROWSER_OSR_AX_NODE_OBJECT_H_
#define BROWSER_OSR_AX_NODE_OBJECT_H_

#include <memory>
#include <string>
#include <vector>

#include "include/internal/cef_types.h"
#include "platform/accessibility.h"

namespace client {
class OsrAXNode;
}

// The platform element of one node of the page's accessibility tree: what accessibility
// clients read of the node and the actions they perform on it, which become clicks in the
// page. Once its node is destroyed it answers nothing. Main thread.
class OsrAXNodeObject : public platform::AccessibilityObject {
 public:
  // A new element for `node`, whose parent (set before) gives the element's parent: the
  // parent's element if it has one, else the view.
  static std::shared_ptr<OsrAXNodeObject> ElementWithNode(client::OsrAXNode* node);
  explicit OsrAXNodeObject(client::OsrAXNode* node);

  // The node went.
  void Detach() { node_ = nullptr; }
  bool IsEqual(const platform::AccessibilityObject* other) const;

  // The platform role of the node's role name; the name itself when the table has none.
  static std::string RoleForName(const std::string& role);
  std::string AxRole() const;
  std::string AxName() const;
  std::string AxValue() const;
  std::string AxDescription() const;
  // The children's elements, leaving out children without nodes and those that would lead
  // back to this node; none for a node without children.
  std::vector<platform::AccessibilityObject*> GetKids();
  // The node's lower-left corner / size on the screen.
  platform::Point Position() const;
  platform::Size Size() const;
  // A press and release of `button` at the node's centre.
  void DoMouseClick(cef_mouse_button_type_t button);

  // platform::AccessibilityObject methods:
  bool AccessibilityIsIgnored() override { return false; }
  std::vector<std::string> AccessibilityAttributeNames() override;
  platform::AccessibilityValue AccessibilityAttributeValue(const std::string& attribute) override;
  std::vector<std::string> AccessibilityActionNames() override;
  void AccessibilityPerformAction(const std::string& action) override;
  platform::AccessibilityObject* AccessibilityFocusedUIElement() override;
  bool AccessibilityNotifiesWhenDestroyed() override { return true; }

 private:
  // True when `node` is this element's node or one of its ancestors.
  bool LeadsBack(const client::OsrAXNode* node) const;

  client::OsrAXNode* node_;
  const std::weak_ptr<platform::AccessibilityObject> parent_;
};

#endif  // BROWSER_OSR_AX_NODE_OBJECT_H_
