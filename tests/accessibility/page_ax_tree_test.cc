/*
 * Feeds hand-written protocol JSON and small tree descriptions to the accessibility conversion and
 * checks the trees and update messages that come out. One group of tests parses JSON into AXNode
 * objects, converts them with PageAxTreeFromProtocol and compares a compact text form of the
 * parent and child links. The other group builds PageAxTree values straight from that same text
 * form and compares the JSON that describes the difference between two trees. The tests share
 * constants and helpers but no mutable state, so they can run alone and in any order.
 */
#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libcef/accessibility/ax_tree_update.h"
#include "libcef/accessibility/page_ax_tree.h"

namespace cef_internal {
namespace {

namespace accessibility = cef_engine::protocol::accessibility;

// A text that does not parse is recorded as a non-fatal failure that quotes it, and the caller
// still gets whatever the reader left in `json`.
Json::Value Parse(const std::string& text) {
  Json::Value json;
  std::string errors;
  // newCharReader gives ownership to the caller, so the unique_ptr has to free the reader; the
  // builder itself may go away at once.
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &json, &errors)) << text;
  return json;
}

// The engine's nodes of `text`, a JSON array of AXNode objects.
std::vector<accessibility::AXNode> Nodes(const std::string& text) {
  std::vector<accessibility::AXNode> nodes;
  // The loop keeps the temporary array alive until it ends. An empty array gives an empty vector,
  // which the "no nodes" case relies on.
  for (const Json::Value& json : Parse(text)) {
    accessibility::AXNode node;
    FromJson(json, &node);
    nodes.push_back(node);
  }
  return nodes;
}

// "id:child,child" for each node, in id order.
std::vector<std::string> Shape(const PageAxTree& tree) {
  std::vector<std::string> shape;
  for (const auto& [id, node] : tree.nodes) {
    std::string line = std::to_string(id) + ":";
    // The comma goes before each child but the first, so children 12, 13 and 3 of node 2 give
    // "2:12,13,3", and a leaf ends in its bare colon, as "3:".
    for (size_t i = 0; i < node.child_ids.size(); ++i)
      line += (i ? "," : "") + std::to_string(node.child_ids[i]);
    shape.push_back(line);
  }
  return shape;
}

// Node 2 holds the ignored 9, which holds 12, 13 and 3; 12 holds the text 4, and 4 holds an inline
// text box with a negative id. Node 13 has an empty childIds list while 3 has none at all, so both
// forms of a leaf are covered. Nodes 2 and 3 both claim the focus.
constexpr char kPage[] = R"([
  {"nodeId": "2", "ignored": false, "role": {"type": "internalRole", "value": "RootWebArea"},
   "name": {"type": "computedString", "value": "Exam"}, "childIds": ["9"], "backendDOMNodeId": 2,
   "properties": [{"name": "focused", "value": {"type": "booleanOrUndefined", "value": true}}]},
  {"nodeId": "9", "ignored": true, "role": {"type": "role", "value": "none"}, "parentId": "2",
   "childIds": ["12", "13", "3"], "backendDOMNodeId": 9},
  {"nodeId": "12", "ignored": false, "role": {"type": "role", "value": "heading"}, "parentId": "9",
   "name": {"type": "computedString", "value": "Results"}, "childIds": ["4"], "backendDOMNodeId": 12},
  {"nodeId": "13", "ignored": false, "role": {"type": "role", "value": "button"}, "parentId": "9",
   "name": {"type": "computedString", "value": "Send"}, "childIds": [], "backendDOMNodeId": 13},
  {"nodeId": "3", "ignored": false, "role": {"type": "role", "value": "textbox"}, "parentId": "9",
   "name": {"type": "computedString", "value": "Your name"}, "value": {"type": "string", "value": "abc"},
   "description": {"type": "computedString", "value": "As on your card"}, "backendDOMNodeId": 3,
   "properties": [{"name": "focused", "value": {"type": "booleanOrUndefined", "value": true}}]},
  {"nodeId": "4", "ignored": false, "role": {"type": "internalRole", "value": "StaticText"},
   "parentId": "12", "name": {"type": "computedString", "value": "Results"},
   "childIds": ["-1000000005"], "backendDOMNodeId": 4},
  {"nodeId": "-1000000005", "ignored": false, "parentId": "4",
   "role": {"type": "internalRole", "value": "InlineTextBox"}, "childIds": []}
])";

