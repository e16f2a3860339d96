// The model of a windowless page's accessibility trees and its platform elements, fed with the
// values the engine sends, read through Qt's accessibility interfaces as a client would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/osr_accessibility_helper.h"
#include "browser/osr_accessibility_node.h"
#include "browser/osr_ax_node_object.h"
#include "include/cef_parser.h"
#include "platform/accessibility.h"
#include "platform/qt/accessibility.h"
#include "platform/view.h"
#include "platform/window.h"
#include "tests/windows/browser_doubles.h"

namespace {

using client::OsrAccessibilityHelper;
using client::OsrAXNode;
using testing::_;
using testing::AllOf;
using testing::Field;
using testing::Return;

// The value of JSON `text`.
CefRefPtr<CefValue> Value(const std::string& text) {
  // Text that does not parse fails the test but still yields an empty value, so callers never have
  // to handle null.
  CefString error;
  CefRefPtr<CefValue> value = CefParseJSONAndReturnError(text, JSON_PARSER_RFC, error);
  EXPECT_TRUE(value) << text << ": " << error;
  return value ? value : CefValue::Create();
}

// A tree update of tree "t" with one update of `update` (JSON).
CefRefPtr<CefValue> Update(const std::string& update, const std::string& tree = "t") {
  return Value(R"({"ax_tree_id": ")" + tree + R"(", "updates": [)" + update + "]}");
}

// The accessibility notifications posted, with the objects they name.
std::vector<std::pair<platform::AccessibilityObject*, std::string>>& Heard() {
  // One list for the whole process, since the observer is a plain function without state. It is
  // never freed, and the fixture empties it for each test.
  static auto* heard = new std::vector<std::pair<platform::AccessibilityObject*, std::string>>();
  return *heard;
}

// Only the pointer is kept, and the object may be destroyed later, so recorded objects may be
// compared but not dereferenced.
void Record(platform::AccessibilityObject* object, const std::string& notification) {
  Heard().emplace_back(object, notification);
}

// Counts by name alone, whichever object the notification was posted for.
int CountHeard(const std::string& notification) {
  int count = 0;
  for (const auto& [object, heard] : Heard())
    count += heard == notification;
  return count;
}

// A view that answers for itself, as the windowless browser's view does once it has trees.
class AnsweringView : public platform::View {
 public:
  using platform::View::View;
  bool AccessibilityIsIgnored() override { return false; }
};

// The browser double's windowless window handle is a view in a window.
class OsrAccessibilityTest : public testing::Test {
 protected:
  OsrAccessibilityTest() {
    window_ = platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskBorderless);
    view_ = std::make_shared<AnsweringView>(platform::Rect{0, 0, 400, 300});
    window_->ContentView()->AddSubview(view_);
    // The handle is a raw pointer, so view_ has to stay alive as long as a helper may ask the host
    // for it.
    ON_CALL(*browser_.host, GetWindowHandle()).WillByDefault(Return(view_.get()));
    previous_observer_ = platform::qt::SetAccessibilityObserver(Record);
    Heard().clear();
  }
  ~OsrAccessibilityTest() override {
    // The helper goes first because its end still posts notifications about destroyed elements;
    // the observer, the window and the browser double must be there until then.
    helper_.reset();
    platform::qt::SetAccessibilityObserver(previous_observer_);
    window_->Close();
  }

  // The new helper is built before the old one is destroyed, and references from an earlier call
  // then dangle. Tests that call this again must fetch the helper and its nodes anew.
  OsrAccessibilityHelper& Helper(const std::string& first_update) {
    helper_ = std::make_unique<OsrAccessibilityHelper>(Value(first_update), browser_.browser);
    return *helper_;
  }

  BrowserDouble browser_{3};
  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::View> view_;
  std::unique_ptr<OsrAccessibilityHelper> helper_;
  platform::qt::AccessibilityObserver previous_observer_ = nullptr;
};

