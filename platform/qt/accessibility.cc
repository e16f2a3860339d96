/*
 * Presents the platform's accessibility objects to Qt, which passes them on to assistive clients.
 * A view is reached through its widget's interface, made by a factory registered with Qt; any
 * other object gets an interface of its own, kept in a map until the object is destroyed or
 * announced as destroyed. Both kinds read roles, texts and children from the object at each query,
 * so nothing is cached but the interfaces. Ignored objects are left out of the tree, their
 * children taking their place. Posted notifications go to the observer first and then, for the
 * kinds handled here, become Qt events.
 */
#include "platform/qt/accessibility.h"

#include "platform/accessibility.h"

#include <cctype>
#include <set>
#include <unordered_map>
#include <utility>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"
#include "platform/view.h"

namespace platform {

namespace {

// Platform roles as Qt's, for the clients on the other side of Qt (AT-SPI on Linux).
QAccessible::Role QtRole(const std::string& role) {
  // Built on the first call and never freed, so no destructor runs for it at exit.
  static const auto* roles = new std::unordered_map<std::string, QAccessible::Role>{
      {kAccessibilityBusyIndicatorRole, QAccessible::Animation},
      {kAccessibilityButtonRole, QAccessible::Button},
      {kAccessibilityCheckBoxRole, QAccessible::CheckBox},
      {kAccessibilityColorWellRole, QAccessible::ColorChooser},
      {kAccessibilityColumnRole, QAccessible::Column},
      {kAccessibilityComboBoxRole, QAccessible::ComboBox},
      {kAccessibilityDisclosureTriangleRole, QAccessible::ButtonDropDown},
      {kAccessibilityGroupRole, QAccessible::Grouping},
      {kAccessibilityImageRole, QAccessible::Graphic},
      {kAccessibilityIncrementorRole, QAccessible::SpinBox},
      {kAccessibilityLinkRole, QAccessible::Link},
      {kAccessibilityListRole, QAccessible::List},
      {kAccessibilityMenuBarRole, QAccessible::MenuBar},
      {kAccessibilityMenuItemRole, QAccessible::MenuItem},
      {kAccessibilityMenuRole, QAccessible::PopupMenu},
      {kAccessibilityOutlineRole, QAccessible::Tree},
      {kAccessibilityPopUpButtonRole, QAccessible::ButtonMenu},
      {kAccessibilityProgressIndicatorRole, QAccessible::ProgressBar},
      {kAccessibilityRadioButtonRole, QAccessible::RadioButton},
      {kAccessibilityRadioGroupRole, QAccessible::Grouping},
      {kAccessibilityRowRole, QAccessible::Row},
      {kAccessibilityRulerRole, QAccessible::Grip},
      {kAccessibilityScrollBarRole, QAccessible::ScrollBar},
      {kAccessibilitySliderRole, QAccessible::Slider},
      {kAccessibilitySplitterRole, QAccessible::Splitter},
      {kAccessibilityStaticTextRole, QAccessible::StaticText},
      {kAccessibilityTabGroupRole, QAccessible::PageTabList},
      {kAccessibilityTableRole, QAccessible::Table},
      {kAccessibilityTextFieldRole, QAccessible::EditableText},
      {kAccessibilityToolbarRole, QAccessible::ToolBar},
      {kAccessibilityUnknownRole, QAccessible::NoRole},
      {kAccessibilityValueIndicatorRole, QAccessible::Indicator},
      {kAccessibilityWindowRole, QAccessible::Window},
  };
  // A role missing from the table, "" included, becomes NoRole.
  const auto found = roles->find(role);
  return found != roles->end() ? found->second : QAccessible::NoRole;
}

// "AXShowMenu" -> "show menu"; "" for a name without the prefix.
std::string Described(const std::string& name) {
  if (name.rfind("AX", 0) != 0)
    return "";
  // Each capital after the first letter starts a new word, so a run of capitals is split as well:
  // "AXUIElement" becomes "u i element".
  std::string words;
  for (size_t i = 2; i < name.size(); ++i) {
    // Unsigned because std::isupper and std::tolower are undefined for negative char values.
    const unsigned char c = name[i];
    if (std::isupper(c) && i > 2)
      words += ' ';
    words += static_cast<char>(std::tolower(c));
  }
  return words;
}

// A value of another type, such as a number or a boolean, reads as "".
std::string TextOf(const AccessibilityValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  return text ? *text : "";
}

AccessibilityObject* ObjectOf(const AccessibilityValue& value) {
  AccessibilityObject* const* object = std::get_if<AccessibilityObject*>(&value);
  return object ? *object : nullptr;
}

// A list given by the object wins even when it is empty; the subviews are used only when the
// answer is not a list. The result may hold ignored objects, which callers filter with
// AccessibilityUnignoredChildren.
std::vector<AccessibilityObject*> ChildrenOf(AccessibilityObject* object) {
  const AccessibilityValue value =
      object->AccessibilityAttributeValue(kAccessibilityChildrenAttribute);
  if (const auto* list = std::get_if<std::vector<AccessibilityObject*>>(&value))
    return *list;
  std::vector<AccessibilityObject*> children;
  if (auto* view = dynamic_cast<View*>(object)) {
    for (const std::shared_ptr<View>& subview : view->Subviews())
      children.push_back(subview.get());
  }
  return children;
}

// The object's own answer comes first. A missing or null one falls back to the superview for a
// view, and to null for anything else.
AccessibilityObject* ParentOf(AccessibilityObject* object) {
  if (AccessibilityObject* parent =
          ObjectOf(object->AccessibilityAttributeValue(kAccessibilityParentAttribute))) {
    return parent;
  }
  auto* view = dynamic_cast<View*>(object);
  return view ? view->Superview() : nullptr;
}

// Declared early because the helpers and ElementInterface below call it, while its body needs
// ElementInterface and ViewInterfaceFor defined.
QAccessibleInterface* InterfaceFor(AccessibilityObject* object);

qt::AccessibilityObserver g_observer = nullptr;

// An index outside the list gives null, so Qt may ask with a stale index after the children have
// changed.
QAccessibleInterface* ChildAt(const std::vector<AccessibilityObject*>& children, int index) {
  return index >= 0 && index < static_cast<int>(children.size()) ? InterfaceFor(children[index])
                                                                 : nullptr;
}

// Compares interfaces rather than objects, which relies on InterfaceFor returning the kept
// interface of an object instead of a new one. The search can create interfaces for the children
// it passes.
int IndexOf(const std::vector<AccessibilityObject*>& children, const QAccessibleInterface* child) {
  for (size_t i = 0; i < children.size(); ++i) {
    if (InterfaceFor(children[i]) == child)
      return static_cast<int>(i);
  }
  return -1;
}

// Qt's interface of an object that is not a view.
class ElementInterface : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit ElementInterface(AccessibilityObject* object) : object_(object) {}

