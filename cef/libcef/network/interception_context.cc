#include "libcef/network/interception_context.h"

#include "include/cef_request_handler.h"
#include "libcef/devtools/connection.h"

namespace cef_internal {

InterceptionContext::InterceptionContext(BrowserInternal* browser) : browser_(browser) {}

void InterceptionContext::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  browser_ = nullptr;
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

void InterceptionContext::Send(const std::string& method,
                               const Json::Value& params,
                               const std::string& session_id,
                               cef_engine::devtools::ReplyCallback callback) {
  cef_engine::devtools::Connection* connection = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (browser_)
      connection = browser_->connection();
  }
  if (connection) {
    connection->Send(method, params, session_id, std::move(callback));
  } else if (callback) {
    callback({Json::Value(), cef_engine::devtools::Error{cef_engine::devtools::kErrorEngineGone,
                                                         "The browser is gone"}});
  }
}

}  // namespace cef_internal