// The main tree: a root without a location, a button, a text field whose x is a fraction, and a
// frame that embeds the tree "inner" by its id. No node has the focus.
constexpr char kPage[] = R"({"ax_tree_id": "page", "updates": [
  {"has_tree_data": true, "tree_data": {"focus_id": -1, "focused_tree_id": ""},
   "nodes": [
     {"id": 1, "role": "rootWebArea", "child_ids": [2, 3, 4],
      "attributes": {"name": "Exam", "description": "The exam page"}},
     {"id": 2, "role": "button", "child_ids": [],
      "location": {"x": 10, "y": 10, "width": 20, "height": 11},
      "attributes": {"name": "Send"}},
     {"id": 3, "role": "textField", "location": {"x": 10.7, "y": 40, "width": 100, "height": 20},
      "attributes": {"name": "Your name", "value": "abc"}},
     {"id": 4, "role": "iframe", "location": {"x": 100, "y": 200, "width": 200, "height": 80},
      "attributes": {"childTreeId": "inner"}}],
   "root_id": 1}]})";

// Reuses the ids 1 and 2 of the page, so a node is identified only by its tree's id together with
// its own.
constexpr char kInner[] = R"({"ax_tree_id": "inner", "updates": [
  {"has_tree_data": true, "tree_data": {"parent_tree_id": "page"},
   "nodes": [{"id": 1, "role": "rootWebArea", "child_ids": [2]},
             {"id": 2, "role": "button", "location": {"x": 10, "y": 20, "width": 30, "height": 40},
              "attributes": {"name": "Inner", "scrollX": 0, "scrollY": 5}}],
   "root_id": 1}]})";

TEST_F(OsrAccessibilityTest, TreesEmbedTheirFramesAndPlaceTheirNodesInTheView) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  helper.UpdateAccessibilityTree(Value(kInner));
  OsrAXNode* root = helper.GetRootNode();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->node_id(), 1);
  EXPECT_EQ(root->tree_id(), "page");
  OsrAXNode* host = helper.GetNode("page", 4);
  // The embedded tree's root is one child more of its host.
  ASSERT_EQ(host->GetChildCount(), 1);
  EXPECT_EQ(host->ChildAtIndex(0), helper.GetTreeRootNode("inner"));
  EXPECT_EQ(host->ChildAtIndex(1), nullptr);
  // The 10.7 sent by the engine is cut to 10, not rounded to 11.
  EXPECT_EQ(helper.GetNode("page", 3)->location().x, 10);

  // The inner button, its parent links set as the platform walks down: (10, 20 - 5) in its
  // tree, which starts where its host is.
  OsrAXNode* inner_root = host->ChildAtIndex(0);
  inner_root->SetParent(host);
  OsrAXNode* inner = inner_root->ChildAtIndex(0);
  inner->SetParent(inner_root);
  // The host's origin (100, 200) is added to (10, 15), which gives (110, 215); the size stays as
  // sent.
  const client::OsrAXRect rect = inner->AxLocation();
  EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.width, rect.height}),
            std::vector<int>({110, 215, 30, 40}));

  // Only the first entry takes effect, and its id may be a string. The entry for the unknown node
  // 77, the one without an id and the bare number are skipped.
  helper.UpdateAccessibilityLocation(Value(R"([
      {"ax_tree_id": "page", "id": "4",
       "new_location": {"bounds": {"x": 0, "y": 100, "width": 200, "height": 80}}},
      {"ax_tree_id": "page", "id": 77,
       "new_location": {"bounds": {"x": 1, "y": 1, "width": 1, "height": 1}}},
      {"ax_tree_id": "page", "new_location": {}}, 5])"));
  // The host moved from y 200 to 100, so the button is now at 100 + 15 = 115. Its own location was
  // not sent again, which shows that the place in the view is worked out on each call.
  EXPECT_EQ(inner->AxLocation().y, 115);
}

