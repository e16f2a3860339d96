/*
 * Lets several threads ask about one browser through a raw pointer that is read and cleared under
 * a mutex. Once Detach has cleared it, the getters answer null, false or empty and the two
 * notifications do nothing. Commands take another path: a ConnectionHold counts itself in holds_
 * under the mutex, the command is written with the mutex free, and Detach waits until that count
 * is back at zero.
 */
#include "libcef/network/interception_context.h"

#include "include/cef_request_handler.h"
#include "libcef/devtools/connection.h"

namespace cef_internal {

InterceptionContext::InterceptionContext(BrowserInternal* browser) : browser_(browser) {}

void InterceptionContext::Detach() {
  std::unique_lock<std::mutex> lock(mutex_);
  browser_ = nullptr;
  // The pointer is cleared before the wait, so no new hold can get a connection and the count can
  // only fall. Waiting gives up the mutex, which the hold destructors need to lower the count.
  holds_released_.wait(lock, [this] { return holds_ == 0; });
}

bool InterceptionContext::IsValid() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_ && browser_->IsValid();
}

CefRefPtr<CefBrowser> InterceptionContext::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_ && browser_->IsValid() ? browser_->browser() : nullptr;
}

CefRefPtr<CefClient> InterceptionContext::client() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_ && browser_->IsValid() ? browser_->client() : nullptr;
}

// client() has released the mutex by the time GetRequestHandler runs, so the client's code may
// call back into this context without a deadlock.
CefRefPtr<CefRequestHandler> InterceptionContext::request_handler() {
  CefRefPtr<CefClient> client = this->client();
  return client ? client->GetRequestHandler() : nullptr;
}

CefRefPtr<CefFrame> InterceptionContext::frame(const std::string& devtools_frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!browser_ || devtools_frame_id.empty())
    return nullptr;
  return browser_->FrameForDevToolsId(devtools_frame_id);
}

std::string InterceptionContext::browser_context_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_ ? browser_->browser_context_id() : "";
}

// An empty id, which a detached context also gives, becomes nullopt.
std::optional<std::string> InterceptionContext::browser_context() {
  std::string id = browser_context_id();
  if (id.empty())
    return std::nullopt;
  return id;
}

std::string InterceptionContext::page_session_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_ ? browser_->page_session_id() : "";
}

void InterceptionContext::OnDocumentPaused(
    const cef_engine::protocol::fetch::RequestPausedEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (browser_)
    browser_->OnDocumentPaused(event);
}

void InterceptionContext::OnRequestAnswered(const std::string& request_id, int http_status,
                                            cef_errorcode_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (browser_)
    browser_->OnRequestAnswered(request_id, http_status, error);
}

InterceptionContext::ConnectionHold::ConnectionHold(InterceptionContext* context)
    : context_(context) {
  std::lock_guard<std::mutex> lock(context_->mutex_);
  connection_ = context_->browser_ ? context_->browser_->connection() : nullptr;
  // Counts only when a connection was found; the destructor tests the same pointer, so the two
  // stay balanced.
  if (connection_)
    ++context_->holds_;
}

InterceptionContext::ConnectionHold::~ConnectionHold() {
  if (!connection_)
    return;
  std::lock_guard<std::mutex> lock(context_->mutex_);
  --context_->holds_;
  // Notified with the mutex still held: Detach cannot return from its wait until this destructor
  // has let go of the context's mutex.
  context_->holds_released_.notify_all();
}

}  // namespace cef_internal
