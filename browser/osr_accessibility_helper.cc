/*
 * Mirrors the engine's accessibility trees as maps of nodes, one map for each tree id.
 * UpdateAccessibilityTree passes each update to UpdateLayout, which clears, takes tree data, adds
 * or changes nodes and sets the root, in that order; location updates only touch nodes that
 * already exist. Root and focus are stored as ids, not pointers, and looked up on each call, so an
 * id whose node is gone simply gives null. The helper owns the nodes: they end in DestroyNode or
 * in the destructor, and callers must not keep the returned pointers across updates.
 */
#include "browser/osr_accessibility_helper.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "browser/osr_accessibility_node.h"

namespace client {

namespace {

// The dictionary of `value`; null for any other value.
CefRefPtr<CefDictionaryValue> DictionaryOf(CefRefPtr<CefValue> value) {
  return value && value->GetType() == VTYPE_DICTIONARY ? value->GetDictionary() : nullptr;
}

// The id under `key` of `dictionary`; none when absent or not an id.
std::optional<int> IdAt(CefRefPtr<CefDictionaryValue> dictionary, const char* key) {
  if (!dictionary->HasKey(key))
    return std::nullopt;
  return OsrAccessibilityHelper::CastToInt(dictionary->GetValue(key));
}

}  // namespace

void OsrAXTree::UpdateTreeData(CefRefPtr<CefDictionaryValue> data) {
  parent_tree_id = data->HasKey("parent_tree_id") ? data->GetString("parent_tree_id") : "";
}

OsrAccessibilityHelper::OsrAccessibilityHelper(CefRefPtr<CefValue> value,
                                               CefRefPtr<CefBrowser> browser)
    : browser_(browser) {
  // The first update takes the same path as later ones; if its shape is wrong, the helper starts
  // with no trees.
  UpdateAccessibilityTree(value);
}

OsrAccessibilityHelper::~OsrAccessibilityHelper() {
  for (auto& [tree_id, tree] : trees_) {
    for (auto& [node_id, node] : tree.nodes)
      node->Destroy();
    tree.nodes.clear();
  }
}

std::optional<int> OsrAccessibilityHelper::CastToInt(CefRefPtr<CefValue> value) {
  if (!value)
    return std::nullopt;
  switch (value->GetType()) {
    case VTYPE_INT:
      return value->GetInt();
    case VTYPE_STRING: {
      const std::string text = value->GetString();
      int number = 0;
      const char* end = text.data() + text.size();
      // The whole text must be a number that fits an int: "12" gives 12, while "12px" stops early
      // and "99999999999" is out of range, so both give none. Spaces and a leading "+" are refused
      // too.
      const auto [stop, error] = std::from_chars(text.data(), end, number);
      if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
      return number;
    }
    case VTYPE_DOUBLE:
      // The fraction is cut off, so 7.9 becomes 7.
      return static_cast<int>(value->GetDouble());
    default:
      return std::nullopt;
  }
}

void OsrAccessibilityHelper::UpdateAccessibilityTree(CefRefPtr<CefValue> value) {
  CefRefPtr<CefDictionaryValue> change = DictionaryOf(value);
  if (!change || !change->HasKey("ax_tree_id") || !change->HasKey("updates"))
    return;
  const CefString tree_id = change->GetString("ax_tree_id");
  CefRefPtr<CefListValue> updates = change->GetList("updates");
  // The list is tested in the loop condition because "updates" may be present without being a
  // list. Entries that are not dictionaries are skipped and the rest still apply.
  for (size_t i = 0; updates && i < updates->GetSize(); ++i) {
    if (CefRefPtr<CefDictionaryValue> update = DictionaryOf(updates->GetValue(i)))
      UpdateLayout(tree_id, update);
  }
}

void OsrAccessibilityHelper::UpdateAccessibilityLocation(CefRefPtr<CefValue> value) {
  if (!value || value->GetType() != VTYPE_LIST)
    return;
  CefRefPtr<CefListValue> changes = value->GetList();
  for (size_t i = 0; i < changes->GetSize(); ++i) {
    CefRefPtr<CefDictionaryValue> change = DictionaryOf(changes->GetValue(i));
    if (!change || !change->HasKey("ax_tree_id") || !change->HasKey("new_location"))
      continue;
    const std::optional<int> id = IdAt(change, "id");
    CefRefPtr<CefDictionaryValue> location = change->GetDictionary("new_location");
    // A change for an unknown tree or node is dropped; unlike a tree update, it creates nothing.
    OsrAXNode* node = id ? GetNode(change->GetString("ax_tree_id"), *id) : nullptr;
    if (node && location)
      node->UpdateLocation(location);
  }
}

void OsrAccessibilityHelper::UpdateLayout(const CefString& tree_id,
                                          CefRefPtr<CefDictionaryValue> update) {
  // Clearing comes first because the same update may send the cleared ids again under "nodes";
  // done later, it would remove the new nodes. Root and focus are reset before the node is
  // destroyed, so neither still names it.
  if (const std::optional<int> cleared = IdAt(update, "node_id_to_clear")) {
    const auto tree = trees_.find(tree_id);
    if (tree != trees_.end() && tree->second.root_node_id == *cleared) {
      tree->second.root_node_id = -1;
      // Only the page's own tree is the root tree; an embedded tree's root leaves it alone.
      if (root_tree_id_ == tree_id)
        root_tree_id_ = CefString();
    }
    if (focused_tree_id_ == tree_id && focused_node_id_ == *cleared)
      UpdateFocusedNode(CefString(), -1);
    DestroyNode(GetNode(tree_id, *cleared));
  }
  if (update->HasKey("tree_data") && update->HasKey("has_tree_data") &&
      update->GetBool("has_tree_data")) {
    if (CefRefPtr<CefDictionaryValue> data = update->GetDictionary("tree_data")) {
      // Creates the tree on its first data. With a page tree A and an embedded tree B whose parent
      // is A, an update of B leaves root_tree_id_ at A.
      OsrAXTree& tree = trees_[tree_id];
      tree.UpdateTreeData(data);
      if (tree.parent_tree_id.empty())
        root_tree_id_ = tree_id;
      const std::optional<int> focus = IdAt(data, "focus_id");
      // The focus may lie in another tree than the one being updated, so the id counts only
      // together with its tree id.
      if (focus && data->HasKey("focused_tree_id"))
        UpdateFocusedNode(data->GetString("focused_tree_id"), *focus);
    }
  }
  if (CefRefPtr<CefListValue> nodes =
          update->HasKey("nodes") ? update->GetList("nodes") : nullptr) {
    for (size_t i = 0; i < nodes->GetSize(); ++i) {
      CefRefPtr<CefDictionaryValue> value = DictionaryOf(nodes->GetValue(i));
      const std::optional<int> id = value ? IdAt(value, "id") : std::nullopt;
      if (!id)
        continue;
      OsrAXTree& tree = trees_[tree_id];
      // A reference to the map's slot: a new id gets a null slot that CreateNode's result fills,
      // while a known node is changed in place and keeps its address. An id repeated in the list
      // therefore updates the node made earlier.
      OsrAXNode*& node = tree.nodes[*id];
      if (node)
        node->UpdateValue(value);
      else
        node = OsrAXNode::CreateNode(tree_id, *id, value, this);
    }
  }
  // Has to follow the node loop, since a root is accepted only when its node exists, and a new
  // root usually arrives in the same update. Otherwise the previous root stays.
  if (const std::optional<int> root = IdAt(update, "root_id")) {
    const auto tree = trees_.find(tree_id);
    if (tree != trees_.end() && tree->second.nodes.count(*root))
      tree->second.root_node_id = *root;
  }
}

void OsrAccessibilityHelper::UpdateFocusedNode(const CefString& tree_id, int node_id) {
  // Updates may repeat the current focus; this keeps them from sending the "focus" event again.
  if (tree_id == focused_tree_id_ && node_id == focused_node_id_)
    return;
  focused_tree_id_ = tree_id;
  focused_node_id_ = node_id;
  if (OsrAXNode* node = GetNode(tree_id, node_id))
    node->NotifyAccessibilityEvent("focus");
}

void OsrAccessibilityHelper::DestroyNode(OsrAXNode* node) {
  if (!node)
    return;
  // Without recursion and each node once: the engine's child lists may repeat a node or
  // come back to one.
  std::vector<OsrAXNode*> doomed;
  std::set<OsrAXNode*> seen{node};
  std::vector<OsrAXNode*> pending{node};
  // Suppose node 2 lists children 5, 5 and 7, and 7 lists 2 again. The second 5 and the returning
  // 2 are refused by `seen`, so `doomed` becomes 2, 7, 5 and the walk ends.
  while (!pending.empty()) {
    OsrAXNode* current = pending.back();
    pending.pop_back();
    doomed.push_back(current);
    for (int i = 0; i < current->GetChildCount(); ++i) {
      OsrAXNode* child = current->ChildAtIndex(i);
      if (!child)
        continue;
      // Also done for children in embedded trees: they outlive this node and must not keep a
      // parent pointer to it.
      child->SetParent(nullptr);
      // Children in an embedded tree stay.
      if (child->tree_id() == node->tree_id() && seen.insert(child).second)
        pending.push_back(child);
    }
  }
  // Starts only when the walk is over, since the walk still reads the nodes' child lists. Each
  // node leaves its map before Destroy, so GetNode can no longer return it, and it is not used
  // after that call.
  for (OsrAXNode* gone : doomed) {
    const auto tree = trees_.find(gone->tree_id());
    if (tree != trees_.end())
      tree->second.nodes.erase(gone->node_id());
    gone->Destroy();
  }
}

OsrAXNode* OsrAccessibilityHelper::GetNode(const CefString& tree_id, int node_id) const {
  const auto tree = trees_.find(tree_id);
  if (tree == trees_.end())
    return nullptr;
  const auto node = tree->second.nodes.find(node_id);
  return node != tree->second.nodes.end() ? node->second : nullptr;
}

OsrAXNode* OsrAccessibilityHelper::GetTreeRootNode(const CefString& tree_id) const {
  const OsrAXTree* tree = GetTree(tree_id);
  // A tree without a root has the id -1, for which GetNode normally finds no node, so the result
  // is null.
  return tree ? GetNode(tree_id, tree->root_node_id) : nullptr;
}

OsrAXNode* OsrAccessibilityHelper::GetRootNode() const {
  return GetTreeRootNode(root_tree_id_);
}

OsrAXNode* OsrAccessibilityHelper::GetFocusedNode() const {
  return GetNode(focused_tree_id_, focused_node_id_);
}

const OsrAXTree* OsrAccessibilityHelper::GetTree(const CefString& tree_id) const {
  const auto tree = trees_.find(tree_id);
  // The pointer leads into trees_; std::map keeps it valid while other trees are added.
  return tree != trees_.end() ? &tree->second : nullptr;
}

}  // namespace client