TEST_F(OsrAccessibilityTest, UpdatesKeepWhatTheyDoNotNameAndIdsMustBeNumbers) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  // No attributes: the name stays. Empty attributes: the name stays, the child tree goes.
  helper.UpdateAccessibilityTree(Update(R"({"nodes": [{"id": "2", "role": "link"}]})", "page"));
  EXPECT_EQ(helper.GetNode("page", 2)->name(), "Send");
  EXPECT_EQ(helper.GetNode("page", 2)->role(), "link");
  helper.UpdateAccessibilityTree(Update(R"({"nodes": [{"id": 4, "attributes": {}}]})", "page"));
  EXPECT_EQ(helper.GetNode("page", 4)->child_tree_id(), "");
  // Once a client knows a node, it hears of its name and value changes.
  helper.UpdateAccessibilityTree(
      Update(R"({"nodes": [{"id": 3, "attributes": {"value": "abcd"}}]})", "page"));
  // The value did change, but node 3 has no native element yet, so there is nobody to tell.
  EXPECT_EQ(CountHeard(platform::kAccessibilityValueChangedNotification), 0);
  helper.GetNode("page", 3)->GetNativeAccessibleObject(nullptr);
  // Three updates of one node give two notifications: one for the value, one for the name, and
  // none for the empty attributes.
  helper.UpdateAccessibilityTree(Update(R"({"nodes": [{"id": 3, "attributes": {"value": "abcde"}},
      {"id": 3, "attributes": {"name": "Name"}}, {"id": 3, "attributes": {}}]})",
                                        "page"));
  EXPECT_EQ(CountHeard(platform::kAccessibilityValueChangedNotification), 1);
  EXPECT_EQ(CountHeard(platform::kAccessibilityTitleChangedNotification), 1);

  // "42" and 42 are one node; ids of letters, with signs or spaces name none.
  helper.UpdateAccessibilityTree(Update(R"({"nodes": [
      {"id": "42", "role": "a"}, {"id": 42, "role": "b"}, {"id": "x1"}, {"id": " 7"},
      {"id": "8x"}, {"id": ""}, {"role": "no id"}, 17,
      {"id": 9, "child_ids": [1, "zz", "2"]}], "root_id": "nine"})"));
  const client::OsrAXTree* tree = helper.GetTree("t");
  ASSERT_TRUE(tree);
  std::vector<int> ids;
  for (const auto& [id, node] : tree->nodes)
    ids.push_back(id);
  // Being listed as a child creates no node: 1 and 2 are named by node 9 but absent here. The two
  // spellings of 42 share one entry, and the later role wins.
  EXPECT_EQ(ids, std::vector<int>({9, 42}));
  EXPECT_EQ(helper.GetNode("t", 42)->role(), "b");
  // The id that is no number is dropped from the list, and the string "2" becomes 2.
  EXPECT_EQ(helper.GetNode("t", 9)->child_ids(), std::vector<int>({1, 2}));
  // "nine" is no id, so the tree still has no root, which is stored as -1.
  EXPECT_EQ(tree->root_node_id, -1);
  // A root that is not in the tree (yet) changes nothing.
  helper.UpdateAccessibilityTree(Update(R"({"root_id": 5})"));
  EXPECT_EQ(helper.GetTree("t")->root_node_id, -1);

  // Values of the wrong shape are passed over.
  for (const char* text :
       {R"([])", R"({"ax_tree_id": "page"})", R"({"updates": []})", R"([3, "x"])",
        R"({"ax_tree_id": "page", "updates": [1, "x", {"nodes": 5}]})"}) {
    // Each text goes to both entry points, because their expected shapes differ: a tree update is
    // a dictionary and a location update a list of entries. The page's root must come through
    // unchanged.
    helper.UpdateAccessibilityTree(Value(text));
    helper.UpdateAccessibilityLocation(Value(text));
  }
  EXPECT_EQ(helper.GetRootNode(), helper.GetNode("page", 1));
}

