#ifndef PLATFORM_ACCESSIBILITY_H_
#define PLATFORM_ACCESSIBILITY_H_

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Roles (NSAccessibility...Role): the names accessibility clients are given.
inline constexpr char kAccessibilityBusyIndicatorRole[] = "AXBusyIndicator";
inline constexpr char kAccessibilityButtonRole[] = "AXButton";
inline constexpr char kAccessibilityCheckBoxRole[] = "AXCheckBox";
inline constexpr char kAccessibilityColorWellRole[] = "AXColorWell";
inline constexpr char kAccessibilityColumnRole[] = "AXColumn";
inline constexpr char kAccessibilityComboBoxRole[] = "AXComboBox";
inline constexpr char kAccessibilityDisclosureTriangleRole[] = "AXDisclosureTriangle";
inline constexpr char kAccessibilityGroupRole[] = "AXGroup";
inline constexpr char kAccessibilityImageRole[] = "AXImage";
inline constexpr char kAccessibilityIncrementorRole[] = "AXIncrementor";
inline constexpr char kAccessibilityLinkRole[] = "AXLink";
inline constexpr char kAccessibilityListRole[] = "AXList";
inline constexpr char kAccessibilityMenuBarRole[] = "AXMenuBar";
inline constexpr char kAccessibilityMenuItemRole[] = "AXMenuItem";
inline constexpr char kAccessibilityMenuRole[] = "AXMenu";
inline constexpr char kAccessibilityOutlineRole[] = "AXOutline";
inline constexpr char kAccessibilityPopUpButtonRole[] = "AXPopUpButton";
inline constexpr char kAccessibilityProgressIndicatorRole[] = "AXProgressIndicator";
inline constexpr char kAccessibilityRadioButtonRole[] = "AXRadioButton";
inline constexpr char kAccessibilityRadioGroupRole[] = "AXRadioGroup";
inline constexpr char kAccessibilityRowRole[] = "AXRow";
inline constexpr char kAccessibilityRulerRole[] = "AXRuler";
inline constexpr char kAccessibilityScrollBarRole[] = "AXScrollBar";
inline constexpr char kAccessibilitySliderRole[] = "AXSlider";
inline constexpr char kAccessibilitySplitterRole[] = "AXSplitter";
inline constexpr char kAccessibilityStaticTextRole[] = "AXStaticText";
inline constexpr char kAccessibilityTabGroupRole[] = "AXTabGroup";
inline constexpr char kAccessibilityTableRole[] = "AXTable";
inline constexpr char kAccessibilityTextFieldRole[] = "AXTextField";
inline constexpr char kAccessibilityToolbarRole[] = "AXToolbar";
inline constexpr char kAccessibilityUnknownRole[] = "AXUnknown";
inline constexpr char kAccessibilityValueIndicatorRole[] = "AXValueIndicator";
inline constexpr char kAccessibilityWindowRole[] = "AXWindow";

// Attributes (NSAccessibility...Attribute).
inline constexpr char kAccessibilityRoleAttribute[] = "AXRole";
inline constexpr char kAccessibilityRoleDescriptionAttribute[] = "AXRoleDescription";
inline constexpr char kAccessibilityChildrenAttribute[] = "AXChildren";
inline constexpr char kAccessibilityValueAttribute[] = "AXValue";
inline constexpr char kAccessibilityTitleAttribute[] = "AXTitle";
inline constexpr char kAccessibilityDescriptionAttribute[] = "AXDescription";
inline constexpr char kAccessibilityFocusedAttribute[] = "AXFocused";
inline constexpr char kAccessibilityParentAttribute[] = "AXParent";
inline constexpr char kAccessibilityWindowAttribute[] = "AXWindow";
inline constexpr char kAccessibilityTopLevelUIElementAttribute[] = "AXTopLevelUIElement";
inline constexpr char kAccessibilityPositionAttribute[] = "AXPosition";
inline constexpr char kAccessibilitySizeAttribute[] = "AXSize";

// Actions (NSAccessibility...Action).
inline constexpr char kAccessibilityPressAction[] = "AXPress";
inline constexpr char kAccessibilityShowMenuAction[] = "AXShowMenu";

// Notifications (NSAccessibility...Notification).
inline constexpr char kAccessibilityFocusedUIElementChangedNotification[] =
    "AXFocusedUIElementChanged";
inline constexpr char kAccessibilityTitleChangedNotification[] = "AXTitleChanged";
inline constexpr char kAccessibilityValueChangedNotification[] = "AXValueChanged";
inline constexpr char kAccessibilityUIElementDestroyedNotification[] = "AXUIElementDestroyed";

class AccessibilityObject;

// An attribute's value: none, text, a flag, a point or size (screen coordinates, origin at the
// bottom left), an object, or a list of objects.
using AccessibilityValue = std::variant<std::monostate, std::string, bool, Point, Size,
                                        AccessibilityObject*, std::vector<AccessibilityObject*>>;

// What the platform's accessibility clients read of an object (AppKit's informal
// accessibility protocol). The defaults answer as an object the clients pass over. Main
// thread only.
class AccessibilityObject {
 public:
  virtual ~AccessibilityObject();

  // True when clients pass over the object and see its children in its place.
  virtual bool AccessibilityIsIgnored() { return true; }
  virtual std::vector<std::string> AccessibilityAttributeNames() { return {}; }
  // The value of `attribute`; none for an attribute the object does not have.
  virtual AccessibilityValue AccessibilityAttributeValue(const std::string& attribute) {
    return {};
  }
  virtual std::vector<std::string> AccessibilityActionNames() { return {}; }
  // The platform's description of `action`.
  virtual std::string AccessibilityActionDescription(const std::string& action);
  virtual void AccessibilityPerformAction(const std::string& action) {}
  // The object with the keyboard focus inside this one; null for none.
  virtual AccessibilityObject* AccessibilityFocusedUIElement() { return nullptr; }
  // True when clients hear that the object went (kAccessibilityUIElementDestroyedNotification).
  virtual bool AccessibilityNotifiesWhenDestroyed() { return false; }
};

// `object` itself, or its first ancestor (by kAccessibilityParentAttribute) that clients do not
// pass over; null for none (NSAccessibilityUnignoredAncestor).
AccessibilityObject* AccessibilityUnignoredAncestor(AccessibilityObject* object);
// `objects` with each ignored one replaced by its unignored children
// (NSAccessibilityUnignoredChildren).
std::vector<AccessibilityObject*> AccessibilityUnignoredChildren(
    const std::vector<AccessibilityObject*>& objects);
// The platform's description of a role (NSAccessibilityRoleDescription with no subrole).
std::string AccessibilityRoleDescription(const std::string& role);
// The application's focused object (the application's AXFocusedUIElement); null for none.
AccessibilityObject* AccessibilityApplicationFocusedUIElement();

// Tells the platform's accessibility clients that `notification` happened to `object`. For
// kAccessibilityUIElementDestroyedNotification the platform forgets the object, which may be
// deleted right after.
void AccessibilityPostNotification(AccessibilityObject* object, const std::string& notification);

}  // namespace platform

#endif  // PLATFORM_ACCESSIBILITY_H_
