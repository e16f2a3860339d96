// The application object's windows, main menu and presentation.
#include <QWidget>

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/menu.h"
#include "platform/notification_center.h"
#include "platform/qt/keyboard_grab.h"
#include "platform/qt/native_window.h"
#include "platform/qt/window_list.h"
#include "platform/window.h"

namespace platform {

namespace {

// The full-screen window, else the main window.
QWidget* KioskWidget(Window* main_window) {
  for (Window* window : qt::WindowList::Get().All()) {
    if (window->native().IsFullScreen())
      return window->native().widget();
  }
  return main_window ? main_window->native().widget() : nullptr;
}

}  // namespace

void Application::SetPresentationOptions(unsigned options) {
  const std::string error = PresentationOptionsError(options);
  // The check comes before the store, so rejected options leave the old ones and the keyboard grab
  // as they were.
  if (!error.empty())
    throw Exception(kInvalidArgumentException, error);
  presentation_options_ = options;
  // The target is chosen once, from the windows as they are now; without the option it is null.
  qt::KeyboardGrab::Get().SetTarget(
      options & kPresentationDisableProcessSwitching ? KioskWidget(MainWindow()) : nullptr);
}

std::vector<Window*> Application::Windows() const {
  return qt::WindowList::Get().All();
}

Window* Application::KeyWindow() const {
  for (Window* window : Windows()) {
    if (window->IsKeyWindow())
      return window;
  }
  return nullptr;
}

// The key window if there is one, else the last visible window in list order; null when there is
// neither.
Window* Application::MainWindow() const {
  if (Window* key = KeyWindow())
    return key;
  Window* front = nullptr;
  for (Window* window : Windows()) {
    if (window->IsVisible())
      front = window;
  }
  return front;
}

void Application::SetMainMenu(std::shared_ptr<Menu> menu) {
  main_menu_ = std::move(menu);
}

void Application::ActivateIgnoringOtherApps(bool flag) {
  // Comes first so that windows taken away by Hide are back on screen when MainWindow looks for a
  // visible one.
  Unhide(nullptr);
  if (Window* main = MainWindow())
    main->MakeKeyAndOrderFront();
}

void Application::Hide(void* sender) {
  if (hidden_)
    return;
  hidden_ = true;
  for (Window* window : Windows()) {
    if (!window->IsVisible())
      continue;
    // Windows that were already out are not remembered, so Unhide does not bring them up. The
    // shared pointer keeps a hidden window alive meanwhile.
    hidden_windows_.push_back(window->shared_from_this());
    window->OrderOut();
  }
  NotificationCenter::Default().PostNotification(kApplicationDidHideNotification, this);
}

void Application::Unhide(void* sender) {
  if (!hidden_)
    return;
  hidden_ = false;
  std::vector<std::shared_ptr<Window>> windows;
  // Emptying the member first means that a Hide called during OrderFront starts a new list instead
  // of changing the one being walked.
  windows.swap(hidden_windows_);
  for (const std::shared_ptr<Window>& window : windows)
    window->OrderFront();
  NotificationCenter::Default().PostNotification(kApplicationDidUnhideNotification, this);
}

}  // namespace platform
