/*
 * Mirrors one node of a page's accessibility tree from the dictionaries the engine sends. Children
 * are kept as ids and looked up through the helper on each call, so a listed child may have no
 * node. UpdateValue fills the fields and, once a platform element exists, reports name and value
 * changes. Location and child queries cross tree borders: the root of an embedded tree counts as
 * its host's last child.
 */
#include "browser/osr_accessibility_node.h"

#include <set>

#include "browser/osr_accessibility_helper.h"
#include "browser/osr_ax_node_object.h"
#include "platform/accessibility.h"
#include "platform/view.h"

namespace client {

namespace {

// Gives 0 both for an absent key and for a value that CastToInt cannot turn into an int.
int IntOf(CefRefPtr<CefDictionaryValue> dictionary, const char* key) {
  return dictionary->HasKey(key)
             ? OsrAccessibilityHelper::CastToInt(dictionary->GetValue(key)).value_or(0)
             : 0;
}

// "x", "y", "width" and "height" of `rect`, truncated to ints.
OsrAXRect RectOf(CefRefPtr<CefDictionaryValue> rect) {
  const auto number = [&rect](const char* key) {
    return rect->GetType(key) == VTYPE_INT ? rect->GetInt(key)
                                           : static_cast<int>(rect->GetDouble(key));
  };
  return {number("x"), number("y"), number("width"), number("height")};
}

void SetStringIfPresent(CefRefPtr<CefDictionaryValue> dictionary, const char* key,
                        CefString& field) {
  if (dictionary->HasKey(key))
    field = dictionary->GetString(key);
}

}  // namespace

OsrAXNode* OsrAXNode::CreateNode(const CefString& tree_id, int node_id,
                                 CefRefPtr<CefDictionaryValue> value,
                                 OsrAccessibilityHelper* helper) {
  return new OsrAXNode(tree_id, node_id, value, helper);
}

OsrAXNode::OsrAXNode(const CefString& tree_id, int node_id,
                     CefRefPtr<CefDictionaryValue> value, OsrAccessibilityHelper* helper)
    : tree_id_(tree_id), node_id_(node_id), helper_(helper) {
  // No element exists yet, so this first fill posts no notifications.
  UpdateValue(value);
}

OsrAXNode::~OsrAXNode() = default;

void OsrAXNode::UpdateValue(CefRefPtr<CefDictionaryValue> value) {
  // Copied before UpdateFields overwrites the fields, as the comparisons below need both states.
  const CefString old_name = name_;
  const CefString old_value = value_;
  UpdateFields(value);
  // Clients that know the node hear that its name or value changed.
  if (native_element_ && name_ != old_name)
    NotifyAccessibilityEvent("textChanged");
  if (native_element_ && value_ != old_value)
    NotifyAccessibilityEvent("valueChanged");
}

void OsrAXNode::UpdateFields(CefRefPtr<CefDictionaryValue> value) {
  SetStringIfPresent(value, "role", role_);
  if (value->HasKey("child_ids")) {
    // A sent list replaces the earlier ids as a whole; they are not merged.
    child_ids_.clear();
    CefRefPtr<CefListValue> ids = value->GetList("child_ids");
    for (size_t i = 0; ids && i < ids->GetSize(); ++i) {
      // A child id that is not an id names no node.
      if (const std::optional<int> id = OsrAccessibilityHelper::CastToInt(ids->GetValue(i)))
        child_ids_.push_back(*id);
    }
  }
  if (value->GetType("location") == VTYPE_DICTIONARY)
    location_ = RectOf(value->GetDictionary("location"));
  if (value->HasKey("offset_container_id"))
    offset_container_id_ = IntOf(value, "offset_container_id");
  if (value->HasKey("attributes")) {
    // Cleared first, so a node whose new attributes carry no childTreeId stops embedding a tree.
    // Absent scroll offsets likewise fall back to 0, while name, value and description stay as
    // they were.
    child_tree_id_ = CefString();
    attributes_ = value->GetDictionary("attributes");
    if (attributes_) {
      scroll_x_ = IntOf(attributes_, "scrollX");
      scroll_y_ = IntOf(attributes_, "scrollY");
      SetStringIfPresent(attributes_, "childTreeId", child_tree_id_);
      SetStringIfPresent(attributes_, "name", name_);
      SetStringIfPresent(attributes_, "value", value_);
      SetStringIfPresent(attributes_, "description", description_);
    }
  }
}

void OsrAXNode::UpdateLocation(CefRefPtr<CefDictionaryValue> value) {
  if (value->GetType("bounds") == VTYPE_DICTIONARY)
    location_ = RectOf(value->GetDictionary("bounds"));
  if (value->HasKey("offset_container_id"))
    offset_container_id_ = IntOf(value, "offset_container_id");
}

platform::View* OsrAXNode::GetWindowHandle() const {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  return browser ? static_cast<platform::View*>(browser->GetHost()->GetWindowHandle())
                 : nullptr;
}

CefRefPtr<CefBrowser> OsrAXNode::GetBrowser() const {
  return helper_ ? helper_->GetBrowser() : nullptr;
}

// With no node for the offset container, climbs the parents to the first one of another tree, the
// host of this tree. The set ends the climb if the parents form a cycle.
OsrAXNode* OsrAXNode::ReferenceNode() const {
  if (OsrAXNode* container = helper_->GetNode(tree_id_, offset_container_id_))
    return container;
  std::set<const OsrAXNode*> seen{this};
  for (OsrAXNode* ancestor = parent_; ancestor && seen.insert(ancestor).second;
       ancestor = ancestor->parent_) {
    if (ancestor->tree_id_ != tree_id_)
      return ancestor;
  }
  return nullptr;
}

// Only the position moves; the size stays. A node at (10, 20) without scroll, in a container at
// (100, 50) with scrollY 30, ends at (110, 40), since 20 + 50 - 30 = 40.
OsrAXRect OsrAXNode::AxLocation() const {
  OsrAXRect rect{location_.x - scroll_x_, location_.y - scroll_y_, location_.width,
                 location_.height};
  // Iterative, and each reference node once: the engine's offset containers may form a cycle.
  std::set<const OsrAXNode*> seen{this};
  for (const OsrAXNode* reference = ReferenceNode(); reference && seen.insert(reference).second;
       reference = reference->ReferenceNode()) {
    rect.x += reference->location_.x - reference->scroll_x_;
    rect.y += reference->location_.y - reference->scroll_y_;
  }
  return rect;
}

OsrAXNode* OsrAXNode::EmbeddedTreeRoot() const {
  if (child_tree_id_.empty())
    return nullptr;
  // The trees that hold this node (its own and those embedding it) are not embedded under it.
  std::set<CefString> holding;
  // A repeated id fails to insert and ends the climb. For a node in tree B embedded in A the set
  // is {B, A}, so a childTreeId of either gives null below instead of an endless tree.
  for (CefString tree_id = tree_id_; holding.insert(tree_id).second;) {
    const OsrAXTree* tree = helper_->GetTree(tree_id);
    if (!tree || tree->parent_tree_id.empty())
      break;
    tree_id = tree->parent_tree_id;
  }
  return holding.count(child_tree_id_) ? nullptr : helper_->GetTreeRootNode(child_tree_id_);
}

int OsrAXNode::GetChildCount() const {
  return static_cast<int>(child_ids_.size()) + (EmbeddedTreeRoot() ? 1 : 0);
}

// With three child ids, 0 to 2 give own nodes, 3 the embedded root, and -1 or 4 null.
// GetChildCount also counts ids without nodes, so callers must expect null within the count.
OsrAXNode* OsrAXNode::ChildAtIndex(int index) const {
  const int own = static_cast<int>(child_ids_.size());
  if (index >= 0 && index < own)
    return helper_->GetNode(tree_id_, child_ids_[index]);
  return index == own ? EmbeddedTreeRoot() : nullptr;
}

// Only the first call uses `parent`; later ones return the same element and leave the node's
// parent alone.
std::shared_ptr<OsrAXNodeObject> OsrAXNode::GetNativeAccessibleObject(OsrAXNode* parent) {
  if (!native_element_) {
    // The element takes its parent from the node, so the parent comes first.
    parent_ = parent;
    native_element_ = OsrAXNodeObject::ElementWithNode(this);
  }
  return native_element_;
}

void OsrAXNode::NotifyAccessibilityEvent(const std::string& event) const {
  const char* notification = nullptr;
  if (event == "focus")
    notification = platform::kAccessibilityFocusedUIElementChangedNotification;
  else if (event == "textChanged")
    notification = platform::kAccessibilityTitleChangedNotification;
  else if (event == "valueChanged" || event == "textSelectionChanged")
    notification = platform::kAccessibilityValueChangedNotification;
  platform::View* view = GetWindowHandle();
  if (notification && view)
    platform::AccessibilityPostNotification(view, notification);
}

// The order matters: the notification goes out while the element still reaches its node, then
// Detach cuts the link, because others may hold the shared element after the node is gone. The
// node's pointer is invalid after this call.
void OsrAXNode::Destroy() {
  if (native_element_) {
    platform::AccessibilityPostNotification(native_element_.get(),
                                            platform::kAccessibilityUIElementDestroyedNotification);
    native_element_->Detach();
  }
  native_element_.reset();
  attributes_ = nullptr;
  delete this;
}

}  // namespace client
