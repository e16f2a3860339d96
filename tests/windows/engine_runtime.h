#ifndef TESTS_WINDOWS_ENGINE_RUNTIME_H_
#define TESTS_WINDOWS_ENGINE_RUNTIME_H_

#include <string>

// The real engine (headless Chromium) for one test suite: the browser's application object,
// then CefInitialize with a new root cache folder in Start; CefShutdown in Stop. Main thread.
class EngineRuntime {
 public:
  // False when the engine could not start.
  static bool Start();
  static void Stop();
};

#endif  // TESTS_WINDOWS_ENGINE_RUNTIME_H_
