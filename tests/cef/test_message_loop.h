#ifndef TESTS_CEF_TEST_MESSAGE_LOOP_H_
#define TESTS_CEF_TEST_MESSAGE_LOOP_H_

#include <cstdint>

#include "include/cef_app.h"

// Runs CefRunMessageLoop until a task calls CefQuitMessageLoop, or at most `timeout_ms`.
void RunMessageLoop(int64_t timeout_ms = 10000);

// CefInitialize with `settings` and `application` for the life of the object, CefShutdown after.
class ScopedCefRuntime {
 public:
  explicit ScopedCefRuntime(const CefSettings& settings = CefSettings(),
                            CefRefPtr<CefApp> application = nullptr);
  ~ScopedCefRuntime();
  ScopedCefRuntime(const ScopedCefRuntime&) = delete;
  ScopedCefRuntime& operator=(const ScopedCefRuntime&) = delete;

  bool initialized() const { return initialized_; }

 private:
  bool initialized_;
};

#endif  // TESTS_CEF_TEST_MESSAGE_LOOP_H_
