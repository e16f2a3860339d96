/*
 * Checks the accessibility trees a windowless browser reports against pages with a known layout.
 * The client folds the reports into maps by tree id and node id, so the tests query the resulting
 * picture rather than single callbacks. The fixture starts a browser and waits for its load; a
 * test then runs script or switches accessibility, and polls with RunUntil until the picture
 * matches, since reports arrive while the loop runs. Ids join the trees: a node's child tree id
 * names the tree embedded under it, and parent_trees leads back up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/browser_test.h"
#include "include/cef_accessibility_handler.h"
#include "include/cef_render_handler.h"
#include "platform/window.h"

namespace engine_test {
namespace {

// The 3000 pixel block makes the page far taller than the 300 pixel view, so that scrollTo(0, 100)
// has room to move it.
constexpr char kPage[] =
    "<body style='margin:0'><h1>Results</h1><button>Send answers</button>"
    "<input aria-label='Your name' value='abc'>"
    "<iframe srcdoc='<button>Inner</button>'></iframe>"
    "<div style='height:3000px'></div></body>";

// What a client knows of the page's trees from the reports: each node's role, name, location
// and child tree, by tree and node id, and the focus.
struct ReportedNode {
  std::string role;
  std::string name;
  // Empty for a node that hosts no other tree.
  std::string child_tree_id;
  CefRect location;
};

CefRect RectOf(CefRefPtr<CefDictionaryValue> rect) {
  return CefRect(rect->GetInt("x"), rect->GetInt("y"), rect->GetInt("width"),
                 rect->GetInt("height"));
}

// A windowless browser's client that keeps what the framework reports of the page's trees.
class AccessibilityClient : public RecordingClient,
                            public CefRenderHandler,
                            public CefAccessibilityHandler {
 public:
  // The client is its own render and accessibility handler, so the framework's callbacks and the
  // tests work on the same maps.
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefAccessibilityHandler> GetAccessibilityHandler() override { return this; }
  // The same 400 by 300 as the window made in Create.
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override {
    rect = CefRect(0, 0, 400, 300);
  }
  void OnPaint(CefRefPtr<CefBrowser> browser,
               cef_paint_element_type_t type,
               const RectList& dirty_rects,
               const void* buffer,
               int width,
               int height) override {}
  void OnAccessibilityTreeChange(CefRefPtr<CefValue> value) override {
    ++tree_changes;
    CefRefPtr<CefDictionaryValue> change = value->GetDictionary();
    const std::string tree_id = change->GetString("ax_tree_id");
    CefRefPtr<CefListValue> updates = change->GetList("updates");
    // Applied in list order, because a later update may clear or replace what an earlier one set.
    for (size_t i = 0; i < updates->GetSize(); ++i)
      Apply(tree_id, updates->GetDictionary(i));
  }
  void OnAccessibilityLocationChange(CefRefPtr<CefValue> value) override {
    CefRefPtr<CefListValue> changes = value->GetList();
    for (size_t i = 0; i < changes->GetSize(); ++i) {
      CefRefPtr<CefDictionaryValue> change = changes->GetDictionary(i);
      // Replaces the location alone; role, name and child tree stay as last reported. A node not
      // seen before gets an entry with those texts empty.
      trees[change->GetString("ax_tree_id")][change->GetInt("id")].location =
          RectOf(change->GetDictionary("new_location")->GetDictionary("bounds"));
    }
  }

  // The node of `role` and `name`, or null; `tree_id` is set to its tree.
  const ReportedNode* Find(const std::string& role,
                           const std::string& name,
                           std::string* tree_id = nullptr) const {
    // Goes by tree id, then node id, and the first match wins. The pointer leads into the map: it
    // stays good while entries are added, but not once its node is erased.
    for (const auto& [id, nodes] : trees) {
      for (const auto& [node_id, node] : nodes) {
        if (node.role == role && node.name == name) {
          if (tree_id)
            *tree_id = id;
          return &node;
        }
      }
    }
    return nullptr;
  }
  // The node hosting tree `child_tree_id`, or null.
  const ReportedNode* HostOf(const std::string& child_tree_id) const {
    // Pass a non-empty id: an empty one would match the first node that hosts no tree.
    for (const auto& [id, nodes] : trees) {
      for (const auto& [node_id, node] : nodes) {
        if (node.child_tree_id == child_tree_id)
          return &node;
      }
    }
    return nullptr;
  }

  int tree_changes = 0;
  // Keyed by tree first, so equal node ids in two trees stay apart.
  std::map<std::string, std::map<int, ReportedNode>> trees;
  std::map<std::string, std::string> parent_trees;
  // Both focus fields come from the latest update that carried tree data, whichever tree it was
  // for; -1 stands until then.
  std::string focused_tree;
  int focused_node = -1;

 private:
  void Apply(const std::string& tree_id, CefRefPtr<CefDictionaryValue> update) {
    // Clearing comes before the nodes are stored, so an update can clear a node and report it
    // again under the same id. The other order would erase the fresh entry.
    if (update->HasKey("node_id_to_clear"))
      trees[tree_id].erase(update->GetInt("node_id_to_clear"));
    if (update->HasKey("tree_data")) {
      CefRefPtr<CefDictionaryValue> data = update->GetDictionary("tree_data");
      parent_trees[tree_id] = data->GetString("parent_tree_id");
      focused_tree = data->GetString("focused_tree_id");
      focused_node = data->GetInt("focus_id");
    }
    CefRefPtr<CefListValue> nodes = update->GetList("nodes");
    // An update without a node list gives null here and leaves the stored nodes alone.
    for (size_t i = 0; nodes && i < nodes->GetSize(); ++i) {
      CefRefPtr<CefDictionaryValue> node = nodes->GetDictionary(i);
      CefRefPtr<CefDictionaryValue> attributes = node->GetDictionary("attributes");
      // The entry is replaced whole, so a renamed node loses its old name, and a location set by
      // an earlier location change gives way to the one reported here.
      trees[tree_id][node->GetInt("id")] = {node->GetString("role"), attributes->GetString("name"),
                                            attributes->GetString("childTreeId"),
                                            RectOf(node->GetDictionary("location"))};
    }
  }

  IMPLEMENT_REFCOUNTING(AccessibilityClient);
};

class PageAccessibilityTest : public testing::Test {
 protected:
  PageAccessibilityTest() { server_.AddPage("/page", kPage); }

  // The browser on `path` once it has loaded; with `accessible`, its accessibility is enabled
  // as soon as it exists.
  CefRefPtr<CefBrowser> Create(bool accessible = false, const std::string& path = "/page") {
    window_ = platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskTitled);
    CefWindowInfo window_info;
    window_info.SetAsWindowless(window_->ContentView());
    CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
        window_info, client_, server_.Url(path), CefBrowserSettings(), nullptr, nullptr);
    // Enabled before the wait below, so the load happens with accessibility already on.
    if (browser && accessible)
      browser->GetHost()->SetAccessibilityState(STATE_ENABLED);
    EXPECT_TRUE(RunUntil([&] { return client_->HasEvent("LoadingState stopped"); }));
    return browser;
  }

  // Members are destroyed in reverse order: the window and the fixture's client reference go
  // before the engine, and the server outlasts them all.
  TestServer server_;
  ScopedEngine engine_;
  CefRefPtr<AccessibilityClient> client_ = new AccessibilityClient();
  std::shared_ptr<platform::Window> window_;
};

TEST_F(PageAccessibilityTest, TreesAreReportedOnlyWhileEnabledAndFollowThePage) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = Create();
  ASSERT_TRUE(browser);
  const std::string main_frame = browser->GetMainFrame()->GetIdentifier();
  // The page has fully loaded by now, so a report made without accessibility enabled would have
  // been counted.
  EXPECT_EQ(client_->tree_changes, 0);

  browser->GetHost()->SetAccessibilityState(STATE_ENABLED);
  // Waits for a button of each document, since the page and its iframe are reported as separate
  // trees.
  EXPECT_TRUE(RunUntil(
      [&] { return client_->Find("button", "Send answers") && client_->Find("button", "Inner"); }));
  std::string tree;
  EXPECT_TRUE(client_->Find("heading", "Results", &tree));
  EXPECT_EQ(tree, main_frame);
  EXPECT_TRUE(client_->Find("textField", "Your name"));
  EXPECT_EQ(client_->parent_trees[main_frame], "");
  // The iframe's document is a tree of its own, embedded under the node of the iframe, its
  // nodes placed relative to that node.
  std::string inner_tree;
  const ReportedNode* inner = client_->Find("button", "Inner", &inner_tree);
  ASSERT_TRUE(inner);
  EXPECT_NE(inner_tree, main_frame);
  EXPECT_EQ(client_->parent_trees[inner_tree], main_frame);
  const ReportedNode* host = client_->HostOf(inner_tree);
  ASSERT_TRUE(host);
  // The inner button's bottom edge lies within the iframe's height. Its y stays below 50 because
  // it counts from the iframe; counted from the page's top, it would include the heading above.
  EXPECT_GT(host->location.height, inner->location.y + inner->location.height);
  EXPECT_LT(inner->location.y, 50);

  browser->GetMainFrame()->ExecuteJavaScript(
      "document.querySelector('button').textContent = 'Answers sent';"
      "document.querySelector('input').focus()",
      "", 0);
  // The focus must name the main tree and a node in it whose role is known to be the text field.
  // The role is looked up last, once the tree matches.
  EXPECT_TRUE(RunUntil([&] {
    return client_->Find("button", "Answers sent") && client_->focused_tree == main_frame &&
           client_->trees[main_frame][client_->focused_node].role == "textField";
  }));
  // Entries stay until overwritten or erased, so a leftover node with the old name would be found
  // here.
  EXPECT_FALSE(client_->Find("button", "Send answers"));

  // Taken before the scroll as the reference: a button at y 80 must end at -20, since locations
  // follow the scrolled view.
  const int button_y = client_->Find("button", "Answers sent")->location.y;
  browser->GetMainFrame()->ExecuteJavaScript("scrollTo(0, 100)", "", 0);
  EXPECT_TRUE(RunUntil(
      [&] { return client_->Find("button", "Answers sent")->location.y == button_y - 100; }));

  browser->GetHost()->SetAccessibilityState(STATE_DISABLED);
  browser->GetMainFrame()->ExecuteJavaScript(
      "document.querySelector('h1').textContent = 'Unseen'; document.title = 'renamed'", "", 0);
  // The script sets the title after the heading, so the title event shows that the heading's text
  // has already changed when its absence from the reports is checked.
  EXPECT_TRUE(RunUntil([&] { return client_->HasEvent("Title renamed"); }));
  EXPECT_FALSE(client_->Find("heading", "Unseen"));
  CloseAll(client_);
}

TEST_F(PageAccessibilityTest, APageEnabledBeforeItLoadedIsReported) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = Create(/*accessible=*/true);
  ASSERT_TRUE(browser);
  // No script touches the page here: the load alone must bring in both the page's tree and the
  // iframe's.
  EXPECT_TRUE(RunUntil(
      [&] { return client_->Find("heading", "Results") && client_->Find("button", "Inner"); }));
  CloseAll(client_);
}

