/*
 * Presents nodes of the page's accessibility tree to the platform's accessibility clients.
 * Attribute queries are answered from the node at the time of the call, and actions are turned
 * into mouse clicks sent to the browser. The tree of elements grows on demand: asking an element
 * for its children makes theirs, and each new element takes its parent from its node. A node
 * shares ownership of its element, while the element holds a plain pointer back that Detach
 * clears, so the methods that read the node check that pointer first.
 */
#include "browser/osr_ax_node_object.h"

#include <set>
#include <unordered_map>

#include "browser/osr_accessibility_node.h"
#include "include/cef_browser.h"
#include "platform/view.h"
#include "platform/window.h"

namespace {

// The engine's role names by platform role.
const std::unordered_map<std::string, std::string>& RoleTable() {
  // Built on the first call and kept until the process ends, as nothing deletes it.
  static const auto* table = [] {
    // Listed by platform role for reading, then turned round below so that lookups go by engine
    // name.
    const std::pair<const char*, std::vector<const char*>> roles[] = {
        {platform::kAccessibilityGroupRole,
         {"abbr", "alert", "alertDialog", "application", "article", "audio", "banner",
          "blockquote", "caption", "complementary", "contentInfo", "definition",
          "descriptionListDetail", "descriptionListTerm", "details", "dialog", "div", "document",
          "embeddedObject", "figcaption", "figure", "footer", "form", "genericContainer", "grid",
          "group", "iframe", "iframePresentational", "imageMap", "labelText", "legend",
          "listItem", "log", "main", "mark", "marquee", "math", "navigation", "note",
          "paragraph", "pre", "presentational", "region", "search", "status", "svgRoot",
          "tabPanel", "tableHeaderContainer", "time", "timer", "tooltip", "video"}},
        {platform::kAccessibilityUnknownRole,
         {"annotation", "ignored", "menuListPopup", "unknown"}},
        {platform::kAccessibilityListRole, {"descriptionList", "directory", "listBox", "list"}},
        {platform::kAccessibilityMenuItemRole,
         {"menuItem", "menuItemCheckBox", "menuItemRadio", "menuListOption"}},
        {platform::kAccessibilityButtonRole, {"button", "buttonDropDown", "menuButton"}},
        {platform::kAccessibilityCheckBoxRole, {"checkBox", "switch", "toggleButton"}},
        {platform::kAccessibilityImageRole, {"canvas", "image"}},
        {platform::kAccessibilityLinkRole, {"imageMapLink", "link"}},
        {platform::kAccessibilityStaticTextRole, {"listBoxOption", "staticText"}},
        {platform::kAccessibilityProgressIndicatorRole, {"meter", "progressIndicator"}},
        {platform::kAccessibilityOutlineRole, {"outline", "tree"}},
        {platform::kAccessibilityRadioButtonRole, {"radioButton", "tab"}},
        {platform::kAccessibilityRowRole, {"row", "treeItem"}},
        {platform::kAccessibilityTextFieldRole, {"searchBox", "textField"}},
        {platform::kAccessibilityTabGroupRole, {"tabGroup", "tabList"}},
        {platform::kAccessibilityTableRole, {"table", "treeGrid"}},
        {platform::kAccessibilityValueIndicatorRole, {"sliderThumb"}},
        {platform::kAccessibilityIncrementorRole, {"spinButton"}},
        {platform::kAccessibilityBusyIndicatorRole, {"busyIndicator"}},
        {platform::kAccessibilityColorWellRole, {"colorWell"}},
        {platform::kAccessibilityColumnRole, {"column"}},
        {platform::kAccessibilityComboBoxRole, {"comboBox"}},
        {platform::kAccessibilityDisclosureTriangleRole, {"disclosureTriangle"}},
        {platform::kAccessibilityMenuRole, {"menu"}},
        {platform::kAccessibilityMenuBarRole, {"menuBar"}},
        {platform::kAccessibilityPopUpButtonRole, {"popUpButton"}},
        {platform::kAccessibilityRadioGroupRole, {"radioGroup"}},
        {platform::kAccessibilityRulerRole, {"ruler"}},
        {platform::kAccessibilityScrollBarRole, {"scrollBar"}},
        {platform::kAccessibilitySliderRole, {"slider"}},
        {platform::kAccessibilitySplitterRole, {"splitter"}},
        {platform::kAccessibilityToolbarRole, {"toolbar"}},
        {platform::kAccessibilityWindowRole, {"window"}},
    };
    auto* names = new std::unordered_map<std::string, std::string>();
    // emplace keeps the first entry for a name, so a name listed under two roles would stay with
    // the earlier one.
    for (const auto& [platform_role, engine_names] : roles) {
      for (const char* name : engine_names)
        names->emplace(name, platform_role);
    }
    return names;
  }();
  return *table;
}

// The element of the node's parent, or else the node's view.
std::shared_ptr<platform::AccessibilityObject> ParentElementOf(client::OsrAXNode* node) {
  // The parent counts only if its element has already been made; none is created here. During
  // GetKids this holds, because the call comes from the parent's own element.
  client::OsrAXNode* parent = node->GetParent();
  if (parent && parent->native_element())
    return parent->native_element();
  platform::View* view = node->GetWindowHandle();
  return view ? view->shared_from_this() : nullptr;
}

// Null for no view as well as for a view outside a window, so callers need a single check.
platform::Window* WindowOf(platform::View* view) {
  return view ? view->GetWindow() : nullptr;
}

}  // namespace

