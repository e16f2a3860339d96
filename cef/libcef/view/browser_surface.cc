/*
 * Connects a browser's page with the place that shows it: input calls go to the InputForwarder,
 * and devtools sessions feed the screencast, whose frames reach OnFrame. An attached session with
 * documents first gets the picker script; after the reply, a page session goes on to StartSession,
 * which adds listeners, enables page events and attaches the screencast. That happens on the
 * reader thread, while navigations and page drags are posted to the main thread. Both paths carry
 * a weak reference to the Lifetime and check its flag before they use the surface.
 */
#include "libcef/view/browser_surface.h"

#include "include/base/cef_logging.h"
#include "include/cef_focus_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/thread_checks.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/menu/context_menu.h"
#include "libcef/view/input_forwarder.h"
#include "libcef/view/screencast.h"
#include "platform/main_thread.h"
#include "platform/view.h"

namespace cef_internal {

using cef_engine::devtools::SessionSetUp;

namespace {

// Headless Chromium paints the pickers of <select> elements in widgets of their own, which
// the page's frames do not show: every document gets its pickers drawn in the page.
constexpr char kInPagePickers[] =
    "(() => { const sheet = new CSSStyleSheet();"
    " sheet.replaceSync('select, ::picker(select) { appearance: base-select; }');"
    " document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet]; })();";

namespace page = cef_engine::protocol::page;

// Only child frames have a parent id, so an iframe's navigation does not take the focus.
bool IsMainFrame(const page::FrameNavigatedEvent& event) {
  return !event.frame.parent_id;
}

cef_engine::protocol::emulation::SetFocusEmulationEnabled FocusEmulation(bool enabled) {
  return {.enabled = enabled};
}

}  // namespace

BrowserSurface::BrowserSurface(BrowserInternal* browser, bool device_pixel_frames)
    : browser_(browser),
      input_(std::make_unique<InputForwarder>(browser)),
      context_menu_(std::make_shared<ContextMenu>(browser)),
      screencast_(std::make_unique<Screencast>(
          browser->connection(), device_pixel_frames,
          [this](const platform::Image& frame) { OnFrame(frame); })) {}

BrowserSurface::~BrowserSurface() {
  {
    // Waits for a StartSession under way on the reader thread, which runs under the same lock.
    // Once the flag is false no later reply starts one, so the listener list can be read below
    // without the lock.
    std::lock_guard<std::mutex> lock(lifetime_->mutex);
    lifetime_->alive = false;
  }
  for (const auto listener : navigation_listeners_)
    browser_->connection()->RemoveEventListener(listener);
}

void BrowserSurface::SetFocus(bool focus) {
  REQUIRE_UI_THREAD();
  if (focus)
    TakeFocus(FOCUS_SOURCE_SYSTEM);
  else
    ReleaseFocus();
}

void BrowserSurface::SendKeyEvent(const CefKeyEvent& event) {
  // Keys from the host come without an OS event; BrowserView has one and calls the forwarder
  // itself.
  input_->SendKeyEvent(event, nullptr);
}

void BrowserSurface::SendMouseClickEvent(const CefMouseEvent& event,
                                         cef_mouse_button_type_t type, bool mouse_up,
                                         int click_count) {
  input_->SendMouseClick(event, type, mouse_up, click_count);
  if (type == MBT_RIGHT && !mouse_up) {
    // The page has been sent the click by now. The menu is handed an owning pointer to the view,
    // or null for a windowless surface.
    platform::View* shown_in = view();
    context_menu_->Open(event, shown_in ? shown_in->shared_from_this() : nullptr);
  }
}

void BrowserSurface::SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) {
  input_->SendMouseMove(event, mouse_leave);
}

void BrowserSurface::SendMouseWheelEvent(const CefMouseEvent& event, int delta_x,
                                         int delta_y) {
  input_->SendMouseWheel(event, delta_x, delta_y);
}

void BrowserSurface::SendTouchEvent(const CefTouchEvent& event) {
  input_->SendTouch(event);
}

void BrowserSurface::OnSessionAttached(const std::shared_ptr<SessionSetUp>& set_up) {
  if (!set_up->has_documents())
    return;
  // The handler keeps `set_up` alive until the reply comes, but holds the lifetime weakly, since
  // the surface may be gone by then.
  set_up->Send(
      page::AddScriptToEvaluateOnNewDocument{.source = kInPagePickers},
      [this, lifetime = std::weak_ptr<Lifetime>(lifetime_), set_up](const auto& reply) {
        // A failure costs only the in-page pickers; the session is started all the same.
        if (!reply.ok())
          LOG(WARNING) << "Pickers stay outside the page: " << reply.error->message;
        // Declared before the lock guard and so destroyed after it: the mutex still exists when
        // the guard unlocks it.
        std::shared_ptr<Lifetime> alive = lifetime.lock();
        if (set_up->target_type() != "page" || !alive)
          return;
        // Held until StartSession returns. The destructor needs this lock to clear the flag, so
        // the surface cannot go away halfway through.
        std::lock_guard<std::mutex> lock(alive->mutex);
        if (alive->alive)
          StartSession(*set_up);
      });
}