TEST(PageAxTreeTest, IgnoredNodesAndInlineTextBoxesLeaveAndTheirChildrenTakeTheirPlace) {
  const PageAxTree tree = PageAxTreeFromProtocol(Nodes(kPage));
  EXPECT_EQ(tree.root_id, 2);
  // In the child list of 2 the ignored 9 is replaced by its own children in their order, and 4
  // becomes a leaf because its one child was an inline text box. The lines stand in ascending id
  // order, not page order.
  EXPECT_EQ(Shape(tree), (std::vector<std::string>{"2:12,13,3", "3:", "4:", "12:4", "13:"}));
  const PageAxNode& field = tree.nodes.at(3);
  // The protocol's "textbox" gets a different name here, while the internal roles checked below
  // differ from their source only in the case of the first letter.
  EXPECT_EQ(field.role, "textField");
  EXPECT_EQ(field.name, "Your name");
  EXPECT_EQ(field.value, "abc");
  EXPECT_EQ(field.description, "As on your card");
  EXPECT_EQ(field.backend_node_id, 3);
  EXPECT_EQ(tree.nodes.at(2).role, "rootWebArea");
  EXPECT_EQ(tree.nodes.at(4).role, "staticText");
  // The document and the field are both focused: the field has the focus.
  EXPECT_EQ(tree.FocusedNode(), 3);
}

// The expected shapes give a node at most one parent and never list the root as a child, so a walk
// down the result cannot loop. For example, 1 leads to 2 and 2 to 3, and 3 points back to both 2
// and 1: the result is "1:2", "2:3" and a childless 3.
TEST(PageAxTreeTest, MalformedTreesEndWithEachNodeOnceAndNoUnreadableId) {
  struct Case {
    const char* what;
    const char* nodes;
    std::vector<std::string> shape;
  };
  // An unreadable id is handled like an ignored node: "x7" goes and its child 4 takes its place,
  // so 1 lists 4 before 2. The empty id and "3 " with its trailing space are dropped too, and 99
  // is dropped because it names no node. "2" and "02" both read as the number 2, which may appear
  // only once. A root without a readable id leaves an empty tree.
  const Case cases[] = {
      {"a node listing itself as a child",
       R"([{"nodeId": "1", "childIds": ["1", "2"], "backendDOMNodeId": 1},
           {"nodeId": "2", "parentId": "1", "childIds": ["2"], "backendDOMNodeId": 2}])",
       {"1:2", "2:"}},
      {"a cycle between two nodes",
       R"([{"nodeId": "1", "childIds": ["2"], "backendDOMNodeId": 1},
           {"nodeId": "2", "parentId": "1", "childIds": ["3"], "backendDOMNodeId": 2},
           {"nodeId": "3", "parentId": "2", "childIds": ["2", "1"], "backendDOMNodeId": 3}])",
       {"1:2", "2:3", "3:"}},
      {"a cycle through an ignored node",
       R"([{"nodeId": "1", "childIds": ["5"], "backendDOMNodeId": 1},
           {"nodeId": "5", "parentId": "1", "ignored": true, "childIds": ["6", "5"]},
           {"nodeId": "6", "parentId": "5", "childIds": ["5", "1"], "backendDOMNodeId": 6}])",
       {"1:6", "6:"}},
      {"a node that is the child of two",
       R"([{"nodeId": "1", "childIds": ["2", "3"], "backendDOMNodeId": 1},
           {"nodeId": "2", "parentId": "1", "childIds": ["4"], "backendDOMNodeId": 2},
           {"nodeId": "3", "parentId": "1", "childIds": ["4"], "backendDOMNodeId": 3},
           {"nodeId": "4", "parentId": "2", "backendDOMNodeId": 4}])",
       {"1:2,3", "2:4", "3:", "4:"}},
      {"ids that are not numbers, children that do not exist",
       R"([{"nodeId": "1", "childIds": ["x7", "2", "", "99", "3 "], "backendDOMNodeId": 1},
           {"nodeId": "x7", "parentId": "1", "childIds": ["4"], "backendDOMNodeId": 7},
           {"nodeId": "2", "parentId": "1", "backendDOMNodeId": 2},
           {"nodeId": "", "parentId": "1", "backendDOMNodeId": 8},
           {"nodeId": "3 ", "parentId": "1", "backendDOMNodeId": 9},
           {"nodeId": "4", "parentId": "x7", "backendDOMNodeId": 4}])",
       {"1:4,2", "2:", "4:"}},
      {"two ids of one number", 
       R"([{"nodeId": "1", "childIds": ["2", "02"], "backendDOMNodeId": 1},
           {"nodeId": "2", "parentId": "1", "backendDOMNodeId": 2},
           {"nodeId": "02", "parentId": "1", "backendDOMNodeId": 3}])",
       {"1:2", "2:"}},
      {"a root whose id is not a number", R"([{"nodeId": "root", "backendDOMNodeId": 1}])", {}},
      {"no nodes", "[]", {}},
  };
  // The checks are non-fatal, so one failing case does not hide those after it, and the message
  // names the case.
  for (const Case& c : cases)
    EXPECT_EQ(Shape(PageAxTreeFromProtocol(Nodes(c.nodes))), c.shape) << c.what;
}