std::shared_ptr<OsrAXNodeObject> OsrAXNodeObject::ElementWithNode(client::OsrAXNode* node) {
  return std::make_shared<OsrAXNodeObject>(node);
}

// The parent is fixed here: a later SetParent on the node does not reach the element. It is held
// weakly, so a child does not keep its parent's element or the view alive.
OsrAXNodeObject::OsrAXNodeObject(client::OsrAXNode* node)
    : node_(node), parent_(ParentElementOf(node)) {}

// Two elements are equal when they stand for the same node. A null `other`, or an element of
// another class, fails the cast and gives false.
bool OsrAXNodeObject::IsEqual(const platform::AccessibilityObject* other) const {
  const auto* element = dynamic_cast<const OsrAXNodeObject*>(other);
  return element && element->node_ == node_;
}

// "searchBox" gives the text field role; "heading" is not in the table and comes back as
// "heading".
std::string OsrAXNodeObject::RoleForName(const std::string& role) {
  const auto found = RoleTable().find(role);
  return found != RoleTable().end() ? found->second : role;
}

// Empty once the node is gone, as are the name, value and description below.
std::string OsrAXNodeObject::AxRole() const {
  return node_ ? RoleForName(node_->role()) : "";
}

std::string OsrAXNodeObject::AxName() const {
  return node_ ? node_->name().ToString() : "";
}

std::string OsrAXNodeObject::AxValue() const {
  return node_ ? node_->value().ToString() : "";
}

std::string OsrAXNodeObject::AxDescription() const {
  return node_ ? node_->description().ToString() : "";
}

// Climbs from this element's node through its parents, the node itself included. The set stops the
// climb when the parents form a cycle that does not contain `node`.
bool OsrAXNodeObject::LeadsBack(const client::OsrAXNode* node) const {
  std::set<const client::OsrAXNode*> seen;
  for (const client::OsrAXNode* ancestor = node_; ancestor && seen.insert(ancestor).second;
       ancestor = ancestor->GetParent()) {
    if (ancestor == node)
      return true;
  }
  return false;
}

// Makes the elements of children that have none yet. The pointers returned are not owned by the
// caller: each child node keeps its element alive, so they hold only as long as those nodes do.
std::vector<platform::AccessibilityObject*> OsrAXNodeObject::GetKids() {
  std::vector<platform::AccessibilityObject*> kids;
  const int count = node_ ? node_->GetChildCount() : 0;
  for (int i = 0; i < count; ++i) {
    client::OsrAXNode* child = node_->ChildAtIndex(i);
    // An ancestor listed as a child would let a client walking down the tree go round without end.
    if (!child || LeadsBack(child))
      continue;
    kids.push_back(child->GetNativeAccessibleObject(node_).get());
  }
  return kids;
}

// Converts the node's top edge and then steps down by its height. In a view 600 high that fills a
// window at the screen's origin, a node at y 100 with height 50 has its top at 600 - 100 = 500 and
// its lower edge at 450. Without a window the answer is (0, 0).
platform::Point OsrAXNodeObject::Position() const {
  platform::View* view = node_ ? node_->GetWindowHandle() : nullptr;
  platform::Window* window = WindowOf(view);
  if (!window)
    return {0, 0};
  const client::OsrAXRect rect = node_->AxLocation();
  // View units have their origin at the top left; the platform's at the bottom left.
  const platform::Point in_window =
      view->ConvertPointToView({static_cast<double>(rect.x), view->Bounds().height - rect.y},
                               nullptr);
  // The point travels as a rectangle of no size, since the window converts rectangles.
  const platform::Rect on_screen = window->ConvertRectToScreen({in_window.x, in_window.y, 0, 0});
  return {on_screen.x, on_screen.y - rect.height};
}

