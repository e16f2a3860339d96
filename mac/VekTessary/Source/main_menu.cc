/*
 * Builds the main menu and the hidden update window in code and hands both to the application
 * object. The menu's action keeps a plain pointer to the application, which must therefore outlive
 * the menu.
 */
#include "mac/VekTessary/Source/main_menu.h"

#include <memory>

#include "mac/VekTessary/Source/client_application.h"
#include "platform/menu.h"
#include "platform/progress_indicator.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"

namespace {

std::shared_ptr<platform::Menu> MakeMenu(ClientApplication* application) {
  auto menu = std::make_shared<platform::Menu>("VEK TESSARY");
  // Quit goes through ClientApplication::Terminate, so it asks the windows to close instead of
  // ending the process.
  menu->AddItemWithTitle(
      "Quit VEK TESSARY", [application] { application->Terminate(nullptr); }, "q");
  return menu;
}

// The self-update's progress window, hidden until the update shows it.
void MakeDownloadProgressWindow(ClientApplication* application) {
  std::shared_ptr<platform::Window> window =
      platform::Window::Create({0, 0, 400, 96}, platform::kWindowStyleMaskTitled);
  window->SetTitle("Downloading Update");
  auto amount = platform::TextField::MakeLabel({20, 56, 360, 20}, "0%");
  auto bar = std::make_shared<platform::ProgressIndicator>(platform::Rect{20, 20, 360, 20});
  // With a maximum of 1 the bar takes the finished fraction directly: 0.25 is a quarter.
  bar->SetMaxValue(1);
  window->ContentView()->AddSubview(amount);
  window->ContentView()->AddSubview(bar);
  // The application's shared pointers keep the window and its controls alive after this function
  // returns.
  application->SetDownloadProgressOutlets(window, amount, bar);
}

}  // namespace

void LoadMainMenu(ClientApplication* application) {
  application->SetMainMenu(MakeMenu(application));
  MakeDownloadProgressWindow(application);
}
