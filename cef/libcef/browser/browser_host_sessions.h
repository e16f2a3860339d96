#ifndef CEF_LIBCEF_BROWSER_BROWSER_HOST_SESSIONS_H_
#define CEF_LIBCEF_BROWSER_BROWSER_HOST_SESSIONS_H_

#include <json/value.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_base.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// The protocol sessions of one browser: its page's and, attached by the engine as they
// appear, those of the page's out-of-process iframes and workers. Each session is set up (the
// page primitives, the application's renderer script, the domains the browser reads) and
// given to every session agent; it runs once all of them are ready. Any thread.
class BrowserSessions {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // `session_id` attached (on the thread Attach runs on); the delegate listens to its events
    // from now on.
    // The listeners go when the sessions are detached.
    virtual std::vector<cef_engine::devtools::Connection::ListenerId> ListenToSession(
        const std::string& session_id) = 0;
    // Reader thread, before the page's own listeners: the page asks a frame to navigate.
    virtual void OnNavigationRequested(
        const cef_engine::protocol::page::FrameRequestedNavigationEvent& event) = 0;
  };

  // `owner` (the browser) is kept alive while a session's event is being handled.
  BrowserSessions(Delegate* delegate, CefBaseRefCounted* owner,
                  cef_engine::devtools::Connection* connection);
  // DetachAll()s.
  ~BrowserSessions();

  BrowserSessions(const BrowserSessions&) = delete;
  BrowserSessions& operator=(const BrowserSessions&) = delete;

  // Before the first Attach: `agent` (not owned) is told of every session.
  void AddAgent(SessionAgent* agent);
  // Reader thread (UI thread for a popup's page): `session_id` of a target of `type` attached
  // paused. Its events go to the delegate from now on; `on_running` (may be empty) runs once
  // the target was let run.
  void Attach(const std::string& session_id, const std::string& type,
              std::function<void()> on_running);
  bool Has(const std::string& session_id);
  // Reader thread: `session_id` is gone; the agents are told.
  void Detach(const std::string& session_id);
  // Stops listening and tells the agents that every session is gone; nothing attaches later.
  void DetachAll();

 private:
  void OnChildAttached(const cef_engine::protocol::target::AttachedToTargetEvent& event);
  void OnChildDetached(const cef_engine::protocol::target::DetachedFromTargetEvent& event);
  void OnRequestedNavigation(
      const cef_engine::protocol::page::FrameRequestedNavigationEvent& event);
  // The page primitives, the application's renderer script and the domains the browser reads.
  void SetUp(cef_engine::devtools::SessionSetUp& set_up);

  Delegate* const delegate_;
  CefBaseRefCounted* const owner_;
  cef_engine::devtools::Connection* const connection_;
  std::vector<SessionAgent*> agents_;

  // Held while the agents are called, so that none is called once DetachAll returned.
  std::mutex agents_mutex_;
  bool detached_all_ = false;

  std::mutex mutex_;
  std::map<std::string, std::string> types_;  // session id -> target type
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_HOST_SESSIONS_H_
