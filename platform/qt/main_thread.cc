#include "platform/main_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/qt/main_queue.h"

namespace platform {

bool IsMainThread() {
  // A thread's answer never changes: the kernel is asked once per thread.
  thread_local const bool main_thread = static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
  return main_thread;
}

void PostToMainThread(Closure closure) {
  qt::MainQueue::Get().Post(std::move(closure), 0);
}

void PostDelayedToMainThread(Closure closure, int64_t delay_ms) {
  qt::MainQueue::Get().Post(std::move(closure), delay_ms);
}

}  // namespace platform