  // Cuts the link to an object that is going away. From then on isValid() is false and the other
  // methods give empty answers instead of reaching through the pointer.
  void Forget() { object_ = nullptr; }

  // QAccessibleInterface methods:
  bool isValid() const override { return object_ != nullptr; }
  QObject* object() const override { return nullptr; }
  // Climbs from parent to parent until a view's interface supplies the window of its widget; null
  // when the chain ends before that.
  QWindow* window() const override {
    QAccessibleInterface* parent = this->parent();
    return parent ? parent->window() : nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  // Looks one level down only. Where children overlap, the first in list order wins.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* child = this->child(i);
      if (child && child->rect().contains(x, y))
        return child;
    }
    return nullptr;
  }
  // Skips ignored ancestors, matching Children(), which lifts the children of ignored objects up
  // to this level. Without that, a child could name a parent that does not list it.
  QAccessibleInterface* parent() const override {
    return object_ ? InterfaceFor(AccessibilityUnignoredAncestor(ParentOf(object_))) : nullptr;
  }
  QAccessibleInterface* child(int index) const override { return ChildAt(Children(), index); }
  int childCount() const override { return static_cast<int>(Children().size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return IndexOf(Children(), child);
  }
  // Only string attributes come through: a value held as a number or boolean gives an empty text.
  QString text(QAccessible::Text type) const override {
    switch (type) {
      case QAccessible::Name:
        return qt::ToQString(Attribute(kAccessibilityTitleAttribute));
      case QAccessible::Value:
        return qt::ToQString(Attribute(kAccessibilityValueAttribute));
      case QAccessible::Description:
        return qt::ToQString(Attribute(kAccessibilityDescriptionAttribute));
      default:
        return QString();
    }
  }
  void setText(QAccessible::Text type, const QString& text) override {}
  // Needs both a position of type Point and a size of type Size; if either is missing, the
  // rectangle is empty and childAt() on the parent cannot hit this element.
  QRect rect() const override {
    if (!object_)
      return QRect();
    const AccessibilityValue position =
        object_->AccessibilityAttributeValue(kAccessibilityPositionAttribute);
    const AccessibilityValue size =
        object_->AccessibilityAttributeValue(kAccessibilitySizeAttribute);
    const Point* origin = std::get_if<Point>(&position);
    const Size* extent = std::get_if<Size>(&size);
    if (!origin || !extent)
      return QRect();
    return qt::ToQtScreenRect({origin->x, origin->y, extent->width, extent->height});
  }
  QAccessible::Role role() const override { return QtRole(Attribute(kAccessibilityRoleAttribute)); }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!object_)
      return state;
    const AccessibilityValue focused =
        object_->AccessibilityAttributeValue(kAccessibilityFocusedAttribute);
    // The type is tested first because std::get throws when the value holds something else.
    state.focused = std::holds_alternative<bool>(focused) && std::get<bool>(focused);
    return state;
  }
  // The cast matters: the result travels as void*, and the action interface is the second base, so
  // its address can differ from `this`.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // QAccessibleActionInterface methods:
  QStringList actionNames() const override {
    QStringList names;
    for (const std::string& action : Actions())
      names << QtAction(action);
    return names;
  }
  QString localizedActionDescription(const QString& name) const override {
    const std::string action = PlatformAction(name);
    return object_ && !action.empty()
               ? qt::ToQString(object_->AccessibilityActionDescription(action))
               : QString();
  }
  // Does nothing for a name that matches none of the object's current actions.
  void doAction(const QString& name) override {
    const std::string action = PlatformAction(name);
    if (object_ && !action.empty())
      object_->AccessibilityPerformAction(action);
  }
  QStringList keyBindingsForAction(const QString& name) const override { return {}; }

 private:
  // Press and show menu take Qt's standard names, which clients recognise; any other action keeps
  // its platform name. PlatformAction reverses this.
  static QString QtAction(const std::string& action) {
    if (action == kAccessibilityPressAction)
      return pressAction();
    if (action == kAccessibilityShowMenuAction)
      return showMenuAction();
    return qt::ToQString(action);
  }
  // The object's action Qt's `name` stands for; "" for none.
  std::string PlatformAction(const QString& name) const {
    // Translates each offered action and compares the results, so there is no second table to keep
    // in step with QtAction, and an action the object does not offer is not found.
    for (const std::string& action : Actions()) {
      if (QtAction(action) == name)
        return action;
    }
    return "";
  }
  std::vector<std::string> Actions() const {
    return object_ ? object_->AccessibilityActionNames() : std::vector<std::string>();
  }
  std::string Attribute(const char* attribute) const {
    return object_ ? TextOf(object_->AccessibilityAttributeValue(attribute)) : "";
  }
  std::vector<AccessibilityObject*> Children() const {
    return object_ ? AccessibilityUnignoredChildren(ChildrenOf(object_))
                   : std::vector<AccessibilityObject*>();
  }

  // Not owned. ForgetElement clears it before the interface is deleted.
  AccessibilityObject* object_;
};

