#ifndef TESTS_WINDOWS_ENGINE_RUNTIME_H_
#define TESTS_WINDOWS_ENGINE_RUNTIME_H_

#include <string>

// The real engine (headless Chromium) for one test suite: the browser's application object,
// then CefInitialize with a new root cache folder in Start; CefShutdown in Stop. Main thread.
class EngineRuntime {
 public:
  // False when the engine could not start. Every page gets the script at
  // `renderer_script_path` when one is named.
  static bool Start(const std::string& renderer_script_path = "");
  static void Stop();
};

#endif  // TESTS_WINDOWS_ENGINE_RUNTIME_H_
