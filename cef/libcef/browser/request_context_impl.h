#ifndef CEF_LIBCEF_BROWSER_REQUEST_CONTEXT_IMPL_H_
#define CEF_LIBCEF_BROWSER_REQUEST_CONTEXT_IMPL_H_

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_request_context.h"
#include "libcef/browser/color_scheme.h"

namespace cef_internal {

// A request context: a browser context of the engine (the default one for the global
// context), possibly shared with other request contexts. Any thread unless a method says
// otherwise.
class RequestContextImpl : public CefRequestContext {
 public:
  // The global context on the engine's browser context `browser_context_id`, ready at once;
  // `cache_path` is what CefSettings named.
  static CefRefPtr<RequestContextImpl> CreateGlobal(const std::string& cache_path,
                                                    const std::string& browser_context_id);
  // A context with storage of its own: a new browser context of the engine.
  static CefRefPtr<RequestContextImpl> CreateIsolated(const CefRequestContextSettings& settings,
                                                      CefRefPtr<CefRequestContextHandler> handler);
  // A context on `other`'s storage.
  static CefRefPtr<RequestContextImpl> CreateSharing(CefRefPtr<RequestContextImpl> other,
                                                     CefRefPtr<CefRequestContextHandler> handler);

  // Runs `callback` with the engine's browser context id once the
  // context is ready, in a task of the UI thread.
  void WhenReady(std::function<void(const std::string& browser_context_id)> callback);
  // The browser context id; "" until ready.
  std::string browser_context_id();

  // CefPreferenceManager methods:
  bool HasPreference(const CefString& name) override;
  CefRefPtr<CefValue> GetPreference(const CefString& name) override;
  bool CanSetPreference(const CefString& name) override;
  bool SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                     CefString& error) override;

  // CefRequestContext methods:
  bool IsSame(CefRefPtr<CefRequestContext> other) override;
  bool IsSharingWith(CefRefPtr<CefRequestContext> other) override;
  bool IsGlobal() override { return is_global_; }
  CefRefPtr<CefRequestContextHandler> GetHandler() override { return handler_; }
  CefString GetCachePath() override { return cache_path_; }
  void SetContentSetting(const CefString& requesting_url,
                         const CefString& top_level_url,
                         cef_content_setting_types_t content_type,
                         cef_content_setting_values_t value) override;
  void LoadExtension(const CefString& root_directory,
                     CefRefPtr<CefDictionaryValue> manifest,
                     CefRefPtr<CefExtensionHandler> handler) override;
  void SetChromeColorScheme(cef_color_variant_t variant, cef_color_t user_color) override;
  cef_color_variant_t GetChromeColorSchemeMode() override;
  cef_color_t GetChromeColorSchemeColor() override;

 private:
  RequestContextImpl(bool is_global, CefRefPtr<RequestContextImpl> storage_owner,
                     std::string cache_path, CefRefPtr<CefRequestContextHandler> handler);
  ~RequestContextImpl() override;

  // The context whose browser context this one uses (itself when it owns one).
  RequestContextImpl* storage_owner();
  // UI thread: the owned browser context exists (`id`), or could not be made (nullopt).
  void OnBrowserContextCreated(std::optional<std::string> id);
  // UI thread: the storage is ready; tells the handler and the waiters.
  void OnReady(const std::string& id);

  const bool is_global_;
  const CefRefPtr<RequestContextImpl> storage_owner_;  // null when this one owns its storage
  const std::string cache_path_;
  const CefRefPtr<CefRequestContextHandler> handler_;
  // Kept by the context that owns the storage.
  ColorScheme color_scheme_;

  std::mutex mutex_;
  std::optional<std::string> browser_context_id_;  // set once ready
  std::vector<std::function<void(const std::string&)>> waiters_;

  IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_REQUEST_CONTEXT_IMPL_H_