TEST_F(OsrAccessibilityTest, OnlyAFocusMoveToAnotherNodeIsAnnounced) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  // Sends tree data without nodes, so nothing but the focus can change.
  const auto focus = [&](int id) {
    helper.UpdateAccessibilityTree(
        Update(R"({"has_tree_data": true, "tree_data": {"focused_tree_id": "page", "focus_id": )" +
                   std::to_string(id) + "}}",
               "page"));
  };
  focus(3);
  EXPECT_EQ(CountHeard(platform::kAccessibilityFocusedUIElementChangedNotification), 1);
  EXPECT_EQ(helper.GetFocusedNode(), helper.GetNode("page", 3));
  // Naming the node that already has the focus again adds no second notification.
  focus(3);
  EXPECT_EQ(CountHeard(platform::kAccessibilityFocusedUIElementChangedNotification), 1);
  // Clearing the focused node takes the focus away without a word.
  helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 3})", "page"));
  EXPECT_EQ(helper.GetFocusedNode(), nullptr);
  EXPECT_EQ(CountHeard(platform::kAccessibilityFocusedUIElementChangedNotification), 1);
  // A focus set after the clearing counts as a move again, which takes the count from 1 to 2.
  focus(2);
  EXPECT_EQ(CountHeard(platform::kAccessibilityFocusedUIElementChangedNotification), 2);
}

TEST_F(OsrAccessibilityTest, ClearingAnEmbeddedTreesRootLeavesThePageItsRoot) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  helper.UpdateAccessibilityTree(Value(kInner));
  // Clearing a node removes its descendants as well, so the inner button goes with its root,
  // although the id 1 also exists in the page and must survive there.
  helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 1})", "inner"));
  EXPECT_EQ(helper.GetTreeRootNode("inner"), nullptr);
  EXPECT_EQ(helper.GetNode("inner", 2), nullptr);
  EXPECT_EQ(helper.GetRootNode(), helper.GetNode("page", 1));
  // Clearing the page's host leaves an embedded tree's nodes where they are.
  helper.UpdateAccessibilityTree(Value(kInner));
  helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 4})", "page"));
  EXPECT_NE(helper.GetTreeRootNode("inner"), nullptr);
  // Clearing the page's own root empties the page, so the helper has no root node left.
  helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 1})", "page"));
  EXPECT_EQ(helper.GetRootNode(), nullptr);
  EXPECT_EQ(helper.GetNode("page", 2), nullptr);
}

TEST_F(OsrAccessibilityTest, MalformedTreesEndWithoutHangingOrCrashing) {
  struct Case {
    const char* what;
    const char* nodes;
    const char* inner;  // the tree "inner", when the case has one
  };
  // Each case holds a loop or a useless id that a plain recursive walk would follow without end or
  // trip over: in the children, in the offset containers, or across embedded trees.
  const Case cases[] = {
      {"a node listing itself as a child", R"([{"id": 1, "child_ids": [1, 1]}])", nullptr},
      {"a cycle between two nodes",
       R"([{"id": 1, "child_ids": [2]}, {"id": 2, "child_ids": [1], "offset_container_id": 1},
           {"id": 3, "offset_container_id": 3}])",
       nullptr},
      {"offset containers in a cycle",
       R"([{"id": 1, "child_ids": [2], "offset_container_id": 2},
           {"id": 2, "offset_container_id": 1}])",
       nullptr},
      {"a tree embedding itself",
       R"([{"id": 1, "child_ids": [2]}, {"id": 2, "attributes": {"childTreeId": "t"}}])", nullptr},
      {"two trees embedding each other", R"([{"id": 1, "attributes": {"childTreeId": "inner"}}])",
       R"([{"id": 1, "attributes": {"childTreeId": "t"}}])"},
      {"ids that are not numbers",
       R"([{"id": 1, "child_ids": ["a", "-", "2x"]}, {"id": "a", "child_ids": [1]}])", nullptr},
  };
  // Every case starts with a new helper, so no nodes are carried over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OsrAccessibilityHelper& helper = Helper(
        std::string(R"({"ax_tree_id": "t", "updates": [{"has_tree_data": true, "tree_data": {},
            "nodes": )") +
        c.nodes + R"(, "root_id": 1}]})");
    // The embedded tree arrives after the outer one and names "t" as its parent, which closes the
    // loop between the two trees.
    if (c.inner) {
      helper.UpdateAccessibilityTree(
          Value(std::string(
                    R"({"ax_tree_id": "inner", "updates": [{"has_tree_data": true,
              "tree_data": {"parent_tree_id": "t"}, "nodes": )") +
                c.inner + R"(, "root_id": 1}]})"));
    }
    OsrAXNode* root = helper.GetRootNode();
    ASSERT_TRUE(root);
    // The platform walks down the elements as far as they go, then asks where each one is.
    std::vector<platform::AccessibilityObject*> pending{
        root->GetNativeAccessibleObject(nullptr).get()};
    // The list grows while it is walked, hence the index in place of iterators, which push_back
    // could invalidate. The bound of 100 turns an endless walk into a failed expectation below
    // instead of a hang.
    for (size_t i = 0; i < pending.size() && i < 100; ++i) {
      auto* element = static_cast<OsrAXNodeObject*>(pending[i]);
      // The result does not matter here; the call only has to return, also when the offset
      // containers form a cycle.
      element->Position();
      for (platform::AccessibilityObject* kid : element->GetKids())
        pending.push_back(kid);
    }
    EXPECT_LT(pending.size(), 100u);
    // Clearing must end on the same loops as walking. In the cases without a second tree, the next
    // call names a node that does not exist.
    helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 1})"));
    helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 1})", "inner"));
    EXPECT_EQ(helper.GetNode("t", 1), nullptr);
  }
}