// Qt's interface of a view that answers for itself: its own role, texts and children, Qt's
// widget answers for the rest, and for everything once the view is gone (its widget may stay
// a moment longer).
class ViewInterface : public QAccessibleWidget {
 public:
  explicit ViewInterface(QWidget* widget) : QAccessibleWidget(widget) {}

  // QAccessibleInterface methods:
  QAccessible::Role role() const override {
    const std::string role = TextOf(Answer(kAccessibilityRoleAttribute));
    return role.empty() ? QAccessibleWidget::role() : QtRole(role);
  }
  // Only the description and the value are asked of the view; the name and other texts come from
  // Qt's widget. So does a value the view does not give as a string.
  QString text(QAccessible::Text type) const override {
    const char* attribute = type == QAccessible::Description ? kAccessibilityDescriptionAttribute
                            : type == QAccessible::Value     ? kAccessibilityValueAttribute
                                                             : nullptr;
    const AccessibilityValue value = attribute ? Answer(attribute) : AccessibilityValue();
    return std::holds_alternative<std::string>(value) ? qt::ToQString(std::get<std::string>(value))
                                                      : QAccessibleWidget::text(type);
  }
  QAccessibleInterface* child(int index) const override {
    return view() ? ChildAt(Children(), index) : QAccessibleWidget::child(index);
  }
  int childCount() const override {
    return view() ? static_cast<int>(Children().size()) : QAccessibleWidget::childCount();
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return view() ? IndexOf(Children(), child) : QAccessibleWidget::indexOfChild(child);
  }
  // Unlike the other methods, this has no fallback to Qt's widget: without a view, or when the
  // view names no focused element, the answer is null.
  QAccessibleInterface* focusChild() const override {
    AccessibilityObject* focused = view() ? view()->AccessibilityFocusedUIElement() : nullptr;
    return focused ? InterfaceFor(focused) : nullptr;
  }

