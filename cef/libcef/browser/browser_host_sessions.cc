// The protocol sessions of a browser: the page's, and those of its out-of-process iframes and
// workers, each set up by the browser and its session agents before the target runs.
#include "libcef/devtools/thread_checks.h"
#include "libcef/browser/browser_host_sessions.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/page_script.h"
#include "libcef/browser/ready_barrier.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/sessions.h"

namespace cef_internal {

namespace protocol = cef_engine::protocol;

namespace {

bool IsDocumentTarget(const std::string& type) {
  return type == "page" || type == "iframe";
}

}  // namespace

BrowserSessions::BrowserSessions(Delegate* delegate, CefBaseRefCounted* owner,
                                 cef_engine::devtools::Connection* connection)
    : delegate_(delegate), owner_(owner), connection_(connection) {}

BrowserSessions::~BrowserSessions() {
  DetachAll();
}

void BrowserSessions::AddAgent(SessionAgent* agent) {
  agents_.push_back(agent);
}

void BrowserSessions::Attach(const std::string& session_id, const std::string& type,
                             std::function<void()> on_running) {
  std::lock_guard<std::mutex> agents_lock(agents_mutex_);
  if (detached_all_)
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    types_[session_id] = type;
    using Routes = cef_engine::devtools::EventTable<BrowserSessions>;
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
  auto barrier = ReadyBarrier::Make(agents_.size() + 1, [connection = connection_, session_id,
                                                        on_running] {
    connection->Send(protocol::runtime::RunIfWaitingForDebugger{}, session_id,
                      [session_id](const auto& reply) {
                        if (!reply.ok())
                          LOG(WARNING) << "Session " << session_id
                                       << " did not start: " << reply.error->message;
                      });
    if (on_running)
      on_running();
  });
  SetUp(session_id, type, barrier->Part());
  for (SessionAgent* agent : agents_)
    agent->OnSessionAttached(session_id, type, barrier->Part());
}

bool BrowserSessions::Has(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return types_.count(session_id) > 0;
}

void BrowserSessions::DetachAll() {
  std::lock_guard<std::mutex> agents_lock(agents_mutex_);
  if (detached_all_)
    return;
  detached_all_ = true;
  std::vector<std::string> sessions;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : types_)
      sessions.push_back(entry.first);
    types_.clear();
    listeners.swap(listeners_);
  }
  for (const auto id : listeners)
    connection_->RemoveEventListener(id);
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
  for (SessionAgent* agent : agents_)
    agent->OnSessionDetached(session_id);
}

void BrowserSessions::OnRequestedNavigation(
    const protocol::page::FrameRequestedNavigationEvent& event) {
  REQUIRE_READER_THREAD();
  delegate_->OnNavigationRequested(event);
}

void BrowserSessions::SetUp(const std::string& session_id, const std::string& type,
                            std::function<void()> ready) {
  if (!IsDocumentTarget(type)) {
    ready();
    return;
  }
  // Replies come in the order of the commands: the last one's means the session is set up.
  auto send = [this, &session_id](const auto& command, std::function<void()> then = nullptr) {
    using Command = std::decay_t<decltype(command)>;
    connection_->Send(command, session_id, [session_id, then](const auto& reply) {
      if (!reply.ok())
        LOG(WARNING) << Command::kMethod << " failed on session " << session_id << ": "
                     << reply.error->message;
      if (then)
        then();
    });
  };
  send(protocol::page::Enable{});
  send(protocol::runtime::Enable{});
  send(protocol::network::Enable{});
  send(protocol::runtime::AddBinding{.name = kPageBindingName});
  // Also run at once in the documents a paused target already has (a popup's first one).
  using AddScript = protocol::page::AddScriptToEvaluateOnNewDocument;
  send(AddScript{.source = FrameworkPageScript(), .run_immediately = true});
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (engine && !engine->renderer_script().empty())
    send(AddScript{.source = engine->renderer_script(), .run_immediately = true});
  // File inputs ask the browser (a platform panel) instead of the engine's own dialog.
  send(protocol::page::SetInterceptFileChooserDialog{.enabled = true});
  send(protocol::target::SetAutoAttach{
           .auto_attach = true, .wait_for_debugger_on_start = true, .flatten = true},
       std::move(ready));
}

}  // namespace cef_internal
