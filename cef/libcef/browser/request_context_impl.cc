/*
 * Manages request contexts, whose storage belongs to a browser context in the engine. For an
 * isolated context the id of that storage arrives later: the engine's reply is posted to the UI
 * thread, where OnReady stores the id, tells the handler and runs the callbacks that WhenReady
 * queued. A sharing context holds a reference to the storage's owner and becomes ready through the
 * owner's WhenReady. The color scheme also lives in the owner, so contexts that share storage
 * share one scheme.
 */
#include "libcef/browser/request_context_impl.h"

#include "libcef/browser/extension_impl.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/extension_impl.h"
#include "libcef/browser/preference_manager_impl.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

CefRefPtr<RequestContextImpl> RequestContextImpl::CreateGlobal(
    const std::string& cache_path, const std::string& browser_context_id) {
  CefRefPtr<RequestContextImpl> context =
      new RequestContextImpl(true, nullptr, cache_path, nullptr);
  // The id is known already, so it is set before the context is handed out, and WhenReady never
  // has to queue a callback. OnReady is not needed, as there is no handler to tell.
  context->browser_context_id_ = browser_context_id;
  return context;
}

CefRefPtr<RequestContextImpl> RequestContextImpl::CreateIsolated(
    const CefRequestContextSettings& settings, CefRefPtr<CefRequestContextHandler> handler) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (!engine)
    return nullptr;
  CefRefPtr<RequestContextImpl> context =
      new RequestContextImpl(false, nullptr, settings.cache_path.ToString(), handler);
  // The context is returned before the engine answers. The callback holds a reference, so the
  // context lives until the reply even when the caller drops it.
  engine->connection()->Send(
      cef_engine::protocol::target::CreateBrowserContext{.dispose_on_detach = false}, "",
      [context](const cef_engine::devtools::ReplyOf<
                cef_engine::protocol::target::CreateBrowserContextResult>& reply) {
        std::optional<std::string> id;
        if (reply.ok())
          id = reply.result.browser_context_id;
        else
          LOG(ERROR) << "A request context could not get storage of its own: "
                     << reply.error->message;
        // A failed reply is passed on too, as nullopt, so that the callbacks waiting for this
        // context still run.
        PostWork(TID_UI, [context, id] { context->OnBrowserContextCreated(id); });
      });
  return context;
}

CefRefPtr<RequestContextImpl> RequestContextImpl::CreateSharing(
    CefRefPtr<RequestContextImpl> other, CefRefPtr<CefRequestContextHandler> handler) {
  if (!other || !ChromiumEngine::Current())
    return nullptr;
  // Going to the owner keeps the chain one step long: when a third context shares with a second
  // that shares with a first, the third points straight at the first.
  RequestContextImpl* owner = other->storage_owner();
  CefRefPtr<RequestContextImpl> context = new RequestContextImpl(
      false, owner, owner->cache_path_, handler);
  // The owner may still be waiting for its own id. The callback's reference keeps the new context
  // alive until then.
  owner->WhenReady([context](const std::string& id) { context->OnReady(id); });
  return context;
}

RequestContextImpl::RequestContextImpl(bool is_global,
                                       CefRefPtr<RequestContextImpl> storage_owner,
                                       std::string cache_path,
                                       CefRefPtr<CefRequestContextHandler> handler)
    : is_global_(is_global),
      storage_owner_(std::move(storage_owner)),
      cache_path_(std::move(cache_path)),
      handler_(std::move(handler)) {}

RequestContextImpl::~RequestContextImpl() {
  ChromiumEngine* engine = ChromiumEngine::Current();
  // Disposal is left to the context that had the storage created: a sharing context and the global
  // one return here, as does one that has no id. Sharing contexts hold a reference to their owner,
  // so the owner gets here after they are gone.
  if (storage_owner_ || is_global_ || !engine || !browser_context_id_ ||
      browser_context_id_->empty())
    return;
  engine->connection()->Send(
      cef_engine::protocol::target::DisposeBrowserContext{.browser_context_id =
                                                              *browser_context_id_},
      "");
}

