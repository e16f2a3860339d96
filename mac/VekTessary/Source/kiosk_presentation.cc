/*
 * Takes the main window out of its kiosk state and puts it back from a snapshot. Leave records
 * each value before changing it, and Restore works from that record without altering it.
 */
#include "mac/VekTessary/Source/kiosk_presentation.h"

#include <optional>

#include "platform/application.h"
#include "platform/screen.h"
#include "platform/view.h"
#include "platform/window.h"

// static
KioskPresentation KioskPresentation::Leave() {
  KioskPresentation left;
  platform::Application* application = platform::Application::Shared();
  if (!application)
    return left;
  // Read before anything is changed, since the last step of Leave resets these options.
  left.options_ = application->PresentationOptions();
  if (platform::Window* window = application->MainWindow()) {
    // Held weakly, so the snapshot does not keep a window alive that closes in the meantime.
    left.window_ = window->shared_from_this();
    left.level_ = window->Level();
    left.full_screen_ = window->ContentView()->IsInFullScreenMode();
    window->ContentView()->ExitFullScreenModeWithOptions();
    window->SetLevel(platform::kNormalWindowLevel);
  }
  application->SetPresentationOptions(platform::kPresentationDefault);
  return left;
}

void KioskPresentation::Restore() const {
  platform::Application* application = platform::Application::Shared();
  if (!application)
    return;
  const std::shared_ptr<platform::Window> window = window_.lock();
  if (window)
    window->SetLevel(level_);
  const std::optional<platform::Screen> screen = platform::Screen::Main();
  // The options were in effect before, so they are a valid combination.
  if (window && full_screen_ && screen)
    window->ContentView()->EnterFullScreenMode(*screen, {options_});
  else
    application->SetPresentationOptions(options_);
  // Comes last, once level and presentation are back.
  if (window)
    window->MakeKeyAndOrderFront();
}
