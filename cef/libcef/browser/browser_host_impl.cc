/*
 * Drives one page target of the engine from creation to teardown and turns the public browser
 * calls into protocol commands. Create() waits for the storage context and asks for a target; the
 * router then reports it through OnPageAttached(), and OnPageReady() announces the browser and
 * starts the first load. Work from other threads is queued through OnUi(), so the order in which
 * it is posted is the order in which it acts. The state moves from creating to running to closed
 * and is checked by much of the queued work. The ids of target and page session, and writes to the
 * state, are guarded by one mutex.
 */
#include "libcef/browser/browser_host_impl.h"

#include "include/base/cef_logging.h"
#include "libcef/accessibility/page_accessibility.h"
#include "libcef/browser/page_controller.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/extension_impl.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/page_message.h"
#include "libcef/browser/page_script.h"
#include "libcef/browser/process_message_impl.h"
#include "libcef/browser/request_context_impl.h"
#include "libcef/browser/target_router.h"
#include "libcef/browser/thread_util.h"
#include "libcef/browser/value_json.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/navigation_history.h"
#include "libcef/network/request_gate.h"
#include "libcef/network/request_interceptor.h"
#include "libcef/view/browser_surface.h"
#include "platform/view.h"
#include "platform/window.h"

namespace cef_internal {

using cef_engine::devtools::Reply;
using cef_engine::devtools::ReplyOf;
namespace protocol = cef_engine::protocol;

CefRefPtr<BrowserHostImpl> BrowserHostImpl::Create(CreateParams params) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (!engine || engine->gone())
    return nullptr;
  // Init() and the popups opened later use the context without a check, so it is settled before
  // the constructor takes the parameters.
  if (!params.request_context)
    params.request_context = engine->global_context();
  CefRefPtr<BrowserHostImpl> browser = new BrowserHostImpl(
      BrowserRegistry::Get().NextBrowserId(), std::move(params), false, engine->connection());
  browser->Init();
  // The callback holds a reference, so the browser outlives the wait even if the application drops
  // its own. Init() has already run, so the parts exist before a target can attach.
  browser->params_.request_context->WhenReady(
      [browser](const std::string& browser_context_id) {
        browser->CreateTarget(browser_context_id);
      });
  return browser;
}

// Members initialize in declaration order, not in the order of this list. `windowless_` is
// declared before `params_` and so reads the argument before it is moved from; `client_`,
// `frames_`, `history_` and `pending_url_` come after `params_` and must read the member.
BrowserHostImpl::BrowserHostImpl(int id, CreateParams params, bool is_popup,
                                 cef_engine::devtools::Connection* connection)
    : id_(id),
      is_popup_(is_popup),
      windowless_(params.window_info.windowless_rendering_enabled),
      connection_(connection),
      params_(std::move(params)),
      client_(params_.client),
      frames_(this),
      history_(std::make_shared<NavigationHistory>()),
      pending_url_(params_.url) {}

BrowserHostImpl::~BrowserHostImpl() = default;

// Must run before any session attaches, since the agents are added to `sessions_` here. The
// request context must be set. Registration comes last, so whoever finds the browser in the
// registry finds it with its parts built.
void BrowserHostImpl::Init() {
  REQUIRE_UI_THREAD();
  sessions_ = std::make_unique<BrowserSessions>(this, this, connection_);
  page_ = std::make_unique<PageController>(this);
  color_scheme_ = std::make_unique<ColorSchemeEmulation>(
      connection_, params_.request_context->GetChromeColorSchemeMode());
  sessions_->AddAgent(color_scheme_.get());
  accessibility_ = std::make_shared<PageAccessibility>(this);
  sessions_->AddAgent(accessibility_.get());
  CreateParts();
  BrowserRegistry::Get().Add(this);
}

