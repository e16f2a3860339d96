#ifndef PLATFORM_MAIN_THREAD_H_
#define PLATFORM_MAIN_THREAD_H_

#include <cstdint>
#include <functional>

namespace platform {

using Closure = std::function<void()>;

// True on the process's main thread (the thread whose id is the process id).
bool IsMainThread();

// Runs `closure` on the main thread's loop. Callable on any thread; closures run in posting
// order. Closures posted before the loop first runs are kept until it does.
void PostToMainThread(Closure closure);

// Like PostToMainThread, but not before `delay_ms` milliseconds have passed. Closures with the
// same due time run in posting order.
void PostDelayedToMainThread(Closure closure, int64_t delay_ms);

}  // namespace platform

#endif  // PLATFORM_MAIN_THREAD_H_