TEST_F(OsrAccessibilityTest, RolesComeFromTheTableOrAsTheyAre) {
  // The lookup is case-sensitive and has no error value: "button" maps to the platform's role,
  // while "Button", "heading" and the empty name come back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"treeItem", platform::kAccessibilityRowRole},
      {"button", platform::kAccessibilityButtonRole},
      {"iframe", platform::kAccessibilityGroupRole},
      {"textField", platform::kAccessibilityTextFieldRole},
      {"window", platform::kAccessibilityWindowRole},
      {"heading", "heading"},
      {"Button", "Button"},
      {"", ""},
  };
  for (const auto& [name, role] : cases)
    EXPECT_EQ(OsrAXNodeObject::RoleForName(name), role) << name;
}

TEST_F(OsrAccessibilityTest, ElementsAnswerForTheirNodesAndClickAtTheirCentres) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  // A second tree beside the page, whose root lists children 5 and 6 while only 6 exists.
  helper.UpdateAccessibilityTree(Update(R"({"nodes": [{"id": 1, "child_ids": [5, 6]}, {"id": 6}],
                                            "root_id": 1})"));
  OsrAXNode* root = helper.GetRootNode();
  auto* root_element = root->GetNativeAccessibleObject(nullptr).get();
  ASSERT_EQ(root_element->GetKids().size(), 3u);
  // A child's element has its parent's element as its parent, not the view.
  auto* button = static_cast<OsrAXNodeObject*>(root_element->GetKids()[0]);
  // The element's parent comes from the walk down: asking the root for its kids is what created
  // this element under it. The root itself, having no parent node, answers with the view.
  EXPECT_EQ(std::get<platform::AccessibilityObject*>(
                button->AccessibilityAttributeValue(platform::kAccessibilityParentAttribute)),
            root_element);
  EXPECT_EQ(std::get<platform::AccessibilityObject*>(
                root_element->AccessibilityAttributeValue(platform::kAccessibilityParentAttribute)),
            view_.get());
  EXPECT_EQ(std::get<std::string>(
                button->AccessibilityAttributeValue(platform::kAccessibilityRoleAttribute)),
            platform::kAccessibilityButtonRole);
  EXPECT_EQ(std::get<std::string>(
                button->AccessibilityAttributeValue(platform::kAccessibilityTitleAttribute)),
            "Send");
  // A child id without a node is left out; a node without children has none.
  OsrAXNode* other = helper.GetNode("t", 1);
  auto* other_element = other->GetNativeAccessibleObject(nullptr).get();
  EXPECT_EQ(other_element->GetKids().size(), 1u);
  EXPECT_TRUE(button->GetKids().empty());

  // The button covers (10, 10) with size 20 x 11, so its centre is 10 + 20 / 2 = 20 and, in whole
  // numbers, 10 + 11 / 2 = 15. The two expectations are the press and the release of one right
  // click.
  EXPECT_CALL(*browser_.host,
              SendMouseClickEvent(AllOf(Field(&CefMouseEvent::x, 20), Field(&CefMouseEvent::y, 15)),
                                  MBT_RIGHT, false, 1));
  EXPECT_CALL(*browser_.host,
              SendMouseClickEvent(AllOf(Field(&CefMouseEvent::x, 20), Field(&CefMouseEvent::y, 15)),
                                  MBT_RIGHT, true, 1));
  button->AccessibilityPerformAction(platform::kAccessibilityShowMenuAction);

  // Once its node is gone, the element answers nothing and its clients hear of it.
  std::shared_ptr<OsrAXNodeObject> kept = helper.GetNode("page", 2)->native_element();
  helper.UpdateAccessibilityTree(Update(R"({"node_id_to_clear": 2})", "page"));
  EXPECT_EQ(CountHeard(platform::kAccessibilityUIElementDestroyedNotification), 1);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      kept->AccessibilityAttributeValue(platform::kAccessibilityRoleAttribute)));
  // The helper's end destroys the other elements' nodes, and their clients hear of it.
  helper_.reset();
  // Six elements were made in all: nodes 1 to 4 of the page and nodes 1 and 6 of "t". One was
  // reported above, and the helper's end adds the other five.
  EXPECT_EQ(CountHeard(platform::kAccessibilityUIElementDestroyedNotification), 6);
}

