/*
 * Turns the difference between two snapshots of an accessibility tree into the JSON that brings a
 * client from one to the other. AxTreeChange compares nodes by id and lists clears, then nodes,
 * then tree data; AxTreeRemoval and AppendAxLocationChanges cover a tree that goes and nodes that
 * only move. The functions keep no state, so the caller must pass as `before` exactly what the
 * client was last told.
 */
#include "libcef/accessibility/ax_tree_update.h"

#include <set>
#include <vector>

namespace cef_internal {

namespace {

Json::Value RectJson(const AxRect& rect) {
  Json::Value json(Json::objectValue);
  json["x"] = rect.x;
  json["y"] = rect.y;
  json["width"] = rect.width;
  json["height"] = rect.height;
  return json;
}

Json::Value NodeJson(const PageAxNode& node) {
  Json::Value json(Json::objectValue);
  json["id"] = node.id;
  json["role"] = node.role;
  Json::Value& children = json["child_ids"] = Json::Value(Json::arrayValue);
  for (const int child : node.child_ids)
    children.append(child);
  json["location"] = RectJson(node.location);
  json["offset_container_id"] = -1;
  Json::Value& attributes = json["attributes"] = Json::Value(Json::objectValue);
  attributes["name"] = node.name;
  attributes["value"] = node.value;
  attributes["description"] = node.description;
  if (!node.child_tree_id.empty())
    attributes["childTreeId"] = node.child_tree_id;
  return json;
}

// The ids of `before` that clearing `cleared` removes: they and their descendants there.
std::set<int> ClearedWith(const PageAxTree& before, const std::vector<int>& cleared) {
  std::set<int> removed;
  std::vector<int> pending = cleared;
  // Walks down from the cleared ids. With 1 -> {2, 3} and 2 -> {4}, clearing 2 gives {2, 4}. An id
  // that is unknown or already removed is skipped, which also ends the walk if child lists repeat
  // or loop.
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    const auto node = before.nodes.find(id);
    if (node == before.nodes.end() || !removed.insert(id).second)
      continue;
    pending.insert(pending.end(), node->second.child_ids.begin(), node->second.child_ids.end());
  }
  return removed;
}

Json::Value Change(const std::string& tree_id, Json::Value updates) {
  Json::Value change(Json::objectValue);
  change["ax_tree_id"] = tree_id;
  change["updates"] = std::move(updates);
  return change;
}

}  // namespace

Json::Value AxTreeChange(const std::string& tree_id, const std::string& parent_tree_id,
                         const PageAxTree* before, const PageAxTree& after,
                         const AxFocus& focus, bool focus_moved) {
  Json::Value updates(Json::arrayValue);
  // The nodes that went, but not those under another that went: its clear takes them along.
  std::vector<int> gone;
  if (before) {
    // With 1 -> 2 -> 3 before and only 1 after, both 2 and 3 went; 3 is a child of 2, so only 2
    // gets a clear.
    std::set<int> gone_under;
    for (const auto& [id, node] : before->nodes) {
      if (after.nodes.count(id))
        continue;
      for (const int child : node.child_ids)
        gone_under.insert(child);
    }
    for (const auto& [id, node] : before->nodes) {
      if (!after.nodes.count(id) && !gone_under.count(id))
        gone.push_back(id);
    }
  }
  for (const int id : gone) {
    Json::Value clear(Json::objectValue);
    clear["node_id_to_clear"] = id;
    updates.append(clear);
  }
  // This can include nodes that still exist. If 1 -> 2 -> 3 becomes 1 -> 3, clearing 2 also takes
  // 3 from the client, so 3 must be sent again even if unchanged.
  const std::set<int> cleared = before ? ClearedWith(*before, gone) : std::set<int>();
  Json::Value nodes(Json::arrayValue);
  for (const auto& [id, node] : after.nodes) {
    // Without `before`, `old` is only a placeholder; `known` is then false and keeps it from being
    // dereferenced.
    const auto old = before ? before->nodes.find(id) : after.nodes.end();
    const bool known = before && old != before->nodes.end() && !cleared.count(id);
    if (!known || !node.ReportsAs(old->second))
      nodes.append(NodeJson(node));
  }
  // The root is announced even when no node needs sending, as when a node the client already has
  // becomes the root.
  const bool new_root = !before || before->root_id != after.root_id || cleared.count(after.root_id);
  if (!nodes.empty() || new_root) {
    Json::Value content(Json::objectValue);
    content["nodes"] = std::move(nodes);
    content["root_id"] = after.root_id;
    updates.append(content);
  }
  if (!before || focus_moved || !gone.empty()) {
    Json::Value data(Json::objectValue);
    data["parent_tree_id"] = parent_tree_id;
    data["focused_tree_id"] = focus.tree_id;
    data["focus_id"] = focus.node_id;
    Json::Value tree_data(Json::objectValue);
    tree_data["has_tree_data"] = true;
    tree_data["tree_data"] = std::move(data);
    updates.append(tree_data);
  }
  // A null value, not an empty list, lets the caller skip the client call.
  if (updates.empty())
    return Json::Value();
  return Change(tree_id, std::move(updates));
}

Json::Value AxTreeRemoval(const std::string& tree_id, const PageAxTree& before) {
  Json::Value clear(Json::objectValue);
  // Clearing the root takes all its descendants along, so one update is enough.
  clear["node_id_to_clear"] = before.root_id;
  Json::Value updates(Json::arrayValue);
  updates.append(clear);
  return Change(tree_id, std::move(updates));
}

void AppendAxLocationChanges(const std::string& tree_id, const PageAxTree& before,
                             const PageAxTree& after, Json::Value& changes) {
  for (const auto& [id, node] : after.nodes) {
    const auto old = before.nodes.find(id);
    // Nodes missing from `before` are left out, since a location change can only refer to a node
    // the client already has.
    if (old == before.nodes.end() || old->second.location == node.location)
      continue;
    Json::Value new_location(Json::objectValue);
    new_location["bounds"] = RectJson(node.location);
    new_location["offset_container_id"] = -1;
    Json::Value change(Json::objectValue);
    change["ax_tree_id"] = tree_id;
    change["id"] = id;
    change["new_location"] = std::move(new_location);
    changes.append(std::move(change));
  }
}

}  // namespace cef_internal
