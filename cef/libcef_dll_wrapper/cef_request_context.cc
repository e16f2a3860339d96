/*
 * Forwards access to the global preference manager and to request contexts, global or new, to the
 * entry point table.
 */
#include "include/cef_request_context.h"

#include "include/cef_preference.h"
#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefPreferenceManager> CefPreferenceManager::GetGlobalPreferenceManager() {
  return EntryPoints().global_preference_manager();
}

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  return EntryPoints().global_request_context();
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(
    const CefRequestContextSettings& settings, CefRefPtr<CefRequestContextHandler> handler) {
  return EntryPoints().create_request_context(settings, handler);
}

// This overload starts from an existing context instead of settings, and so goes to
// create_shared_request_context, an entry of its own.
CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler) {
  return EntryPoints().create_shared_request_context(other, handler);
}
