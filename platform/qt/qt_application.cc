#include "platform/qt/qt_application.h"

#include <cstdlib>
#include <string>

#include <QApplication>

#include "platform/bundle.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/qt/main_queue.h"

namespace platform::qt {

namespace {

QApplication* g_application = nullptr;

// QApplication keeps references to its arguments for its whole life.
int g_argc = 1;
std::string g_program_name;
char* g_argv[] = {nullptr, nullptr};

}  // namespace

QApplication* EnsureQtApplication() {
  RequireMainThread("the Qt application");
  if (g_application)
    return g_application;
  g_program_name = Bundle::Main().ExecutablePath();
  g_argv[0] = g_program_name.data();
  g_application = new QApplication(g_argc, g_argv);
  QApplication::setQuitOnLastWindowClosed(false);
  MainQueue::Get().Attach();
  return g_application;
}

void DestroyQtApplication() {
  RequireMainThread("the Qt application");
  if (!g_application)
    return;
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

}  // namespace platform::qt
