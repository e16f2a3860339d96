/*
 * Updates the configuration from the environment without a window when the silent variable is set,
 * and otherwise runs the assistant's window until it quits.
 */
#include <cstdlib>

#include "platform/application.h"
#include "platform/bundle.h"
#include "tools/mox-configure/app_delegate.h"
#include "tools/mox-configure/main_window.h"
#include "tools/mox-configure/silent_install.h"

int main(int argc, char** argv) {
  // Decided before the application object exists; -1 reaches the parent process as 255.
  if (std::getenv(kSilentInstallVariable))
    return updateConfigFromShell() ? 0 : -1;
  platform::Application* application =
      platform::Application::SharedApplication<platform::Application>();
  AppDelegate delegate(platform::Bundle::Main());
  LoadMainWindow(&delegate);
  application->SetDelegate(&delegate);
  application->Run();
  platform::Application::Shutdown();
  return 0;
}
