/*
 * Turns Qt's screens into platform Screen values, with the primary one first. Both entry points
 * make sure that the Qt application exists before they ask for screens, and each call builds new
 * values.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/conversions.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

Screen FromQScreen(const QScreen& screen) {
  return Screen(qt::ToStdString(screen.name()), qt::FromQtScreenRect(screen.geometry()),
                qt::FromQtScreenRect(screen.availableGeometry()), screen.devicePixelRatio());
}

}  // namespace

std::optional<Screen> Screen::Main() {
  qt::EnsureQtApplication();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return std::nullopt;
  return FromQScreen(*primary);
}

std::vector<Screen> Screen::Screens() {
  qt::EnsureQtApplication();
  std::vector<Screen> screens;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary)
    screens.push_back(FromQScreen(*primary));
  for (QScreen* screen : QGuiApplication::screens()) {
    // The primary screen, if there is one, is already at the front; without this test it would
    // appear twice.
    if (screen != primary)
      screens.push_back(FromQScreen(*screen));
  }
  return screens;
}

}  // namespace platform
