// The protocol sessions of a browser: the page's, and those of its out-of-process iframes and
// workers, each set up by the browser and its session agents before the target runs.
#include "libcef/devtools/thread_checks.h"
#include "libcef/browser/browser_host_sessions.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/page_script.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"

namespace cef_internal {

namespace protocol = cef_engine::protocol;
using cef_engine::devtools::SessionSetUp;

BrowserSessions::BrowserSessions(Delegate* delegate, CefBaseRefCounted* owner,
                                 cef_engine::devtools::Connection* connection)
    : delegate_(delegate), owner_(owner), connection_(connection) {}

BrowserSessions::~BrowserSessions() {
  DetachAll();
}

void BrowserSessions::AddAgent(SessionAgent* agent) {
  agents_.push_back(agent);
}

// Holds agents_mutex_ for the whole set-up, so a concurrent DetachAll either finishes first,
// making this return early, or waits and then sees the session recorded here. The lock order is
// agents_mutex_, then mutex_. An agent must not call Attach, Detach or DetachAll from its
// callback, since the mutex is not recursive; Has takes only mutex_ and stays callable.
void BrowserSessions::Attach(const std::string& session_id, const std::string& type,
                             std::function<void()> on_running) {
  std::lock_guard<std::mutex> agents_lock(agents_mutex_);
  if (detached_all_)
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the listeners are added, so Has already answers true when the session's
    // first event arrives.
    types_[session_id] = type;
    using Routes = cef_engine::devtools::EventTable<BrowserSessions>;
    // One table serves all instances: it holds only member pointers, and the lambda below supplies
    // the object for each call.
    static const Routes kRoutes = {
        Routes::On(&BrowserSessions::OnChildAttached),
        Routes::On(&BrowserSessions::OnChildDetached),
        Routes::On(&BrowserSessions::OnRequestedNavigation),
    };
    // Before the delegate's: a child is set up before the page hears of it.
    for (auto id : kRoutes.Listen(connection_, session_id,
                                  [this, owner = CefRefPtr<CefBaseRefCounted>(owner_)](
                                      const std::function<void(BrowserSessions&)>& call) {
                                    call(*this);
                                  }))
      listeners_.push_back(id);
    for (auto id : delegate_->ListenToSession(session_id))
      listeners_.push_back(id);
  }
  // The callback captures the connection and id by value, not this. It runs on_running right after
  // sending the command, without waiting for the reply; a failed reply is only logged.
  auto set_up = SessionSetUp::Begin(connection_, session_id, type, [connection = connection_,
                                                                    session_id, on_running] {
    connection->Send(protocol::runtime::RunIfWaitingForDebugger{}, session_id,
                     [session_id](const auto& reply) {
                       if (!reply.ok())
                         LOG(WARNING) << "Session " << session_id
                                      << " did not start: " << reply.error->message;
                     });
    if (on_running)
      on_running();
  });
  SetUp(*set_up);
  for (SessionAgent* agent : agents_)
    agent->OnSessionAttached(set_up);
  // Must come after the loop: agents take their parts of the set-up there, and the target may run
  // only once these are done.
  set_up->Seal();
}

bool BrowserSessions::Has(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return types_.count(session_id) > 0;
}

void BrowserSessions::DetachAll() {
  std::lock_guard<std::mutex> agents_lock(agents_mutex_);
  if (detached_all_)
    return;
  // Makes later calls return early, so the destructor does nothing more after an explicit
  // DetachAll.
  detached_all_ = true;
  std::vector<std::string> sessions;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners;
  {
    // Empties both lists under mutex_ but releases it before calling out, so an agent can call
    // Has, which by then answers false.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : types_)
      sessions.push_back(entry.first);
    types_.clear();
    listeners.swap(listeners_);
  }
  for (const auto id : listeners)
    connection_->RemoveEventListener(id);
  // With sessions A and B and two agents, this makes four calls: A to both agents, then B to both.
  for (const std::string& session_id : sessions) {
    for (SessionAgent* agent : agents_)
      agent->OnSessionDetached(session_id);
  }
}

void BrowserSessions::OnChildAttached(const protocol::target::AttachedToTargetEvent& event) {
  REQUIRE_READER_THREAD();
  Attach(event.session_id, event.target_info.type, nullptr);
}

void BrowserSessions::OnChildDetached(const protocol::target::DetachedFromTargetEvent& event) {
  REQUIRE_READER_THREAD();
  Detach(event.session_id);
}

void BrowserSessions::Detach(const std::string& session_id) {
  std::lock_guard<std::mutex> agents_lock(agents_mutex_);
  if (detached_all_)
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    types_.erase(session_id);
  }
  // Runs even when the id was not in types_, so agents must accept ids they do not know.
  for (SessionAgent* agent : agents_)
    agent->OnSessionDetached(session_id);
}

void BrowserSessions::OnRequestedNavigation(
    const protocol::page::FrameRequestedNavigationEvent& event) {
  REQUIRE_READER_THREAD();
  delegate_->OnNavigationRequested(event);
}

void BrowserSessions::SetUp(SessionSetUp& set_up) {
  // wait_for_debugger_on_start holds each child paused until its own Attach lets it run; flatten
  // gives it a session id on this same connection.
  const protocol::target::SetAutoAttach attach_children{
      .auto_attach = true, .wait_for_debugger_on_start = true, .flatten = true};
  // Targets without documents get none of the page domains or scripts, and those other than
  // dedicated workers get no commands here at all.
  if (!set_up.has_documents()) {
    // A dedicated worker's own workers are set up like it before they run.
    if (set_up.target_type() == "worker")
      set_up.Send(attach_children);
    return;
  }
  set_up.Enable(protocol::page::Enable{});
  set_up.Enable(protocol::runtime::Enable{});
  set_up.Send(protocol::runtime::AddBinding{.name = kPageBindingName});
  // Also run at once in the documents a paused target already has (a popup's first one).
  using AddScript = protocol::page::AddScriptToEvaluateOnNewDocument;
  set_up.Send(AddScript{.source = FrameworkPageScript(), .run_immediately = true});
  ChromiumEngine* engine = ChromiumEngine::Current();
  // Sent after the framework's script, and skipped when there is no engine or the application
  // supplied no script.
  if (engine && !engine->renderer_script().empty())
    set_up.Send(AddScript{.source = engine->renderer_script(), .run_immediately = true});
  // File inputs ask the browser (a platform panel) instead of the engine's own dialog.
  set_up.Send(protocol::page::SetInterceptFileChooserDialog{.enabled = true});
  set_up.Send(attach_children);
}

}  // namespace cef_internal
