/*
 * Creates browsers and request contexts for the public API's static functions. Both browser
 * functions pack their arguments with ParamsOf and end in BrowserHostImpl::Create, but
 * CreateBrowser hands that step to RunOnUiThread, while CreateBrowserSync has to be on the UI
 * thread already and returns the browser itself. The context functions forward to the current
 * ChromiumEngine or to RequestContextImpl.
 */
#include "libcef/browser/browser_entry_points.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/request_context_impl.h"
#include "libcef/browser/thread_util.h"

namespace cef_internal {
namespace {

BrowserHostImpl::CreateParams ParamsOf(const CefWindowInfo& window_info,
                                       CefRefPtr<CefClient> client,
                                       const CefString& url,
                                       const CefBrowserSettings& settings,
                                       CefRefPtr<CefDictionaryValue> extra_info,
                                       CefRefPtr<CefRequestContext> request_context) {
  BrowserHostImpl::CreateParams params;
  params.window_info = window_info;
  params.client = client;
  params.url = url.ToString();
  params.settings = settings;
  params.extra_info = extra_info;
  // The cast gives null both for a null context and for one that is not a RequestContextImpl, so
  // the two look the same to Create.
  params.request_context = dynamic_cast<RequestContextImpl*>(request_context.get());
  return params;
}

}  // namespace

bool CreateBrowser(const CefWindowInfo& window_info,
                   CefRefPtr<CefClient> client,
                   const CefString& url,
                   const CefBrowserSettings& settings,
                   CefRefPtr<CefDictionaryValue> extra_info,
                   CefRefPtr<CefRequestContext> request_context) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  // Checked on the calling thread, so that a missing or finished engine is reported at once
  // through the return value.
  if (!engine || engine->gone())
    return false;
  BrowserHostImpl::CreateParams params =
      ParamsOf(window_info, client, url, settings, extra_info, request_context);
  // `params` is captured by copy because the caller's references may be gone when the task runs. A
  // failure in Create is only logged, as true may already have been returned.
  RunOnUiThread([params] {
    if (!BrowserHostImpl::Create(params))
      LOG(ERROR) << "No browser is created while the engine does not run";
  });
  return true;
}

CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& window_info,
                                        CefRefPtr<CefClient> client,
                                        const CefString& url,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context) {
  // The result is needed at once, so a call from another thread is refused with null instead of
  // being passed on.
  if (!OnUiThread()) {
    LOG(ERROR) << "CefBrowserHost::CreateBrowserSync must be called on the UI thread";
    return nullptr;
  }
  return BrowserHostImpl::Create(
      ParamsOf(window_info, client, url, settings, extra_info, request_context));
}

CefRefPtr<CefRequestContext> GlobalRequestContext() {
  ChromiumEngine* engine = ChromiumEngine::Current();
  // Null while there is no current engine.
  return engine ? engine->global_context() : nullptr;
}

CefRefPtr<CefRequestContext> CreateRequestContext(const CefRequestContextSettings& settings,
                                                  CefRefPtr<CefRequestContextHandler> handler) {
  return RequestContextImpl::CreateIsolated(settings, handler);
}

CefRefPtr<CefRequestContext> CreateSharedRequestContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler) {
  // As in ParamsOf, a null `other` or one of another class arrives as null.
  return RequestContextImpl::CreateSharing(dynamic_cast<RequestContextImpl*>(other.get()),
                                           handler);
}

}  // namespace cef_internal