// The page is one chain of 200000 nodes. A conversion that called itself once per level would
// probably exhaust the stack and crash the test program, so this guards against making the
// conversion recursive.
TEST(PageAxTreeTest, APageNestedDeeperThanTheStackIsRead) {
  constexpr int kDepth = 200000;
  std::vector<accessibility::AXNode> nodes(kDepth);
  // Element i gets id i + 1, parent i and child i + 2: the first element is node 1 with child 2
  // and no parent, and the last is node 200000 with no child list.
  for (int i = 0; i < kDepth; ++i) {
    nodes[i].node_id = std::to_string(i + 1);
    nodes[i].backend_dom_node_id = i + 1;
    if (i > 0)
      nodes[i].parent_id = std::to_string(i);
    if (i + 1 < kDepth)
      nodes[i].child_ids = std::vector<std::string>{std::to_string(i + 2)};
  }
  const PageAxTree tree = PageAxTreeFromProtocol(nodes);
  ASSERT_EQ(tree.nodes.size(), static_cast<size_t>(kDepth));
  // Node 199999 is the deepest one that has a child, so this shows that the links hold down to the
  // end of the chain.
  EXPECT_EQ(tree.nodes.at(kDepth - 1).child_ids, std::vector<int>{kDepth});
}

// Some roles are replaced by another word, as "img" by "image". Others only change form: the first
// letter becomes lower case, and a hyphen goes while the letter after it is raised, as in
// "doc-abstract" to "docAbstract". An empty value and an absent role both give "unknown".
TEST(PageAxTreeTest, RolesGetTheEngineNames) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "internalRole", "value": "StaticText"})", "staticText"},
      {R"({"type": "internalRole", "value": "Iframe"})", "iframe"},
      {R"({"type": "role", "value": "textbox"})", "textField"},
      {R"({"type": "role", "value": "img"})", "image"},
      {R"({"type": "role", "value": "generic"})", "genericContainer"},
      {R"({"type": "role", "value": "doc-abstract"})", "docAbstract"},
      {R"({"type": "role", "value": "button"})", "button"},
      {R"({"type": "role", "value": ""})", "unknown"},
  };
  for (const auto& [json, name] : cases) {
    accessibility::AXValue role;
    FromJson(Parse(json), &role);
    EXPECT_EQ(AxRoleName(role), name) << json;
  }
  EXPECT_EQ(AxRoleName(std::nullopt), "unknown");
}

