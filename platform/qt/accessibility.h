#ifndef PLATFORM_QT_ACCESSIBILITY_H_
#define PLATFORM_QT_ACCESSIBILITY_H_

#include <string>

#include <QAccessibleInterface>

namespace platform {

class AccessibilityObject;

namespace qt {

// Qt's interface of `object` (a view's widget's, or one of the platform's own for any other
// object); null for null. The platform owns it.
QAccessibleInterface* AccessibleInterfaceFor(AccessibilityObject* object);

// Also hears every AccessibilityPostNotification (with the object it names), for tests, since
// Qt hands its events on only to an active platform bridge. Null: none. Returns the earlier.
using AccessibilityObserver = void (*)(AccessibilityObject* object,
                                       const std::string& notification);
AccessibilityObserver SetAccessibilityObserver(AccessibilityObserver observer);

}  // namespace qt
}  // namespace platform

#endif  // PLATFORM_QT_ACCESSIBILITY_H_
