#ifndef CEF_LIBCEF_BROWSER_BROWSER_INTERNAL_H_
#define CEF_LIBCEF_BROWSER_BROWSER_INTERNAL_H_

#include <memory>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_frame.h"

namespace cef_engine::devtools {
class Connection;
class SessionSetUp;
}
namespace cef_engine::protocol::fetch {
struct RequestPausedEvent;
}

namespace cef_internal {

// What the parts of one browser (display, input, request interception) see of it. The browser
// owns them and outlives them. Any thread unless a method says otherwise.
class BrowserInternal {
 public:
  virtual ~BrowserInternal() = default;

  virtual CefRefPtr<CefBrowser> browser() = 0;
  // The client the browser was created with; may be null.
  virtual CefRefPtr<CefClient> client() = 0;
  // The frame the engine calls |devtools_frame_id|; null when the browser does not know it.
  virtual CefRefPtr<CefFrame> FrameForDevToolsId(const std::string& devtools_frame_id) = 0;
  // The protocol connection; valid while the browser lives.
  virtual cef_engine::devtools::Connection* connection() = 0;
  // The session of the browser's page target; "" until attached.
  virtual std::string page_session_id() = 0;
  // The protocol browser context the page lives in ("" for the default one).
  virtual std::string browser_context_id() = 0;
  // False once the browser has closed: events for it are dropped.
  virtual bool IsValid() = 0;
  // Main thread, just before a drop that carries the link `url` reaches the page: the tab the
  // engine opens for it when the page does not take the drop is closed unloaded, and the main
  // frame loads `url` through the client's handlers instead.
  virtual void ExpectDroppedLink(const std::string& url) {}
  // Reader thread: the engine took the request interception's own answer to the paused
  // request |request_id|: it failed it with |error|, or else fulfilled it with |http_status|
  // (an answer to a request the engine had dropped meanwhile is not told). The default
  // follows no loads.
  virtual void OnRequestAnswered(const std::string& request_id, int http_status,
                                 cef_errorcode_t error) {}
  // Reader or UI thread: a document request of the browser's is paused, before it is sent or
  // with its response. The default follows no loads.
  virtual void OnDocumentPaused(const cef_engine::protocol::fetch::RequestPausedEvent& event) {}
};

// A part of a browser that must set up protocol domains on every session of the browser (its
// page, and the iframes and workers attached to it) before the target is let run.
class SessionAgent {
 public:
  virtual ~SessionAgent() = default;

  // Reader, IO or UI thread. The session of |set_up| is attached and waits to run: the agent
  // sends what it needs there through |set_up| and takes a part of it for anything else it
  // waits for (on failure it logs, then still answers).
  virtual void OnSessionAttached(
      const std::shared_ptr<cef_engine::devtools::SessionSetUp>& set_up) = 0;
  // Any thread. The session is gone; drop what belongs to it.
  virtual void OnSessionDetached(const std::string& session_id) = 0;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_INTERNAL_H_
