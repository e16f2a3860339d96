/*
 * Runs the uninstaller's event loop with a controller that lives on the stack and so outlasts both
 * Run and Shutdown.
 */
#include "platform/application.h"
#include "platform/bundle.h"
#include "tools/uninstaller/uninstall_controller.h"

int main(int argc, char** argv) {
  platform::Application* application =
      platform::Application::SharedApplication<platform::Application>();
  UninstallController controller(platform::Bundle::Main());
  application->SetDelegate(&controller);
  application->Run();
  platform::Application::Shutdown();
  return 0;
}
