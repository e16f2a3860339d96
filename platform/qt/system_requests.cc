/*
 * Carries SIGTERM and changes in assistive technology to the shared application. The signal
 * handler does no more than write a byte to a non-blocking pipe; a notifier on the read end wakes
 * the event loop, which empties the pipe and calls Terminate outside the signal handler.
 * Installing the handler and connecting the notifier both make the pipe on demand, so either may
 * come first, and a byte written before the notifier exists waits in the pipe.
 */
#include "platform/qt/system_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>

#include <QAccessible>
#include <QSocketNotifier>

#include "platform/application.h"

namespace platform::qt {

namespace {

int g_signal_pipe[2] = {-1, -1};
QSocketNotifier* g_signal_notifier = nullptr;

void MakeSignalPipe() {
  static std::once_flag made;
  std::call_once(made, [] { pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK); });
}

void OnTerminationSignal(int) {
  // write may change errno under the code that the signal interrupted, so the old value is put
  // back.
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnSignalPipeReadable() {
  char buffer[64];
  // Several signals that arrived before this ran end in one Terminate; the read fails once the
  // pipe is empty, which ends the loop.
  while (read(g_signal_pipe[0], buffer, sizeof(buffer)) > 0) {
  }
  if (Application* application = Application::Shared())
    application->Terminate(nullptr);
}

class AccessibilityObserver : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (Application* application = Application::Shared())
      application->AccessibilitySetValue(active ? 1 : 0, kEnhancedUserInterfaceAttribute);
  }
};

AccessibilityObserver g_accessibility_observer;

void SetTerminationSignalAction(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void InstallTerminationSignalHandler() {
  MakeSignalPipe();
  // If the pipe could not be made this is still -1, and SIGTERM keeps the action it had.
  if (g_signal_pipe[1] >= 0)
    SetTerminationSignalAction(OnTerminationSignal);
}

void RemoveTerminationSignalHandler() {
  SetTerminationSignalAction(SIG_DFL);
}

void ConnectSystemRequests() {
  MakeSignalPipe();
  if (g_signal_pipe[0] >= 0) {
    g_signal_notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_signal_notifier, &QSocketNotifier::activated, &OnSignalPipeReadable);
  }
  QAccessible::installActivationObserver(&g_accessibility_observer);
}

void DisconnectSystemRequests() {
  QAccessible::removeActivationObserver(&g_accessibility_observer);
  delete g_signal_notifier;
  g_signal_notifier = nullptr;
}

}  // namespace platform::qt