TEST_F(PageAccessibilityTest, AnOutOfProcessFramesTreeIsPlacedRelativeToItsHost) {
  ASSERT_TRUE(engine_.initialized());
  // Another site (localhost, not 127.0.0.1), which the engine's site isolation puts in a
  // process of its own.
  std::string inner = server_.Url("/inner");
  inner.replace(inner.find("127.0.0.1"), 9, "localhost");
  server_.AddPage("/inner", "<body style='margin:0'><button style='margin:0'>Far</button></body>");
  // The 50 pixel block puts the iframe at y 50, and without a border its content starts exactly at
  // its corner.
  server_.AddPage("/outer", "<body style='margin:0'><div style='height:50px'></div><iframe src='" +
                                inner +
                                "' style='border:0;width:300px;height:100px'></iframe></body>");
  CefRefPtr<CefBrowser> browser = Create(/*accessible=*/true, "/outer");
  ASSERT_TRUE(browser);
  std::string tree;
  // All conditions are polled together, because the inner tree and its host node belong to
  // different trees and may be reported in either order.
  EXPECT_TRUE(RunUntil([&] {
    const ReportedNode* far = client_->Find("button", "Far", &tree);
    const ReportedNode* host = far ? client_->HostOf(tree) : nullptr;
    // Relative to its host the button is at 0, 0; relative to the page its y would be 50.
    return host && host->location.y == 50 && far->location.y == 0 && far->location.x == 0;
  }));
  // Uses the tree id that the last successful Find left in `tree`.
  EXPECT_EQ(client_->parent_trees[tree], browser->GetMainFrame()->GetIdentifier().ToString());
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
