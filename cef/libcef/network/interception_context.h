#ifndef CEF_LIBCEF_NETWORK_INTERCEPTION_CONTEXT_H_
#define CEF_LIBCEF_NETWORK_INTERCEPTION_CONTEXT_H_

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_frame.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol_types.h"

namespace cef_internal {

// What the posted work of one browser's interception sees of the browser: safe to use after
// the browser is gone (everything answers null / false then). Any thread.
class InterceptionContext {
 public:
  explicit InterceptionContext(BrowserInternal* browser);
  InterceptionContext(const InterceptionContext&) = delete;
  InterceptionContext& operator=(const InterceptionContext&) = delete;

  // The browser is going away: from now on nothing reaches it or the engine. Waits for the
  // commands being written to the engine by other threads, so the engine may go next.
  void Detach();

  // False once detached or once the browser has closed.
  bool IsValid();
  CefRefPtr<CefBrowser> browser();
  CefRefPtr<CefClient> client();
  // The client's request handler; null when there is none or the browser is gone.
  CefRefPtr<CefRequestHandler> request_handler();
  // The frame the engine calls `devtools_frame_id`, or null.
  CefRefPtr<CefFrame> frame(const std::string& devtools_frame_id);
  std::string browser_context_id();
  // The browser context for the commands that may name one: nullopt for the default one.
  std::optional<std::string> browser_context();
  // The session of the browser's page; "" when there is none or the browser is gone.
  std::string page_session_id();
  // Tells the browser that a document request of its is paused
  // (BrowserInternal::OnDocumentPaused).
  void OnDocumentPaused(const cef_engine::protocol::fetch::RequestPausedEvent& event);
  // Tells the browser that the engine took an answer to a paused request
  // (BrowserInternal::OnRequestAnswered).
  void OnRequestAnswered(const std::string& request_id, int http_status, cef_errorcode_t error);

  // Sends `command` to `session_id`; once detached `callback` gets kErrorEngineGone.
  template <class Command>
  void Send(const Command& command,
            const std::string& session_id,
            cef_engine::devtools::ReplyCallbackOf<Command> callback = nullptr) {
    ConnectionHold hold(this);
    if (hold.connection()) {
      hold.connection()->Send(command, session_id, std::move(callback));
    } else if (callback) {
      callback({{}, cef_engine::devtools::Error{cef_engine::devtools::kErrorEngineGone,
                                                "The browser is gone"}});
    }
  }

 private:
  // The browser's connection while one command is written to it; null once detached.
  class ConnectionHold {
   public:
    explicit ConnectionHold(InterceptionContext* context);
    ~ConnectionHold();
    cef_engine::devtools::Connection* connection() const { return connection_; }

   private:
    InterceptionContext* context_;
    cef_engine::devtools::Connection* connection_;
  };

  std::mutex mutex_;
  std::condition_variable holds_released_;
  int holds_ = 0;
  BrowserInternal* browser_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_INTERCEPTION_CONTEXT_H_