 private:
  // Looked up at each use rather than stored, so a view that is gone is noticed while its widget
  // remains.
  View* view() const { return qt::ViewForWidget(widget()); }
  AccessibilityValue Answer(const char* attribute) const {
    return view() ? view()->AccessibilityAttributeValue(attribute) : AccessibilityValue();
  }
  // Requires a view, since ChildrenOf dereferences its argument; callers test view() first.
  std::vector<AccessibilityObject*> Children() const {
    return AccessibilityUnignoredChildren(ChildrenOf(view()));
  }
};

// The interfaces made for objects that are not views, by object.
std::unordered_map<AccessibilityObject*, ElementInterface*>& Elements() {
  // Never freed, so an object destroyed late during exit can still look itself up here.
  static auto* elements = new std::unordered_map<AccessibilityObject*, ElementInterface*>();
  return *elements;
}

// Does nothing for an object that has no entry, which includes views. The entry goes first, so
// that no lookup can return the dying interface; then the object is cut off, and only then does Qt
// delete the interface by its id.
void ForgetElement(AccessibilityObject* object) {
  const auto found = Elements().find(object);
  if (found == Elements().end())
    return;
  ElementInterface* element = found->second;
  Elements().erase(found);
  element->Forget();
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
}

// Null tells Qt to try its other factories, so plain widgets and ignored views get Qt's standard
// interface.
QAccessibleInterface* ViewFactory(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  View* view = widget ? qt::ViewForWidget(widget) : nullptr;
  return view && !view->AccessibilityIsIgnored() ? new ViewInterface(widget) : nullptr;
}

// The view's interface, made again when whether it answers for itself changed.
QAccessibleInterface* ViewInterfaceFor(View* view) {
  // The comma expression in a static initializer installs the factory once, before the first query
  // below depends on it.
  static const bool installed = (QAccessible::installFactory(ViewFactory), true);
  (void)installed;
  QWidget* widget = view->native().widget();
  if (!widget)
    return nullptr;
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
  // Equality here means a mismatch: one of our interfaces on a view now ignored (true == true), or
  // Qt's own on a view that now answers for itself (false == false). Deleting it drops it from
  // Qt's cache, so the second query runs the factory again.
  if (interface &&
      (dynamic_cast<ViewInterface*>(interface) != nullptr) == view->AccessibilityIsIgnored()) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
    interface = QAccessible::queryAccessibleInterface(widget);
  }
  return interface;
}

// The single way from an object to its interface. It is null for a null object or a view without a
// widget.
QAccessibleInterface* InterfaceFor(AccessibilityObject* object) {
  if (!object)
    return nullptr;
  if (auto* view = dynamic_cast<View*>(object))
    return ViewInterfaceFor(view);
  // For a new object operator[] inserts null, and the assignment below fills that entry through
  // the reference. References into an unordered_map survive a rehash.
  ElementInterface*& element = Elements()[object];
  if (!element) {
    element = new ElementInterface(object);
    // Registration gives the interface the id by which ForgetElement later has Qt delete it.
    QAccessible::registerAccessibleInterface(element);
  }
  return element;
}

}  // namespace

// The derived parts are already gone at this point, so ForgetElement uses the pointer only as a
// key. Without this call the map and Qt would keep an interface pointing at freed memory.
AccessibilityObject::~AccessibilityObject() {
  ForgetElement(this);
}