// A tree of `shape` ("id:child,child"), root first, each node named after its id.
PageAxTree Tree(const std::vector<std::string>& shape) {
  PageAxTree tree;
  for (const std::string& line : shape) {
    // The colon is required. Without it find() returns npos, npos + 1 wraps to 0, and the whole
    // line would be read as the child list as well as the id.
    const size_t colon = line.find(':');
    PageAxNode node;
    node.id = std::stoi(line.substr(0, colon));
    node.role = "group";
    node.name = "n" + std::to_string(node.id);
    std::string children = line.substr(colon + 1);
    // For "2,5" the first round finds the comma at 1, reads 2 and moves `start` to 2; the second
    // finds no comma, reads 5 up to the end and sets `start` to the size, which ends the loop. An
    // empty list skips the loop.
    for (size_t start = 0; start < children.size();) {
      const size_t comma = children.find(',', start);
      node.child_ids.push_back(std::stoi(children.substr(start, comma - start)));
      start = comma == std::string::npos ? children.size() : comma + 1;
    }
    // This relies on a new tree having a negative root_id: the first line sets it, and later lines
    // with non-negative ids then leave it alone.
    if (tree.root_id < 0)
      tree.root_id = node.id;
    tree.nodes[node.id] = node;
  }
  return tree;
}

// The ids keep the order they have in the update. In JsonCpp a const lookup of a missing member
// gives null, which iterates as empty, so an update without nodes gives an empty list.
std::vector<int> NodeIds(const Json::Value& update) {
  std::vector<int> ids;
  for (const Json::Value& node : update["nodes"])
    ids.push_back(node["id"].asInt());
  return ids;
}

TEST(AxTreeChangeTest, AFirstReportHasEveryNodeTheRootAndTheTreeData) {
  PageAxTree tree = Tree({"1:2", "2:"});
  tree.nodes[2].child_tree_id = "child-frame";
  tree.nodes[2].location = {10, 20, 30, 40};
  // A null earlier tree makes this a first report. The last argument is false, yet the tree data
  // still comes, in a second update after the one with the nodes.
  const Json::Value change = AxTreeChange("frame", "parent", nullptr, tree, {"frame", 2}, false);
  EXPECT_EQ(change["ax_tree_id"], "frame");
  const Json::Value& updates = change["updates"];
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(NodeIds(updates[0]), (std::vector<int>{1, 2}));
  EXPECT_EQ(updates[0]["root_id"], 1);
  const Json::Value& host = updates[0]["nodes"][1];
  EXPECT_EQ(host["attributes"]["childTreeId"], "child-frame");
  EXPECT_EQ(host["attributes"]["name"], "n2");
  EXPECT_EQ(host["location"], Parse(R"({"x": 10, "y": 20, "width": 30, "height": 40})"));
  // A node without a child tree has no such attribute at all, rather than an empty one.
  EXPECT_FALSE(updates[0]["nodes"][0]["attributes"].isMember("childTreeId"));
  EXPECT_EQ(updates[1], Parse(R"({"has_tree_data": true, "tree_data": {
      "parent_tree_id": "parent", "focused_tree_id": "frame", "focus_id": 2}})"));
}

