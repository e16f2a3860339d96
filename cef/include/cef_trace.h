#ifndef CEF_INCLUDE_CEF_TRACE_H_
#define CEF_INCLUDE_CEF_TRACE_H_

#include "include/cef_base.h"
#include "include/cef_callback.h"

// Told where a trace was written (CefEndTracing).
class CefEndTracingCallback : public virtual CefBaseRefCounted {
 public:
  // The trace is in `tracing_file`. Main thread.
  virtual void OnEndTracingComplete(const CefString& tracing_file) = 0;
};

// Main thread. Starts recording a trace of the engine with the comma-separated `categories`
// (the engine's defaults when empty); `callback` (may be null) is told on the main thread once
// recording runs. False when the framework does not run or a trace is being recorded.
bool CefBeginTracing(const CefString& categories, CefRefPtr<CefCompletionCallback> callback);

// Main thread. Stops recording and writes the trace (the engine's JSON trace format) to
// `tracing_file`, or to a new file in the temporary folder when it is empty; `callback` (may
// be null) is told the file once it is written. False when no trace is being recorded.
bool CefEndTracing(const CefString& tracing_file, CefRefPtr<CefEndTracingCallback> callback);

#endif  // CEF_INCLUDE_CEF_TRACE_H_