void RequestContextImpl::WhenReady(std::function<void(const std::string&)> callback) {
  // The check and the queueing happen under one lock; otherwise OnReady could store the id and
  // take the waiters in between, and this callback would never run.
  std::unique_lock<std::mutex> lock(mutex_);
  if (!browser_context_id_) {
    waiters_.push_back(std::move(callback));
    return;
  }
  const std::string id = *browser_context_id_;
  lock.unlock();
  // Posted even when the id is known, so the callback runs on the UI thread whichever thread
  // asked, and not inside this call.
  PostWork(TID_UI, [callback = std::move(callback), id] { callback(id); });
}

std::string RequestContextImpl::browser_context_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  // An unready context gives an empty string here; code that needs the real id goes through
  // WhenReady.
  return browser_context_id_.value_or("");
}

bool RequestContextImpl::HasPreference(const CefString& name) {
  return PreferenceStore::HasPreference(name);
}

CefRefPtr<CefValue> RequestContextImpl::GetPreference(const CefString& name) {
  return PreferenceStore::GetPreference(name);
}

bool RequestContextImpl::CanSetPreference(const CefString& name) {
  return PreferenceStore::CanSetPreference(name);
}

bool RequestContextImpl::SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                                       CefString& error) {
  return PreferenceStore::SetPreference(name, value, error);
}

bool RequestContextImpl::IsSame(CefRefPtr<CefRequestContext> other) {
  return other.get() == this;
}

bool RequestContextImpl::IsSharingWith(CefRefPtr<CefRequestContext> other) {
  // The cast gives null for a null context or one of another class, and the answer is then false.
  // A context counts as sharing with itself.
  auto* that = dynamic_cast<RequestContextImpl*>(other.get());
  return that && that->storage_owner() == storage_owner();
}

void RequestContextImpl::SetContentSetting(const CefString& requesting_url,
                                           const CefString& top_level_url,
                                           cef_content_setting_types_t content_type,
                                           cef_content_setting_values_t value) {
  // Popups are decided by CefLifeSpanHandler::OnBeforePopup alone (the engine's popup blocker
  // is off), and no other content setting is kept.
}

void RequestContextImpl::LoadExtension(const CefString& root_directory,
                                       CefRefPtr<CefDictionaryValue> manifest,
                                       CefRefPtr<CefExtensionHandler> handler) {
  ExtensionImpl::Load(root_directory.ToString(), manifest, this, handler);
}

void RequestContextImpl::SetChromeColorScheme(cef_color_variant_t variant,
                                              cef_color_t user_color) {
  // The scheme is stored in the owner, then the browsers of every context with that owner are
  // updated. With two sharing contexts, a change through either one reaches the browsers of both.
  ColorScheme& scheme = storage_owner()->color_scheme_;
  scheme.Set(variant, user_color);
  const cef_color_variant_t mode = scheme.mode();
  for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All()) {
    if (IsSharingWith(browser->GetRequestContext()))
      browser->ApplyColorScheme(mode);
  }
}

cef_color_variant_t RequestContextImpl::GetChromeColorSchemeMode() {
  return storage_owner()->color_scheme_.mode();
}

cef_color_t RequestContextImpl::GetChromeColorSchemeColor() {
  return storage_owner()->color_scheme_.color();
}

RequestContextImpl* RequestContextImpl::storage_owner() {
  return storage_owner_ ? storage_owner_.get() : this;
}

void RequestContextImpl::OnBrowserContextCreated(std::optional<std::string> id) {
  // A failure still makes the context ready, so later WhenReady calls are answered instead of
  // queueing for good.
  OnReady(id.value_or(""));
}

void RequestContextImpl::OnReady(const std::string& id) {
  std::vector<std::function<void(const std::string&)>> waiters;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    browser_context_id_ = id;
    // The waiters are moved out under the lock and run after it is released, because a waiter or
    // the handler may call WhenReady or browser_context_id(), which lock the same mutex.
    waiters.swap(waiters_);
  }
  // The handler hears of the context before any waiter runs, and by then the id is already stored.
  if (handler_)
    handler_->OnRequestContextInitialized(this);
  for (const auto& waiter : waiters)
    waiter(id);
}

}  // namespace cef_internal