void BrowserHostImpl::CreateTarget(const std::string& browser_context_id) {
  REQUIRE_UI_THREAD();
  // The browser may have been shut down while the context was getting ready; no target is
  // requested for it then.
  if (state_ != State::kCreating)
    return;
  // The target starts blank and the real URL waits in `pending_url_`, so the first load goes
  // through Navigate() once the sessions are set up and the application has had OnAfterCreated.
  protocol::target::CreateTarget create{.url = "about:blank", .new_window = true};
  if (!browser_context_id.empty())
    create.browser_context_id = browser_context_id;
  CefRefPtr<BrowserHostImpl> self = this;
  connection_->Send(create, "", [self](const ReplyOf<protocol::target::CreateTargetResult>& reply) {
    if (!reply.ok()) {
      LOG(ERROR) << "The engine could not create a page: " << reply.error->message;
      // TearDown() rather than FinishClose(): no page ever existed, so the client gets neither
      // OnAfterCreated nor OnBeforeClose.
      self->OnUi([self] { self->TearDown(); });
      return;
    }
    const std::string target_id = reply.result.target_id;
    {
      // The reply does not run on the UI thread's behalf, and target_id() may be called from any
      // thread, so the id is written under the lock. The lock is released before the router is
      // called.
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->target_id_ = target_id;
    }
    if (ChromiumEngine* engine = ChromiumEngine::Current())
      engine->router().ClaimTarget(target_id, self);
  });
}

std::string BrowserHostImpl::target_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return target_id_;
}

bool BrowserHostImpl::HasSession(const std::string& session_id) {
  return sessions_ && sessions_->Has(session_id);
}

CefRefPtr<FrameImpl> BrowserHostImpl::FindFrame(const std::string& devtools_frame_id) {
  return frames_.Find(devtools_frame_id);
}

// `then` is posted in both branches, never run inside this call, so callers can rely on it coming
// later. Without a page session or an interceptor it runs with the history as it stands.
void BrowserHostImpl::RefreshHistory(std::function<void()> then) {
  REQUIRE_UI_THREAD();
  auto on_ui = [self = CefRefPtr<BrowserHostImpl>(this), then = std::move(then)] {
    if (then)
      self->OnUi(then);
  };
  const std::string session_id = page_session_id();
  if (session_id.empty() || !interceptor_)
    on_ui();
  else
    interceptor_->RefreshHistory(session_id, std::move(on_ui));
}

// The ids are stored first because the later steps, and the work they post, read them. The main
// frame carries the target's own id and has no parent, hence the empty string. The controller
// hears of the page before the sessions attach, so its posted work is queued ahead of
// OnPageReady().
void BrowserHostImpl::OnPageAttached(const cef_engine::devtools::AttachedTarget& target) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target_id_ = target.target_id;
    page_session_id_ = target.session_id;
  }
  frames_.FindOrAdd(target.target_id, "", target.session_id);
  const std::string main_frame_id = target.target_id;
  OnUi([this, main_frame_id] { page_->OnPageAttached(main_frame_id); });
  // What the engine paused of the page goes to its interception (a popup's or tab's first
  // document may have been paused before), and its documents to the loads begun above.
  if (ChromiumEngine* engine = ChromiumEngine::Current())
    engine->request_gate().Own(target.target_id, interceptor_->interception());
  sessions_->Attach(target.session_id, target.type, [this] { OnUi([this] { OnPageReady(); }); });
}

// The page's own session ending is the signal that the target is gone, however the close began;
// CloseBrowser() itself never finishes the closing.
void BrowserHostImpl::OnPageDetached(const std::string& session_id) {
  OnUi([this] { FinishClose(); });
}

// The worker is registered with the gate under this page's target id before its session is set up.
// It has no ready callback, since nothing in the browser's state waits for a worker.
void BrowserHostImpl::OnWorkerAttached(const cef_engine::devtools::AttachedTarget& target) {
  if (ChromiumEngine* engine = ChromiumEngine::Current())
    engine->request_gate().AddWorker(target.target_id, target_id());
  sessions_->Attach(target.session_id, target.type, nullptr);
}

