/*
 * Asks Qt for the application's layout direction, after EnsureQtApplication, and answers
 * left-to-right for anything but right-to-left.
 */
#include "platform/layout_direction.h"

#include <QGuiApplication>

#include "platform/qt/qt_application.h"

namespace platform {

LayoutDirection UserInterfaceLayoutDirection() {
  qt::EnsureQtApplication();
  return QGuiApplication::layoutDirection() == Qt::RightToLeft ? LayoutDirection::kRightToLeft
                                                               : LayoutDirection::kLeftToRight;
}

}  // namespace platform
