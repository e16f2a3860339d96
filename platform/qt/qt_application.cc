/*
 * Owns the process's single Qt application, made on first request and used on the main thread
 * only. Its notify override catches the window system's input on the way in, wraps it as a
 * platform event and sends it through the local monitors and then the application object;
 * Event::Native::Deliver hands it back to Qt's own dispatch.
 */
#include "platform/qt/qt_application.h"

#include <cstdlib>
#include <string>

#include <QApplication>

#include "platform/application.h"
#include "platform/bundle.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/qt/event.h"
#include "platform/qt/main_queue.h"
#include "platform/qt/system_requests.h"

namespace platform {

namespace qt {

namespace {

// Routes the window system's input events through Application::SendEvent (straight to their
// window while there is no application object).
class RoutingApplication : public QApplication {
 public:
  RoutingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    // Input is caught at the QWindow, before Qt passes it on to widgets, so it is routed once.
    // Events the program sends itself are not spontaneous and go the usual way.
    if (!receiver->isWindowType() || !event->spontaneous() || !event->isInputEvent())
      return QApplication::notify(receiver, event);
    Event::Native native{receiver, event};
    Event routed(native);
    Event::RunLocalMonitors(routed);
    if (Application* application = Application::Shared())
      application->SendEvent(routed);
    else
      DispatchInputEvent(routed);
    return native.result;
  }

  // Calls the base class directly; going through the override would route the same event again
  // without end.
  bool Deliver(QObject* receiver, QEvent* event) { return QApplication::notify(receiver, event); }
};

RoutingApplication* g_application = nullptr;

// QApplication keeps references to its arguments for its whole life.
int g_argc = 1;
std::string g_program_name;
char* g_argv[] = {nullptr, nullptr};

}  // namespace

QApplication* EnsureQtApplication() {
  RequireMainThread("the Qt application");
  if (g_application)
    return g_application;
  // Kept in a global because g_argv points into its characters.
  g_program_name = Bundle::Main().ExecutablePath();
  g_argv[0] = g_program_name.data();
  g_application = new RoutingApplication(g_argc, g_argv);
  QApplication::setQuitOnLastWindowClosed(false);
  MainQueue::Get().Attach();
  ConnectSystemRequests();
  return g_application;
}

// Undoes the setup in reverse order while the application still exists. The pointer is cleared, so
// a later EnsureQtApplication makes a new one.
void DestroyQtApplication() {
  RequireMainThread("the Qt application");
  if (!g_application)
    return;
  DisconnectSystemRequests();
  MainQueue::Get().Detach();
  delete g_application;
  g_application = nullptr;
}

void RequireMainThread(const char* what) {
  if (IsMainThread())
    return;
  Log::Write(std::string("Called off the main thread: ") + what);
  std::abort();
}

}  // namespace qt

void Event::Native::Deliver() {
  result = qt::g_application ? qt::g_application->Deliver(receiver, event) : false;
}

}  // namespace platform