void BrowserSurface::OnSessionDetached(const std::string& session_id) {
  // No type check here, so the id may belong to a session that the screencast was never attached
  // to.
  screencast_->Detach(session_id);
}

void BrowserSurface::StartSession(SessionSetUp& set_up) {
  REQUIRE_READER_THREAD();
  // Only the first page session registers the listeners. They go in before page::Enable, so that
  // the events it turns on find them in place.
  if (navigation_listeners_.empty()) {
    using Routes = cef_engine::devtools::EventTable<BrowserSurface>;
    static const Routes kRoutes = {
        Routes::On(&BrowserSurface::OnPageNavigated, IsMainFrame),
        Routes::On(&BrowserSurface::OnDragIntercepted),
    };
    navigation_listeners_ = kRoutes.Listen(
        browser_->connection(), set_up.session_id(),
        [this, lifetime = std::weak_ptr<Lifetime>(lifetime_)](
            std::function<void(BrowserSurface&)> call) {
          platform::PostToMainThread([this, lifetime, call = std::move(call)] {
            // The flag is read without the lock because this task and the destructor both run on
            // the main thread, so it cannot change before the call is done.
            std::shared_ptr<Lifetime> alive = lifetime.lock();
            if (alive && alive->alive)
              call(*this);
          });
        });
  }
  set_up.Enable(page::Enable{});
  // Asked on the reader thread, so an override must not depend on main-thread state.
  if (RunsPageDrags()) {
    set_up.Send(cef_engine::protocol::input::SetInterceptDrags{.enabled = true},
                [](const auto& reply) {
                  if (!reply.ok())
                    LOG(WARNING) << "The engine runs the page's drags: " << reply.error->message;
                });
  }
  screencast_->Attach(set_up.session_id(), set_up.Part());
}

void BrowserSurface::OnPageNavigated(const page::FrameNavigatedEvent& event) {
  OnMainFrameNavigated();
}

void BrowserSurface::OnDragIntercepted(
    const cef_engine::protocol::input::DragInterceptedEvent& event) {
  OnPageDragStarted(event.data);
}

void BrowserSurface::ImeSetComposition(const CefString& text, const CefRange& replacement_range,
                                       const CefRange& selection_range) {
  input_->SetComposition(text, replacement_range, selection_range);
}

void BrowserSurface::ImeCommitText(const CefString& text, const CefRange& replacement_range) {
  input_->CommitText(text, replacement_range);
}

void BrowserSurface::ImeFinishComposingText() {
  input_->FinishComposingText();
}

void BrowserSurface::ImeCancelComposition() {
  input_->CancelComposition();
}

void BrowserSurface::OnMainFrameNavigated() {
  TakeFocus(FOCUS_SOURCE_NAVIGATION);
}

// The order counts: the client can refuse before anything changes for the page, and hears
// OnGotFocus only after the command is sent. Without a page session nothing is sent, yet the
// client is still told and the result is true.
bool BrowserSurface::TakeFocus(cef_focus_source_t source) {
  REQUIRE_UI_THREAD();
  if (!browser_->IsValid())
    return false;
  CefRefPtr<CefClient> client = browser_->client();
  CefRefPtr<CefFocusHandler> handler = client ? client->GetFocusHandler() : nullptr;
  // OnSetFocus returns true to refuse the focus.
  if (handler && handler->OnSetFocus(browser_->browser(), source))
    return false;
  const std::string session_id = browser_->page_session_id();
  if (!session_id.empty())
    browser_->connection()->Send(FocusEmulation(true), session_id);
  if (handler)
    handler->OnGotFocus(browser_->browser());
  return true;
}

// The client is neither asked nor told. Without a page session or a valid browser the call does
// nothing.
void BrowserSurface::ReleaseFocus() {
  REQUIRE_UI_THREAD();
  const std::string session_id = browser_->page_session_id();
  if (!session_id.empty() && browser_->IsValid())
    browser_->connection()->Send(FocusEmulation(false), session_id);
}

}  // namespace cef_internal
