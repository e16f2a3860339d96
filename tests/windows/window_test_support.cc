/*
 * Sets up and resets the process-wide state that window tests share, and drives the main loop for
 * them. The global command line is filled while the fixture's context is being constructed,
 * because the context takes a copy of it, and the application object follows. Waiting is done by
 * running the loop in short passes on the test's own thread.
 */
#include "tests/windows/window_test_support.h"

#include <vector>

#include "browser/browser_window.h"
#include "include/base/cef_bind.h"
#include "platform/application.h"
#include "platform/geometry.h"
#include "platform/run_loop.h"
#include "platform/view.h"

// googletest finds a printer through the argument's namespace, so this one has to be in platform
// and the CefRect one outside it.
void platform::PrintTo(const Rect& rect, std::ostream* os) {
  *os << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

void PrintTo(const CefRect& rect, std::ostream* os) {
  *os << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

void RecordingOwner::OnRootWindowDestroyed(client::RootWindow* root_window) {
  destroyed.push_back(root_window);
  if (held.get() == root_window)
    held = nullptr;
}

CefRefPtr<CefCommandLine> MakeCommandLine(std::initializer_list<const char*> switches) {
  std::vector<const char*> argv = {"VEK TESSARY"};
  argv.insert(argv.end(), switches.begin(), switches.end());
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return command_line;
}

namespace {

// Sets the global command line before the context reads its own copy.
CefRefPtr<CefCommandLine> GlobalCommandLine(const std::vector<const char*>& switches) {
  std::vector<const char*> argv = {"VEK TESSARY"};
  argv.insert(argv.end(), switches.begin(), switches.end());
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  global->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return global->Copy();
}

}  // namespace

WindowTest::WindowTest(const std::vector<const char*>& switches)
    : context_(GlobalCommandLine(switches)) {
  platform::Application::SharedApplication<platform::Application>();
}

WindowTest::~WindowTest() {
  // Whatever the test left posted runs while the loop and the context still exist.
  platform::RunLoop::RunOnce(0);
  platform::Application::Shared()->SetPresentationOptions(platform::kPresentationDefault);
  // Only the program name stays, so no switch carries over into the next test.
  const char* argv[] = {"VEK TESSARY"};
  CefCommandLine::GetGlobalCommandLine()->InitFromArgv(1, argv);
}

// At most 2000 passes of 0.01 seconds, about 20 seconds of waiting. The condition is evaluated
// again for the result, so it must bear repeated calls.
bool WindowTest::RunUntil(const std::function<bool()>& condition) {
  for (int pass = 0; pass < 2000 && !condition(); ++pass)
    platform::RunLoop::RunOnce(0.01);
  return condition();
}

void WindowTest::DrainMainLoop() {
  // The flag is shared with the closure, which may still run after a timeout has ended this call.
  auto drained = std::make_shared<bool>(false);
  message_loop_.PostClosure(base::BindOnce([](std::shared_ptr<bool> flag) { *flag = true; },
                                           drained));
  ASSERT_TRUE(RunUntil([drained] { return *drained; }));
}

platform::Window* PlatformWindow(const client::RootWindow& root_window) {
  auto* content_view = static_cast<platform::View*>(root_window.GetWindowHandle());
  return content_view ? content_view->GetWindow() : nullptr;
}

client::ClientHandler::Delegate* HandlerSide(client::BrowserWindow* browser_window) {
  return browser_window;
}