// Only the converted width and height are used, so the y coordinate needs no flip here as it does
// in Position.
platform::Size OsrAXNodeObject::Size() const {
  platform::Window* window = WindowOf(node_ ? node_->GetWindowHandle() : nullptr);
  if (!window)
    return {0, 0};
  const client::OsrAXRect rect = node_->AxLocation();
  const platform::Rect on_screen = window->ConvertRectToScreen(
      {static_cast<double>(rect.x), static_cast<double>(rect.y),
       static_cast<double>(rect.width), static_cast<double>(rect.height)});
  return {on_screen.width, on_screen.height};
}

// Does nothing without a browser. The point is in view coordinates from the top left, as
// AxLocation gives them; halves round down, so x 10 with width 25 clicks at 22.
void OsrAXNodeObject::DoMouseClick(cef_mouse_button_type_t button) {
  CefRefPtr<CefBrowser> browser = node_ ? node_->GetBrowser() : nullptr;
  if (!browser)
    return;
  const client::OsrAXRect rect = node_->AxLocation();
  CefMouseEvent event;
  event.x = rect.x + rect.width / 2;
  event.y = rect.y + rect.height / 2;
  // The press goes first, then the release at the same point; the bool says whether the button
  // goes up, and 1 is the click count.
  browser->GetHost()->SendMouseClickEvent(event, button, false, 1);
  browser->GetHost()->SendMouseClickEvent(event, button, true, 1);
}

// Names the attributes that AccessibilityAttributeValue answers; a new attribute needs an entry
// here and a branch there.
std::vector<std::string> OsrAXNodeObject::AccessibilityAttributeNames() {
  return {platform::kAccessibilityRoleAttribute,
          platform::kAccessibilityRoleDescriptionAttribute,
          platform::kAccessibilityChildrenAttribute,
          platform::kAccessibilityValueAttribute,
          platform::kAccessibilityTitleAttribute,
          platform::kAccessibilityDescriptionAttribute,
          platform::kAccessibilityFocusedAttribute,
          platform::kAccessibilityParentAttribute,
          platform::kAccessibilityWindowAttribute,
          platform::kAccessibilityTopLevelUIElementAttribute,
          platform::kAccessibilityPositionAttribute,
          platform::kAccessibilitySizeAttribute};
}

platform::AccessibilityValue OsrAXNodeObject::AccessibilityAttributeValue(
    const std::string& attribute) {
  // An element can outlive its node; from then on each attribute is empty.
  if (!node_)
    return {};
  // Locked once for the whole call, so the parent cannot go away between the check and its use.
  // Null if it is already gone.
  const std::shared_ptr<platform::AccessibilityObject> parent = parent_.lock();
  if (attribute == platform::kAccessibilityRoleAttribute)
    return AxRole();
  if (attribute == platform::kAccessibilityRoleDescriptionAttribute)
    return platform::AccessibilityRoleDescription(AxRole());
  // Focus is not stored here: the element is compared with the one the application reports as
  // focused.
  if (attribute == platform::kAccessibilityFocusedAttribute)
    return IsEqual(platform::AccessibilityApplicationFocusedUIElement());
  if (attribute == platform::kAccessibilityParentAttribute)
    return platform::AccessibilityUnignoredAncestor(parent.get());
  if (attribute == platform::kAccessibilityChildrenAttribute)
    return platform::AccessibilityUnignoredChildren(GetKids());
  if (attribute == platform::kAccessibilityWindowAttribute ||
      attribute == platform::kAccessibilityTopLevelUIElementAttribute) {
    // The question passes from parent to parent until it reaches an object that is not a node
    // element, normally the view.
    return parent ? parent->AccessibilityAttributeValue(attribute) : platform::AccessibilityValue();
  }
  if (attribute == platform::kAccessibilityPositionAttribute)
    return Position();
  if (attribute == platform::kAccessibilitySizeAttribute)
    return Size();
  if (attribute == platform::kAccessibilityDescriptionAttribute)
    return AxDescription();
  if (attribute == platform::kAccessibilityValueAttribute)
    return AxValue();
  if (attribute == platform::kAccessibilityTitleAttribute)
    return AxName();
  return {};
}

std::vector<std::string> OsrAXNodeObject::AccessibilityActionNames() {
  return {platform::kAccessibilityPressAction};
}

// A press becomes a left click and a menu request a right click, both at the node's centre; other
// actions do nothing.
void OsrAXNodeObject::AccessibilityPerformAction(const std::string& action) {
  if (action == platform::kAccessibilityPressAction)
    DoMouseClick(MBT_LEFT);
  else if (action == platform::kAccessibilityShowMenuAction)
    DoMouseClick(MBT_RIGHT);
}

// The search starts at this element, which reports itself as not ignored.
platform::AccessibilityObject* OsrAXNodeObject::AccessibilityFocusedUIElement() {
  return platform::AccessibilityUnignoredAncestor(this);
}
