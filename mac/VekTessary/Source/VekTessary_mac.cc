/*
 * Runs the browser from start to exit. The CEF library is loaded first, then the shared
 * application object is made, and only a browser process prepares its own configuration. One
 * CefSettings passes through all of this: PrepareBrowserProcess fills it, the context completes
 * it, and it then selects the message loop and initialises CEF. After the loop ends, shut-down
 * goes in the reverse order.
 */
#include <memory>
#include <stdexcept>

#include "browser/main_context_impl.h"
#include "common/client_app_browser.h"
#include "common/main_message_loop_external_pump.h"
#include "common/main_message_loop_std.h"
#include "include/base/cef_logging.h"
#include "include/wrapper/cef_library_loader.h"
#include "mac/VekTessary/Source/VekTessary_mac.h"
#include "mac/VekTessary/Source/client_app_delegate.h"
#include "mac/VekTessary/Source/client_application.h"
#include "platform/thread.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

// The browser process's own settings and configuration; false, with `exit_status` set, when
// start-up must end.
bool PrepareBrowserProcess(CefSettings& settings, int& exit_status) {
  // Kept by the configuration store for the life of the process.
  auto* client = new VekCefClient();
  // A runtime_error ends start-up here, before MainProcess has been called.
  try {
    settings = client->getCEFSettings();
  } catch (const std::runtime_error&) {
    exit_status = kExitStatusNoTemporaryFolder;
    return false;
  }
  // The status serves twice: 0 lets start-up go on, and anything else becomes the exit status of
  // main.
  exit_status = VekConfiguration::get()->MainProcess(client);
  return exit_status == 0;
}

// Call this only after PopulateSettings, so that the choice rests on the same settings CEF is
// initialised with.
std::unique_ptr<client::MainMessageLoop> MakeMessageLoop(const CefSettings& settings) {
  if (settings.external_message_pump)
    return client::MainMessageLoopExternalPump::Create();
  return std::make_unique<client::MainMessageLoopStd>();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Load the CEF framework from the bundle; the loader writes the reason when it cannot.
  CefScopedLibraryLoader library_loader;
  if (!library_loader.LoadInMain())
    return kExitStatusFrameworkNotLoaded;

  platform::Application* application =
      platform::Application::SharedApplication<ClientApplication>();
  // createApplication later casts the shared object to ClientApplication again to load the menu,
  // so another type ends the process here.
  if (!dynamic_cast<ClientApplication*>(application))
    LOG(FATAL) << "Check failed: [NSApp isKindOfClass:[ClientApplication class]]. ";

  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(argc, argv);

  CefSettings settings;
  CefRefPtr<CefApp> app;
  // For any other process type `app` stays null and `settings` reaches the context with its
  // defaults.
  if (client::ClientApp::GetProcessType(command_line) == client::ClientApp::BrowserProcess) {
    int exit_status = 0;
    if (!PrepareBrowserProcess(settings, exit_status))
      return exit_status;
    app = new client::ClientAppBrowser();
  }

  auto context = std::make_unique<client::MainContextImpl>(command_line, true);
  context->PopulateSettings(&settings);
  std::unique_ptr<client::MainMessageLoop> message_loop = MakeMessageLoop(settings);

  int result;
  if (context->Initialize(CefMainArgs(argc, argv), settings, app, nullptr)) {
    // The application and the queued task hold plain pointers to the delegate, which lives only to
    // the end of this block. That is why the delegate is taken off the application below, after
    // the loop and the shut-down.
    auto delegate = std::make_unique<ClientAppDelegate>(settings.windowless_rendering_enabled);
    application->SetDelegate(delegate.get());
    // The first window is asked for once the loop runs.
    platform::Thread::Main().Perform(
        [delegate = delegate.get()] { delegate->createApplication(nullptr); }, false);
    result = message_loop->Run();
    context->Shutdown();
    application->SetDelegate(nullptr);
  } else {
    result = CefGetExitCode();
  }
  // Both go while the CEF library is still loaded: `library_loader` was declared first, so it is
  // destroyed last.
  message_loop.reset();
  context.reset();
  return result;
}