TEST(AxTreeChangeTest, OnlyWhatChangedIsSentAndWhatAClearTakesAlongComesBack) {
  // The chain 2, 3, 4 lets a clear high up take unchanged nodes along, while 5 is a separate
  // branch that survives the clear of 2.
  const PageAxTree before = Tree({"1:2,5", "2:3", "3:4", "4:", "5:"});
  struct Case {
    const char* what;
    PageAxTree after;
    std::vector<int> cleared;
    std::vector<int> sent;
  };
  PageAxTree renamed = before;
  renamed.nodes[4].name = "renamed";
  PageAxTree moved = before;
  moved.nodes[4].location = {1, 2, 3, 4};
  // `cleared` and `sent` hold the ids gathered over all updates of one change. When 7 replaces 1
  // as the root, the clear of 1 takes the entire old tree, so 5 is sent again although its own
  // data did not change. When 2 goes, 1 and 5 are sent because their child lists differ.
  const Case cases[] = {
      {"nothing", before, {}, {}},
      {"a name", renamed, {}, {4}},
      {"a location", moved, {}, {4}},
      // 2 goes; its child 3 moves under 5, and the clear of 2 took 3 and 4 along.
      {"a node that went, its child moved", Tree({"1:5", "5:3", "3:4", "4:"}), {2}, {1, 3, 4, 5}},
      {"a new root", Tree({"7:5", "5:"}), {1}, {5, 7}},
  };
  for (const Case& c : cases) {
    // No focus is given and the last argument is false, so in this loop tree data can only come
    // from a clear.
    const Json::Value change = AxTreeChange("t", "", &before, c.after, {}, false);
    std::vector<int> cleared, sent;
    for (const Json::Value& update : change["updates"]) {
      if (update.isMember("node_id_to_clear"))
        cleared.push_back(update["node_id_to_clear"].asInt());
      for (const int id : NodeIds(update))
        sent.push_back(id);
    }
    EXPECT_EQ(cleared, c.cleared) << c.what;
    EXPECT_EQ(sent, c.sent) << c.what;
    // The focus comes again after a clear, which may have taken it.
    const Json::Value& last = change["updates"][change["updates"].size() - 1];
    // Without any change `change` is null. JsonCpp's const lookups in it give null again and
    // isMember says false, which agrees with an empty `cleared`.
    EXPECT_EQ(last.isMember("tree_data"), !c.cleared.empty()) << c.what;
    EXPECT_EQ(change.isNull(), c.sent.empty()) << c.what;
  }
}

TEST(AxTreeChangeTest, AFocusMoveAloneSendsTheTreeData) {
  const PageAxTree tree = Tree({"1:2", "2:"});
  // The same tree stands on both sides, so no node differs and the true flag alone causes the
  // update. The focus may lie in another tree: node 8 of "other" does not exist in this one.
  const Json::Value change = AxTreeChange("t", "", &tree, tree, {"other", 8}, true);
  ASSERT_EQ(change["updates"].size(), 1u);
  EXPECT_EQ(change["updates"][0]["tree_data"]["focused_tree_id"], "other");
  EXPECT_EQ(change["updates"][0]["tree_data"]["focus_id"], 8);
}

TEST(AxTreeChangeTest, LocationChangesNameTheNodesThatMovedAndARemovalClearsTheRoot) {
  const PageAxTree before = Tree({"1:2,3", "2:", "3:"});
  PageAxTree after = before;
  after.nodes[3].location = {5, 6, 7, 8};
  Json::Value changes(Json::arrayValue);
  // Only 3 has different bounds, so 1 and 2 get no entry. The entry carries the new bounds, not
  // the distance moved.
  AppendAxLocationChanges("t", before, after, changes);
  EXPECT_EQ(changes, Parse(R"([{"ax_tree_id": "t", "id": 3, "new_location": {
      "bounds": {"x": 5, "y": 6, "width": 7, "height": 8}, "offset_container_id": -1}}])"));
  // Clearing a node takes its descendants along, so naming the root is enough to remove the whole
  // tree.
  EXPECT_EQ(AxTreeRemoval("t", before),
            Parse(R"({"ax_tree_id": "t", "updates": [{"node_id_to_clear": 1}]})"));
}

}  // namespace
}  // namespace cef_internal
