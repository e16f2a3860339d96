/*
 * Turns the engine's flat list of accessibility nodes into a PageAxTree and answers questions
 * about a finished tree. PageAxTreeFromProtocol indexes the list by node id, walks it from the
 * root and passes each node it keeps to Translate, which takes the role from AxRoleName and the
 * texts from TextOf. Boxes, locations and child_tree_id keep their defaults here, so HostOf can
 * find a host only once a caller has filled in child_tree_id. The functions share no state besides
 * the constant role table.
 */
#include "libcef/accessibility/page_ax_tree.h"

#include <cctype>
#include <charconv>
#include <set>
#include <unordered_map>

namespace cef_internal {

namespace {

namespace accessibility = cef_engine::protocol::accessibility;

// ARIA roles whose engine names are not the ARIA names in camel case.
const std::unordered_map<std::string, std::string>& AriaRoleNames() {
  // Built on first use and never deleted, so that lookups still work while static objects are
  // being destroyed at exit.
  static const auto* names = new std::unordered_map<std::string, std::string>{
      {"alertdialog", "alertDialog"},     {"checkbox", "checkBox"},
      {"columnheader", "columnHeader"},   {"combobox", "comboBox"},
      {"contentinfo", "contentInfo"},     {"deletion", "contentDeletion"},
      {"generic", "genericContainer"},    {"gridcell", "gridCell"},
      {"img", "image"},                   {"insertion", "contentInsertion"},
      {"listbox", "listBox"},             {"listitem", "listItem"},
      {"menubar", "menuBar"},             {"menuitem", "menuItem"},
      {"menuitemcheckbox", "menuItemCheckBox"}, {"menuitemradio", "menuItemRadio"},
      {"option", "listBoxOption"},        {"presentation", "none"},
      {"progressbar", "progressIndicator"}, {"radio", "radioButton"},
      {"radiogroup", "radioGroup"},       {"rowgroup", "rowGroup"},
      {"rowheader", "rowHeader"},         {"scrollbar", "scrollBar"},
      {"searchbox", "searchBox"},         {"separator", "splitter"},
      {"spinbutton", "spinButton"},       {"tablist", "tabList"},
      {"tabpanel", "tabPanel"},           {"textbox", "textField"},
      {"treegrid", "treeGrid"},           {"treeitem", "treeItem"},
  };
  return *names;
}

// "doc-abstract" -> "docAbstract".
std::string CamelCase(const std::string& name) {
  std::string camel;
  bool upper = false;
  for (const char c : name) {
    if (c == '-') {
      upper = true;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which UTF-8 bytes can be.
    camel += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return camel;
}

// Scalars come back as text, so a number 5 gives "5". Objects and arrays are turned away first
// because asString cannot convert them.
std::string TextOf(const std::optional<accessibility::AXValue>& value) {
  if (!value || !value->value || value->value->isObject() || value->value->isArray())
    return "";
  return value->value->asString();
}

bool IsFocused(const accessibility::AXNode& node) {
  if (!node.properties)
    return false;
  for (const accessibility::AXProperty& property : *node.properties) {
    // The first focused property that carries a value decides; a value that is not a boolean
    // counts as no focus.
    if (property.name == accessibility::AXPropertyName::kFocused && property.value.value)
      return property.value.value->isBool() && property.value.value->asBool();
  }
  return false;
}

// The whole string has to be a number that fits an int: "12" gives 12, while "", "12a" and
// "99999999999" give nullopt.
std::optional<int> ParseNodeId(const std::string& id) {
  int number = 0;
  const char* end = id.data() + id.size();
  const auto [stop, error] = std::from_chars(id.data(), end, number);
  if (id.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  return number;
}

PageAxNode Translate(const accessibility::AXNode& node, int id) {
  PageAxNode translated;
  translated.id = id;
  translated.role = AxRoleName(node.role);
  translated.name = TextOf(node.name);
  translated.value = TextOf(node.value);
  translated.description = TextOf(node.description);
  translated.focused = IsFocused(node);
  translated.backend_node_id = node.backend_dom_node_id;
  return translated;
}

}  // namespace

// Focus, box and backend node id are not compared, so a node that only gained the focus still
// counts as unchanged here.
bool PageAxNode::ReportsAs(const PageAxNode& other) const {
  return role == other.role && name == other.name && value == other.value &&
         description == other.description && child_ids == other.child_ids &&
         child_tree_id == other.child_tree_id && location == other.location;
}

int PageAxTree::FocusedNode() const {
  int focused = -1;
  for (const auto& [id, node] : nodes) {
    if (!node.focused)
      continue;
    // The root's focus is only a fallback: with root 1 and node 7 both focused, the answer is 7.
    // Among several focused nodes below the root, the lowest id wins, as the map is ordered by id.
    if (id != root_id)
      return id;
    focused = id;
  }
  return focused;
}

PageAxNode* PageAxTree::HostOf(const std::string& child_tree_id) {
  for (auto& [id, node] : nodes) {
    if (node.child_tree_id == child_tree_id)
      return &node;
  }
  return nullptr;
}

PageAxTree PageAxTreeFromProtocol(const std::vector<accessibility::AXNode>& nodes) {
  PageAxTree tree;
  std::unordered_map<std::string, const accessibility::AXNode*> by_id;
  const accessibility::AXNode* root = nullptr;
  for (const accessibility::AXNode& node : nodes) {
    // The index points into `nodes`, which has to stay unchanged during the walk. If an id occurs
    // twice, emplace keeps the first node.
    by_id.emplace(node.node_id, &node);
    if (!root && !node.parent_id)
      root = &node;
  }
  // When every node names a parent, the first in the list serves as the root.
  if (!root && !nodes.empty())
    root = &nodes.front();
  const std::optional<int> root_id = root ? ParseNodeId(root->node_id) : std::nullopt;
  // Without a usable root the tree is returned empty, with root_id still -1.
  if (!root_id)
    return tree;

  // Depth first without recursion, so that a deep page cannot exhaust the stack: each entry is a
  // protocol node whose children are still to be visited, and the list they go into.
  struct Pending {
    const accessibility::AXNode* node;
    size_t next_child;
    // Points at top_level or at the child_ids of a node in tree.nodes. The pointer survives later
    // insertions because std::map does not move its elements.
    std::vector<int>* into;
  };
  std::vector<Pending> pending;
  std::set<std::string> visited;
  std::vector<int> top_level;
  const auto visit = [&](const std::string& node_id, std::vector<int>* into) {
    const auto found = by_id.find(node_id);
    // An id is marked visited before it is known whether the node is kept, so a cycle through
    // skipped nodes ends too.
    if (found == by_id.end() || !visited.insert(node_id).second)
      return;
    const accessibility::AXNode& node = *found->second;
    const std::optional<int> id = ParseNodeId(node_id);
    // The count check catches different strings that parse to the same number, such as "7" and
    // "07". The root is kept even when it is ignored or has no DOM node.
    const bool kept = id && !tree.nodes.count(*id) &&
                      (&node == root || (!node.ignored && node.backend_dom_node_id));
    if (!kept) {
      // A skipped node passes on its parent's list: if 1 has the ignored child 2 and 2 has the
      // child 3, then 3 lands in the child_ids of 1.
      pending.push_back({&node, 0, into});
      return;
    }
    into->push_back(*id);
    PageAxNode& added = tree.nodes[*id] = Translate(node, *id);
    pending.push_back({&node, 0, &added.child_ids});
  };
  visit(root->node_id, &top_level);
  while (!pending.empty()) {
    Pending& top = pending.back();
    if (!top.node->child_ids || top.next_child >= top.node->child_ids->size()) {
      pending.pop_back();
      continue;
    }
    const std::string& child = (*top.node->child_ids)[top.next_child++];
    // Copied out before the call because visit pushes onto `pending`, which may reallocate and
    // leave `top` dangling. `child` is unaffected, as it lies in the protocol node.
    std::vector<int>* into = top.into;
    visit(child, into);
  }
  tree.root_id = *root_id;
  return tree;
}

std::string AxRoleName(const std::optional<accessibility::AXValue>& role) {
  const std::string name = TextOf(role);
  if (name.empty())
    return "unknown";
  // A non-empty name implies that `role` holds a value and that lower[0] exists.
  if (role->type == accessibility::AXValueType::kInternalRole) {
    std::string lower = name;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    return lower;
  }
  const auto& aria = AriaRoleNames();
  // The table goes first because CamelCase only acts on hyphens: it would leave "checkbox" as it
  // is instead of giving "checkBox". A name such as "button" passes through both unchanged.
  const auto found = aria.find(name);
  return found != aria.end() ? found->second : CamelCase(name);
}

}  // namespace cef_internal
