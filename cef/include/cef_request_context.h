#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_

#include "include/cef_base.h"
#include "include/cef_extension.h"
#include "include/cef_extension_handler.h"
#include "include/cef_preference.h"
#include "include/cef_request_context_handler.h"
#include "include/cef_values.h"

// Where browsers keep their cookies, cache and settings. Browsers of contexts that share
// storage see the same cookies; the others are isolated from each other. Main thread unless a
// method says otherwise.
class CefRequestContext : public CefPreferenceManager {
 public:
  // The context of browsers created without one; null when the framework does not run. Any
  // thread.
  static CefRefPtr<CefRequestContext> GetGlobalContext();
  // A new context with its own storage (`settings.cache_path`, in memory when empty).
  // `handler` (may be null) is told OnRequestContextInitialized on the main thread once it is
  // ready. Null when the framework does not run. Any thread.
  static CefRefPtr<CefRequestContext> CreateContext(const CefRequestContextSettings& settings,
                                                    CefRefPtr<CefRequestContextHandler> handler);
  // A new context that shares `other`'s storage, with its own `handler`. Any thread.
  static CefRefPtr<CefRequestContext> CreateContext(CefRefPtr<CefRequestContext> other,
                                                    CefRefPtr<CefRequestContextHandler> handler);

  // True when `other` is this context (also through GetGlobalContext). Any thread.
  virtual bool IsSame(CefRefPtr<CefRequestContext> other) = 0;
  // True when `other` shares this context's storage. Any thread.
  virtual bool IsSharingWith(CefRefPtr<CefRequestContext> other) = 0;
  // True for the global context. Any thread.
  virtual bool IsGlobal() = 0;
  // The handler the context was made with; may be null. Any thread.
  virtual CefRefPtr<CefRequestContextHandler> GetHandler() = 0;
  // The context's cache folder; empty for an in-memory one. Any thread.
  virtual CefString GetCachePath() = 0;
  // Sets the content setting `content_type` to `value` for pages at `requesting_url` shown in
  // `top_level_url`.
  virtual void SetContentSetting(const CefString& requesting_url,
                                 const CefString& top_level_url,
                                 cef_content_setting_types_t content_type,
                                 cef_content_setting_values_t value) = 0;
  // Loads the extension in `root_directory` (its manifest read from there when `manifest` is
  // null); `handler` (may be null) is told OnExtensionLoaded or OnExtensionLoadFailed.
  virtual void LoadExtension(const CefString& root_directory,
                             CefRefPtr<CefDictionaryValue> manifest,
                             CefRefPtr<CefExtensionHandler> handler) = 0;
  // Sets the colour scheme of every browser on this context's storage. The variants SYSTEM,
  // LIGHT and DARK set the mode the pages see (their prefers-color-scheme; SYSTEM leaves it
  // to the system) and the colour; the other variants keep the mode and set the colour.
  // `user_color` 0 is the default colour; no page shows the colour.
  virtual void SetChromeColorScheme(cef_color_variant_t variant, cef_color_t user_color) = 0;
  // The mode (SYSTEM, LIGHT or DARK) and the user colour last set; SYSTEM and 0 at first.
  // Any thread.
  virtual cef_color_variant_t GetChromeColorSchemeMode() = 0;
  virtual cef_color_t GetChromeColorSchemeColor() = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