void BrowserHostImpl::OnWorkerDetached(const std::string& session_id) {
  sessions_->Detach(session_id);
}

// Decides on the UI thread between four outcomes: the browser has closed, the popup is really a
// dropped link, the client refuses it, or it becomes a browser. In the first three the target must
// be closed here, as no browser will own it.
void BrowserHostImpl::OnPopupAttached(const cef_engine::devtools::AttachedTarget& target,
                                      const std::string& opener_frame_id) {
  REQUIRE_READER_THREAD();
  OnUi([this, target, opener_frame_id] {
    if (state_ == State::kClosed) {
      ClosePausedTarget(target);
      return;
    }
    // The page did not take a dropped link: it loads here, through the client's handlers.
    if (std::optional<std::string> link = page_->TakeDroppedLink()) {
      ClosePausedTarget(target);
      Navigate(target_id(), *link, TT_EXPLICIT);
      return;
    }
    // The popup shares its opener's client, settings and request context. No URL is set, because
    // the target already exists and the engine loads its document.
    CreateParams params;
    params.client = client_;
    params.settings = params_.settings;
    params.request_context = params_.request_context;
    if (!page_->AllowPopup(target, opener_frame_id, params)) {
      ClosePausedTarget(target);
      return;
    }
    CefRefPtr<BrowserHostImpl> popup = new BrowserHostImpl(
        BrowserRegistry::Get().NextBrowserId(), std::move(params), true, connection_);
    popup->Init();
    // Takes the place of CreateTarget() for a popup: the target is already attached, so the new
    // browser joins the same path at this point, after Init().
    popup->OnPageAttached(target);
  });
}

void BrowserHostImpl::ClosePausedTarget(const cef_engine::devtools::AttachedTarget& target) {
  // A paused popup may hold up its opener's renderer, so it is let run before it closes: the
  // engine's RequestGate holds every request of a page no browser owns, so none reaches the
  // network.
  cef_engine::devtools::Connection* connection = connection_;
  const std::string target_id = target.target_id;
  // The close is sent only when the engine has answered the run command, whether that succeeded or
  // not. The callback captures the connection and the id instead of the browser, so it does not
  // depend on the browser still being there.
  connection_->Send(protocol::runtime::RunIfWaitingForDebugger{}, target.session_id,
                    [connection, target_id](const auto&) {
                      connection->Send(protocol::target::CloseTarget{.target_id = target_id}, "");
                    });
}

void BrowserHostImpl::OnTargetCrashed(const std::string& status, int error_code) {
  OnUi([this, status, error_code] {
    if (state_ != State::kClosed)
      page_->OnCrashed(status, error_code);
  });
}

// The termination is reported while the browser is still open, then the usual closing callbacks
// follow. ShutDown() skips both and only drops the parts.
void BrowserHostImpl::OnEngineGone(cef_termination_status_t status, int error_code,
                                   const std::string& error_string) {
  REQUIRE_UI_THREAD();
  if (state_ == State::kClosed)
    return;
  page_->OnTerminated(status, error_code, error_string);
  FinishClose();
}

void BrowserHostImpl::ShutDown() {
  REQUIRE_UI_THREAD();
  if (state_ != State::kClosed)
    TearDown();
}

void BrowserHostImpl::OnPageReady() {
  REQUIRE_UI_THREAD();
  // The work was queued when the page became ready; a teardown may have come in between, and a
  // closed browser must not go back to running.
  if (state_ != State::kCreating)
    return;
  // The state changes before the client is called, so a load or close that it requests from
  // OnAfterCreated is queued and later meets a running browser.
  set_state(State::kRunning);
  if (!after_created_sent_) {
    after_created_sent_ = true;
    if (CefRefPtr<CefLifeSpanHandler> handler = client_ ? client_->GetLifeSpanHandler() : nullptr)
      handler->OnAfterCreated(this);
  }
  // A close asked for during creation was only remembered. It is carried out now, after
  // OnAfterCreated, and the pending URL is not loaded.
  if (close_requested_) {
    CloseBrowser(force_close_requested_);
    return;
  }
  if (!is_popup_ && !pending_url_.empty())
    Navigate(target_id(), pending_url_, TT_EXPLICIT);
  pending_url_.clear();
}