std::string AccessibilityObject::AccessibilityActionDescription(const std::string& action) {
  return Described(action);
}

// The search starts with `object` itself, so one that is not ignored is returned unchanged. `seen`
// ends the walk if the parents form a loop, in which case the result is null.
AccessibilityObject* AccessibilityUnignoredAncestor(AccessibilityObject* object) {
  std::set<AccessibilityObject*> seen;
  while (object && object->AccessibilityIsIgnored() && seen.insert(object).second)
    object = ParentOf(object);
  return object && !object->AccessibilityIsIgnored() ? object : nullptr;
}

// Replaces each ignored object with its children, at any depth, keeping the order. With A and B
// given, and A ignored with children C and D, the result is C, D, B.
std::vector<AccessibilityObject*> AccessibilityUnignoredChildren(
    const std::vector<AccessibilityObject*>& objects) {
  std::vector<AccessibilityObject*> unignored;
  std::set<AccessibilityObject*> seen;
  // A stack filled in reverse, so that taking from the back visits the objects in their original
  // order.
  std::vector<AccessibilityObject*> pending(objects.rbegin(), objects.rend());
  while (!pending.empty()) {
    AccessibilityObject* object = pending.back();
    pending.pop_back();
    // Skips nulls and repeats; the latter also keeps ignored objects that contain each other from
    // looping forever.
    if (!object || !seen.insert(object).second)
      continue;
    if (!object->AccessibilityIsIgnored()) {
      unignored.push_back(object);
      continue;
    }
    const std::vector<AccessibilityObject*> children = ChildrenOf(object);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return unignored;
}

// Derived from the role's name alone: "AXCheckBox" gives "check box".
std::string AccessibilityRoleDescription(const std::string& role) {
  return Described(role);
}

AccessibilityObject* AccessibilityApplicationFocusedUIElement() {
  View* view = qt::ViewForWidget(QApplication::focusWidget());
  if (!view)
    return nullptr;
  AccessibilityObject* focused = view->AccessibilityFocusedUIElement();
  // When the view names no focused element, the view itself stands for the focus, or its nearest
  // ancestor that is not ignored.
  return focused ? focused : AccessibilityUnignoredAncestor(view);
}

void AccessibilityPostNotification(AccessibilityObject* object, const std::string& notification) {
  qt::RequireMainThread("AccessibilityPostNotification");
  // Taken before `object` may be replaced below, so `view` still tells whether the notification
  // was posted for a view.
  auto* view = dynamic_cast<View*>(object);
  // A focus change is heard from the object that has the focus now.
  if (notification == kAccessibilityFocusedUIElementChangedNotification && view) {
    if (AccessibilityObject* focused = view->AccessibilityFocusedUIElement())
      object = focused;
  }
  // Runs before the interface is looked up, so the observer also hears of objects without an
  // interface and of notifications that have no Qt event.
  if (g_observer)
    g_observer(object, notification);
  QAccessibleInterface* interface = InterfaceFor(object);
  if (!interface)
    return;
  if (notification == kAccessibilityFocusedUIElementChangedNotification) {
    QAccessibleEvent event(interface, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  } else if (notification == kAccessibilityTitleChangedNotification) {
    QAccessibleEvent event(interface, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  } else if (notification == kAccessibilityValueChangedNotification) {
    // The event carries the new value, read now, so the object must have changed its value before
    // posting.
    QAccessibleValueChangeEvent event(interface, interface->text(QAccessible::Value));
    QAccessible::updateAccessibility(&event);
  } else if (notification == kAccessibilityUIElementDestroyedNotification && !view) {
    // Sent while the interface still exists, because the event refers to it; ForgetElement then
    // deletes it. Views are excluded because their interfaces belong to their widgets and are not
    // in the map.
    QAccessibleEvent event(interface, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
    ForgetElement(object);
  }
}

namespace qt {

QAccessibleInterface* AccessibleInterfaceFor(AccessibilityObject* object) {
  return InterfaceFor(object);
}

// Returning the earlier observer lets a caller put it back afterwards.
AccessibilityObserver SetAccessibilityObserver(AccessibilityObserver observer) {
  return std::exchange(g_observer, observer);
}

}  // namespace qt
}  // namespace platform
