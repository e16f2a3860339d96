#ifndef CEF_LIBCEF_BROWSER_TRACER_H_
#define CEF_LIBCEF_BROWSER_TRACER_H_

#include <string>

#include "include/cef_trace.h"

namespace cef_internal {

// The engine's trace, recorded between CefBeginTracing and CefEndTracing. Main thread.
class Tracer {
 public:
  static Tracer& Get();

  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  // CefBeginTracing and CefEndTracing.
  bool Begin(const std::string& categories, CefRefPtr<CefCompletionCallback> callback);
  bool End(const std::string& tracing_file, CefRefPtr<CefEndTracingCallback> callback);

 private:
  Tracer() = default;

  bool recording_ = false;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_TRACER_H_