// Events arrive on the reader thread and are queued one by one, which keeps their order. The state
// is checked when the work runs, not when the event arrives, so events still queued at the close
// are dropped.
std::vector<cef_engine::devtools::Connection::ListenerId> BrowserHostImpl::ListenToSession(
    const std::string& session_id) {
  return PageController::routes().Listen(
      connection_, session_id,
      [self = CefRefPtr<BrowserHostImpl>(this)](std::function<void(PageController&)> call) {
        self->OnUi([self, call = std::move(call)] {
          if (self->state_ != State::kClosed)
            call(*self->page_);
        });
      });
}

// Handled directly on the reader thread rather than posted: the router must expect the tab before
// that thread goes on to the event that attaches it.
void BrowserHostImpl::OnNavigationRequested(
    const protocol::page::FrameRequestedNavigationEvent& event) {
  REQUIRE_READER_THREAD();
  if (!PageController::OpensTab(event))
    return;
  if (ChromiumEngine* engine = ChromiumEngine::Current())
    engine->router().ExpectTab(this);
}

void BrowserHostImpl::ApplyColorScheme(cef_color_variant_t mode) {
  color_scheme_->SetMode(mode);
}

// A frame that has gone is ignored. The navigation is noted before the command leaves, because
// events about it can arrive ahead of the command's answer.
void BrowserHostImpl::Navigate(const std::string& frame_id, const std::string& url,
                               cef_transition_type_t transition,
                               std::optional<LoadedRequest> loaded) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = FindFrame(frame_id);
  if (!frame)
    return;
  NoteNavigation(frame_id, transition, std::move(loaded), url);
  SendNavigate(frame_id, url, frame->session_id());
}

void BrowserHostImpl::SendNavigate(const std::string& frame_id, const std::string& url,
                                   const std::string& session_id) {
  protocol::page::Navigate navigate{.url = url,
                                    .transition_type = protocol::page::TransitionType::kTyped};
  // Page.navigate without a frame id navigates the top frame of the session, so only subframes are
  // named.
  if (frame_id != target_id())
    navigate.frame_id = frame_id;
  CefRefPtr<BrowserHostImpl> self = this;
  connection_->Send(navigate, session_id,
                    [self, frame_id, url,
                     session_id](const ReplyOf<protocol::page::NavigateResult>& reply) {
                      // A frame the engine moves into a process of its own and back loses its
                      // session on the way.
                      const std::string page_session_id = self->page_session_id();
                      // Suppose the frame's session is B and the page's is A. A failure on B is
                      // sent again on A; if A fails too, the two ids are equal and the failure is
                      // reported below, so the retry does not loop.
                      if (!reply.ok() && session_id != page_session_id) {
                        self->OnUi([self, frame_id, url, page_session_id] {
                          self->SendNavigate(frame_id, url, page_session_id);
                        });
                        return;
                      }
                      // There are two kinds of failure: an accepted command can still carry an
                      // error text, while a rejected command has none and is reported as an
                      // invalid URL. An empty string means the navigation started.
                      const std::string error = reply.ok() ? reply.result.error_text.value_or("")
                                                           : "net::ERR_INVALID_URL";
                      const std::string loader_id = reply.result.loader_id.value_or("");
                      self->OnUi([self, frame_id, loader_id, url, error] {
                        self->page_->OnNavigateAnswered(frame_id, loader_id, url, error);
                      });
                    });
}