TEST_F(OsrAccessibilityTest, QtClientsFindTheElementsAndPressThem) {
  OsrAccessibilityHelper& helper = Helper(kPage);
  OsrAXNode* root = helper.GetRootNode();
  // Creating the root's element is what gives Qt an object to wrap; the children's interfaces are
  // then reached through it.
  platform::AccessibilityObject* root_element = root->GetNativeAccessibleObject(nullptr).get();
  // The platform's interfaces of the elements, as a client walks them from the view's.
  QAccessibleInterface* view = platform::qt::AccessibleInterfaceFor(view_.get());
  ASSERT_TRUE(view);
  QAccessibleInterface* page = platform::qt::AccessibleInterfaceFor(root_element);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->text(QAccessible::Name), "Exam");
  EXPECT_EQ(page->text(QAccessible::Description), "The exam page");
  ASSERT_EQ(page->childCount(), 3);
  QAccessibleInterface* button = page->child(0);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Send");
  // Parent and child must agree in both directions, since a client may walk the tree either way
  // and compare interfaces by pointer.
  EXPECT_EQ(button->parent(), page);
  EXPECT_EQ(page->indexOfChild(button), 0);
  QAccessibleInterface* field = page->child(1);
  EXPECT_EQ(field->role(), QAccessible::EditableText);
  EXPECT_EQ(field->text(QAccessible::Value), "abc");
  // On the screen, origin top left: the field 30 below the button.
  EXPECT_EQ(button->rect().size(), QSize(20, 11));
  // The tops are at 40 and 10, which gives 30. The columns match only because the field's 10.7 was
  // cut to 10.
  EXPECT_EQ(field->rect().topLeft() - button->rect().topLeft(), QPoint(0, 30));

  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_TRUE(actions);
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // Set before the action runs, as gmock requires. The press action sends two left-button events
  // at the button's centre, x = 20, one down and one up, and the wildcard accepts both.
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(Field(&CefMouseEvent::x, 20), MBT_LEFT, _, 1))
      .Times(2);
  actions->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace
