/*
 * Forwards the start and end of tracing to the loaded framework's entry table, so a framework must
 * be loaded first.
 */
#include "include/cef_trace.h"

#include "libcef_dll_wrapper/entry_points.h"

bool CefBeginTracing(const CefString& categories, CefRefPtr<CefCompletionCallback> callback) {
  return cef_wrapper::EntryPoints().begin_tracing(categories, callback);
}

bool CefEndTracing(const CefString& tracing_file, CefRefPtr<CefEndTracingCallback> callback) {
  return cef_wrapper::EntryPoints().end_tracing(tracing_file, callback);
}