// An empty entry means there is nothing to go to in that direction. The entry keeps its original
// transition with the history flag added: TT_EXPLICIT (1) becomes 0x01000001.
void BrowserHostImpl::NavigateHistory(const std::optional<NavigationHistory::Entry>& entry) {
  REQUIRE_UI_THREAD();
  if (!entry)
    return;
  NoteNavigation(target_id(),
                 static_cast<cef_transition_type_t>(entry->transition | TT_FORWARD_BACK_FLAG));
  SendToPage(protocol::page::NavigateToHistoryEntry{.entry_id = entry->id});
}

void BrowserHostImpl::NoteNavigation(const std::string& frame_id,
                                     cef_transition_type_t transition,
                                     std::optional<LoadedRequest> loaded,
                                     const std::string& navigate_url) {
  REQUIRE_UI_THREAD();
  // TearDown() drops the interceptor but keeps the controller, so only the former is checked.
  if (interceptor_)
    interceptor_->NoteNavigation(frame_id, transition, std::move(loaded));
  page_->NoteNavigation(frame_id, transition, navigate_url);
}

void BrowserHostImpl::EvaluateInFrame(const std::string& frame_id, std::string expression,
                                      bool user_gesture) {
  page_->Evaluate(frame_id, std::move(expression), user_gesture);
}

// Runs the life-span callbacks in a fixed order: OnAfterCreated if it was never sent, DoClose,
// OnBeforeClose. The state is set first, so closing the window or a late detach that leads back
// here returns at once.
void BrowserHostImpl::FinishClose() {
  REQUIRE_UI_THREAD();
  if (state_ == State::kClosed)
    return;
  set_state(State::kClosed);
  CefRefPtr<CefLifeSpanHandler> handler = client_ ? client_->GetLifeSpanHandler() : nullptr;
  // A target can go away before the page was ready. The client still gets OnAfterCreated, so that
  // its OnBeforeClose is not the first it hears of this browser.
  if (handler && !after_created_sent_)
    handler->OnAfterCreated(this);
  after_created_sent_ = true;
  // A client that returns true from DoClose handles the window itself; otherwise the window that
  // holds the view, if there is one, is asked to close.
  if (!handler || !handler->DoClose(this)) {
    platform::View* view = static_cast<platform::View*>(GetWindowHandle());
    if (platform::Window* window = view ? view->GetWindow() : nullptr)
      window->PerformClose();
  }
  if (handler)
    handler->OnBeforeClose(this);
  // Comes last so that the callbacks above still find the frames, the surface and the registry
  // entry.
  TearDown();
}

// Also reached without FinishClose(), so it sets the state itself. The sessions are detached
// before the accessibility agent is released, because they were given a raw pointer to it. `page_`
// is kept: queued work such as that of Zoom() uses it without checking the state.
void BrowserHostImpl::TearDown() {
  REQUIRE_UI_THREAD();
  set_state(State::kClosed);
  frames_.DetachAll();
  sessions_->DetachAll();
  accessibility_.reset();
  surface_.reset();
  interceptor_.reset();
  BrowserRegistry::Get().Remove(this);
}

// Called only on the UI thread, which is why code there reads `state_` without the lock, while
// IsValid() takes it.
void BrowserHostImpl::set_state(State state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = state;
}

// Posts even when already on the UI thread. The reference held by the posted task is what lets
// `work` capture a bare `this`.
void BrowserHostImpl::OnUi(std::function<void()> work) {
  ++ui_work_waiting_;
  PostWork(TID_UI, [self = CefRefPtr<BrowserHostImpl>(this), work = std::move(work)] {
    // Counted down before the work runs, so NowOrOnUi() called from inside the last waiting piece
    // sees zero and runs at once.
    --self->ui_work_waiting_;
    work();
  });
}

// With one load still queued the count is 1, so a message sent now is posted behind it; with
// nothing queued it is delivered inside the call. Calls from other threads are always posted.
void BrowserHostImpl::NowOrOnUi(std::function<void()> work) {
  if (OnUiThread() && ui_work_waiting_ == 0)
    work();
  else
    OnUi(std::move(work));
}

void BrowserHostImpl::LoadURLInFrame(const std::string& frame_id, const std::string& url) {
  LoadInFrame(frame_id, url, std::nullopt);
}

void BrowserHostImpl::LoadInFrame(const std::string& frame_id, const std::string& url,
                                  std::optional<LoadedRequest> loaded) {
  OnUi([this, frame_id, url, loaded] {
    // Before the page runs only the main frame's URL can be kept, and a later one replaces an
    // earlier one. The method and body of a request have no place there, hence the warning.
    if (state_ == State::kCreating && frame_id == target_id()) {
      if (loaded && (loaded->method != "GET" || !loaded->body.empty()))
        LOG(WARNING) << "A request loaded before the page runs goes as a plain GET: " << url;
      pending_url_ = url;
    } else if (state_ == State::kRunning) {
      Navigate(frame_id, url, TT_EXPLICIT, loaded);
    }
  });
}

void BrowserHostImpl::LoadRequestInFrame(const std::string& frame_id,
                                         CefRefPtr<CefRequest> request) {
  LoadInFrame(frame_id, request->GetURL().ToString(), LoadedRequest::Of(request));
}

void BrowserHostImpl::ExecuteJavaScriptInFrame(const std::string& frame_id,
                                               const std::string& code,
                                               const std::string& script_url,
                                               int start_line) {
  std::string expression = code;
  // The newline keeps the source note on a line of its own; if the code ended in a line comment,
  // the note would otherwise become part of it.
  if (!script_url.empty())
    expression += "\n//# sourceURL=" + script_url;
  OnUi([this, frame_id, expression = std::move(expression)]() mutable {
    EvaluateInFrame(frame_id, std::move(expression), false);
  });
}

void BrowserHostImpl::SendProcessMessageToFrame(const std::string& frame_id,
                                                CefRefPtr<CefProcessMessage> message) {
  // The expression is built before the message is invalidated, since it is made from the message's
  // contents. From then on only the text travels to the UI thread.
  std::string expression = DeliverToPageExpression(message);
  if (auto* sent = dynamic_cast<ProcessMessageImpl*>(message.get()))
    sent->Invalidate();
  NowOrOnUi([this, frame_id, expression = std::move(expression)]() mutable {
    EvaluateInFrame(frame_id, std::move(expression), false);
  });
}

void BrowserHostImpl::EditCommandInFrame(const std::string& frame_id,
                                         const std::string& command) {
  OnUi([this, frame_id, command] {
    CefRefPtr<FrameImpl> frame = FindFrame(frame_id);
    if (!frame || state_ != State::kRunning)
      return;
    // Commands run in the page like its own editing scripts, in order with them, as if the user
    // had asked. Pages cannot read the clipboard, so a paste is the engine's key command, which
    // acts in the focused field.
    if (command != "paste") {
      EvaluateInFrame(frame_id, "document.execCommand('" + command + "')", true);
      return;
    }
    using KeyType = protocol::input::DispatchKeyEvent::Type;
    // The key-down carries the editing command and the key-up completes the stroke. Both go to the
    // frame's own session, which for an out-of-process iframe is not the page's.
    connection_->Send(
        protocol::input::DispatchKeyEvent{.type = KeyType::kRawKeyDown, .commands = {{command}}},
        frame->session_id());
    connection_->Send(protocol::input::DispatchKeyEvent{.type = KeyType::kKeyUp},
                      frame->session_id());
  });
}

bool BrowserHostImpl::IsValid() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ != State::kClosed;
}

void BrowserHostImpl::GoBack() {
  // The entry is looked up when the work runs, not when GoBack() is called, so it reflects what
  // was queued before it.
  OnUi([this] { NavigateHistory(history_->Back()); });
}

void BrowserHostImpl::GoForward() {
  OnUi([this] { NavigateHistory(history_->Forward()); });
}

bool BrowserHostImpl::CanGoBack() {
  return history_->CanGoBack();
}

bool BrowserHostImpl::CanGoForward() {
  return history_->CanGoForward();
}

bool BrowserHostImpl::IsLoading() {
  return page_->loading();
}

void BrowserHostImpl::Reload() {
  OnUi([this] {
    // Noted before the command is sent, as in Navigate(), but without a URL, because a reload is
    // not answered like Page.navigate.
    NoteNavigation(target_id(), TT_RELOAD);
    SendToPage(protocol::page::Reload{});
  });
}

void BrowserHostImpl::ReloadIgnoreCache() {
  OnUi([this] {
    NoteNavigation(target_id(), TT_RELOAD);
    SendToPage(protocol::page::Reload{.ignore_cache = true});
  });
}

void BrowserHostImpl::StopLoad() {
  OnUi([this] {
    // The engine cancels the page's navigations before it answers.
    CefRefPtr<BrowserHostImpl> self = this;
    SendToPage(protocol::page::StopLoading{}, [self](const auto& reply) {
      if (reply.ok())
        self->OnUi([self] { self->page_->OnLoadsStopped(); });
    });
  });
}

bool BrowserHostImpl::HasDocument() {
  return page_->has_document();
}

CefRefPtr<CefExtension> BrowserHostImpl::GetExtension() {
  constexpr char kScheme[] = "chrome-extension://";
  const std::string& url = params_.url;
  if (url.rfind(kScheme, 0) != 0)
    return nullptr;
  const size_t id_start = sizeof(kScheme) - 1;
  return ExtensionImpl::Find(url.substr(id_start, url.find('/', id_start) - id_start));
}

CefRefPtr<CefFrame> BrowserHostImpl::GetMainFrame() {
  return FindFrame(target_id());
}

CefRefPtr<CefFrame> BrowserHostImpl::GetFocusedFrame() {
  if (CefRefPtr<FrameImpl> focused = frames_.Focused())
    return focused;
  return GetMainFrame();
}

CefRefPtr<CefFrame> BrowserHostImpl::GetFrameByIdentifier(const CefString& identifier) {
  return FindFrame(identifier.ToString());
}

size_t BrowserHostImpl::GetFrameCount() {
  return frames_.size();
}

void BrowserHostImpl::GetFrameIdentifiers(std::vector<CefString>& identifiers) {
  identifiers.clear();
  for (const std::string& id : frames_.Ids())
    identifiers.push_back(id);
}

// Only starts the closing; FinishClose() follows when the target detaches. A plain close asks the
// page, which may run its beforeunload handlers, while a forced one goes straight to the target.
void BrowserHostImpl::CloseBrowser(bool force_close) {
  OnUi([this, force_close] {
    if (state_ == State::kClosed)
      return;
    if (state_ == State::kCreating) {
      close_requested_ = true;
      // A forced request is not weakened by a later plain one: true followed by false stays true.
      force_close_requested_ = force_close_requested_ || force_close;
      return;
    }
    if (force_close) {
      CloseTarget();
      return;
    }
    CefRefPtr<BrowserHostImpl> self = this;
    SendToPage(protocol::page::Close{}, [self](const auto& reply) {
      // Also taken when the page has no session, as SendToPage() then answers with an error
      // itself.
      if (!reply.ok())
        self->CloseTarget();
    });
  });
}

void BrowserHostImpl::CloseTarget() {
  // Set before the command goes out, so OnMainFrameStoppedLoading() knows to repeat the close if
  // the page is still running afterwards.
  target_close_sent_ = true;
  connection_->Send(protocol::target::CloseTarget{.target_id = target_id()}, "");
}

void BrowserHostImpl::OnMainFrameStoppedLoading() {
  REQUIRE_UI_THREAD();
  if (target_close_sent_ && state_ == State::kRunning)
    CloseTarget();
}

// Returns true only once the browser is already closed. Otherwise it starts a plain close and
// returns false, so the caller has to ask again later.
bool BrowserHostImpl::TryCloseBrowser() {
  if (!IsValid())
    return true;
  CloseBrowser(false);
  return false;
}

CefRefPtr<CefRequestContext> BrowserHostImpl::GetRequestContext() {
  return params_.request_context;
}

void BrowserHostImpl::Zoom(cef_zoom_command_t command) {
  OnUi([this, command] { page_->Zoom(command); });
}

void BrowserHostImpl::DownloadImage(const CefString& image_url, bool is_favicon,
                                    uint32_t max_image_size, bool bypass_cache,
                                    CefRefPtr<CefDownloadImageCallback> callback) {
  const std::string url = image_url.ToString();
  OnUi([this, url, max_image_size, callback] {
    page_->DownloadImage(url, max_image_size, callback);
  });
}

void BrowserHostImpl::SetAutoResizeEnabled(bool enabled, const CefSize& min_size,
                                           const CefSize& max_size) {
  OnUi([this, enabled, min_size, max_size] { page_->SetAutoResize(enabled, min_size, max_size); });
}

// Returns 0 when nothing was sent, for want of a page session or a method name. A nonzero
// `message_id` comes back as it is; 0 draws from the counter, so two such calls on a new browser
// return 1 and 2. The counter is advanced under the lock because callers may be on different
// threads.
int BrowserHostImpl::ExecuteDevToolsMethod(int message_id, const CefString& method,
                                           CefRefPtr<CefDictionaryValue> params) {
  const std::string session_id = page_session_id();
  if (session_id.empty() || method.empty())
    return 0;
  int id = message_id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (id == 0)
      id = next_devtools_message_id_++;
  }
  const std::string name = method.ToString();
  connection_->Send(name, DictionaryToJson(params), session_id, [name](const Reply& reply) {
    if (!reply.ok())
      LOG(WARNING) << "DevTools method " << name << " failed: " << reply.error->message;
  });
  return id;
}

CefRefPtr<CefNavigationEntry> BrowserHostImpl::GetVisibleNavigationEntry() {
  return history_->Visible();
}

void BrowserHostImpl::SetAccessibilityState(cef_state_t accessibility_state) {
  OnUi([this, accessibility_state] {
    // The accessibility part is gone after teardown, and the default state asks for no change.
    if (!accessibility_ || accessibility_state == STATE_DEFAULT)
      return;
    accessibility_->SetState(accessibility_state);
    // Read after SetState(), so the controller watches according to the new state.
    page_->WatchAccessibility(accessibility_->reporting());
  });
}

void BrowserHostImpl::SetAudioMuted(bool mute) {
  OnUi([this, mute] { page_->SetMuted(mute); });
}

CefRefPtr<CefFrame> BrowserHostImpl::FrameForDevToolsId(const std::string& devtools_frame_id) {
  return FindFrame(devtools_frame_id);
}

std::string BrowserHostImpl::page_session_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return page_session_id_;
}

std::string BrowserHostImpl::browser_context_id() {
  return params_.request_context ? params_.request_context->browser_context_id() : "";
}

// The link noted here is what OnPopupAttached() takes back when the page leaves the drop to the
// engine and a new target appears for it.
void BrowserHostImpl::ExpectDroppedLink(const std::string& url) {
  REQUIRE_UI_THREAD();
  if (state_ != State::kClosed)
    page_->ExpectDroppedLink(url);
}


void BrowserHostImpl::OnRequestAnswered(const std::string& request_id, int http_status,
                                        cef_errorcode_t error) {
  // After the paused request's own events, which reached the UI thread first.
  OnUi([this, request_id, http_status, error] {
    page_->OnRequestAnswered(request_id, http_status, error);
  });
}

void BrowserHostImpl::OnDocumentPaused(const protocol::fetch::RequestPausedEvent& event) {
  // The event is copied into the work, since the reference may not outlast this call.
  OnUi([this, event] {
    if (state_ != State::kClosed)
      page_->OnDocumentPaused(event);
  });
}

}  // namespace cef_internal
