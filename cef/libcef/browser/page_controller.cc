/*
 * Translates the engine's page, frame, runtime and target events into calls on the client's
 * handlers, and sends scripts to the page's frames. Events listed in routes() reach the On...
 * methods; those about loading also go to the LoadTracker, which exists once OnPageAttached has
 * run. Two queues link events that arrive apart: window_opens_ holds requested windows until
 * AllowPopup or TakeDroppedLink takes them, and pending_scripts_ holds scripts until
 * OnContextCreated gives their frame a script context. Mute, accessibility watching and zoom live
 * inside documents, so they are kept here and sent again to new ones. None of this state is
 * locked: it belongs to the UI thread, and work that follows an engine reply is posted back there.
 */
#include "libcef/browser/page_controller.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "include/base/cef_logging.h"
#include "libcef/accessibility/page_accessibility.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/image_impl.h"
#include "libcef/browser/js_dialog_runner.h"
#include "libcef/browser/page_message.h"
#include "libcef/browser/page_script.h"
#include "libcef/browser/thread_util.h"
#include "libcef/browser/value_json.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/open_panel.h"

namespace cef_internal {

using cef_engine::devtools::ReplyOf;
namespace protocol = cef_engine::protocol;
namespace fetch = protocol::fetch;
namespace page = protocol::page;
namespace runtime = protocol::runtime;

namespace {

// Compares the whole text, case included; a status not listed here, the empty one too, becomes
// TS_ABNORMAL_TERMINATION.
cef_termination_status_t TerminationStatusOf(const std::string& status) {
  if (status == "killed")
    return TS_PROCESS_WAS_KILLED;
  if (status == "crashed")
    return TS_PROCESS_CRASHED;
  if (status == "oom")
    return TS_PROCESS_OOM;
  if (status == "failed to launch")
    return TS_LAUNCH_FAILED;
  if (status == "integrity failure")
    return TS_INTEGRITY_FAILURE;
  return TS_ABNORMAL_TERMINATION;
}

// A failed console.assert counts as an error. Types without a case of their own, such as log, info
// or table, end as LOGSEVERITY_INFO.
cef_log_severity_t ConsoleLevelOf(runtime::ConsoleAPICalledEvent::Type type) {
  using Type = runtime::ConsoleAPICalledEvent::Type;
  if (type == Type::kError || type == Type::kAssert)
    return LOGSEVERITY_ERROR;
  if (type == Type::kWarning)
    return LOGSEVERITY_WARNING;
  if (type == Type::kDebug)
    return LOGSEVERITY_VERBOSE;
  return LOGSEVERITY_INFO;
}

// The text a console argument shows as.
std::string ConsoleText(const runtime::RemoteObject& remote_object) {
  // The order matters: a string shows without quotes, other JSON values as JSON, and then come the
  // values JSON cannot hold, such as NaN or -0. Functions and objects passed by reference fall
  // through to their description, and the bare type name is the last resort.
  const Json::Value value = remote_object.value.value_or(Json::Value());
  if (value.isString())
    return value.asString();
  if (!value.isNull())
    return WriteJson(value);
  if (remote_object.unserializable_value)
    return *remote_object.unserializable_value;
  if (remote_object.description)
    return *remote_object.description;
  return ToString(remote_object.type);
}

// A beforeunload dialog also ends as JSDIALOGTYPE_ALERT, so OnDialogOpening records that case in a
// flag of its own.
cef_jsdialog_type_t DialogTypeOf(page::DialogType type) {
  if (type == page::DialogType::kConfirm)
    return JSDIALOGTYPE_CONFIRM;
  if (type == page::DialogType::kPrompt)
    return JSDIALOGTYPE_PROMPT;
  return JSDIALOGTYPE_ALERT;
}

// An entry has to match in full: "toolbar" is found in {"toolbar", "width=400"}, but "width" is
// not.
bool HasFeature(const std::vector<std::string>& features, const std::string& name) {
  return std::find(features.begin(), features.end(), name) != features.end();
}

// Reads the entries of the form name=number and passes over the rest. {"left=10", "width=400",
// "toolbar"} gives x 10 and width 400 with their Set flags, while y and height stay unset. If a
// name comes twice, the later entry wins.
CefPopupFeatures PopupFeaturesOf(const std::vector<std::string>& features, bool is_popup) {
  CefPopupFeatures popup;
  popup.isPopup = is_popup;
  for (const std::string& feature : features) {
    int value = 0;
    if (std::sscanf(feature.c_str(), "left=%d", &value) == 1)
      popup.x = value, popup.xSet = true;
    else if (std::sscanf(feature.c_str(), "top=%d", &value) == 1)
      popup.y = value, popup.ySet = true;
    else if (std::sscanf(feature.c_str(), "width=%d", &value) == 1)
      popup.width = value, popup.widthSet = true;
    else if (std::sscanf(feature.c_str(), "height=%d", &value) == 1)
      popup.height = value, popup.heightSet = true;
  }
  return popup;
}

// A promise of the natural size of the image at `url`, null when it does not load.
std::string ImageSizeExpression(const std::string& url) {
  return "new Promise((resolve) => { const image = new Image();"
         " image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);"
         " image.onerror = () => resolve(null); image.src = " +
         WriteJson(Json::Value(url)) + "; })";
}

// The engine's answer to a script sent to a script context it no longer has; the script did
// not run.
constexpr char kContextGoneError[] = "Cannot find context with specified id";

// The zoom steps of CefBrowserHost::Zoom.
constexpr double kZoomFactors[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0,
                                   1.1,  1.25, 1.5, 1.75, 2.0,  2.5, 3.0, 4.0, 5.0};

// Moves to the neighbouring step of kZoomFactors, which has to stay in ascending order for both
// loops. From 1.0, zooming in gives 1.1 and zooming out gives 0.9. A command that is neither reset
// nor in counts as out.
double NextZoomFactor(double factor, cef_zoom_command_t command) {
  if (command == CEF_ZOOM_COMMAND_RESET)
    return 1.0;
  if (command == CEF_ZOOM_COMMAND_IN) {
    for (double step : kZoomFactors) {
      // The 0.001 margin keeps a factor that equals a step, give or take rounding, from being
      // answered with that same step.
      if (step > factor + 0.001)
        return step;
    }
    // No step is larger, so 5.0 stays 5.0.
    return factor;
  }
  // Starting from the factor itself makes the smallest step its own answer: at 0.25 the first
  // comparison already holds and 0.25 comes back.
  double previous = factor;
  for (double step : kZoomFactors) {
    if (step >= factor - 0.001)
      return previous;
    previous = step;
  }
  // Reached when the factor lies above the whole table; the largest step, 5.0, is then the next
  // one down.
  return previous;
}

}  // namespace

PageController::PageController(BrowserHostImpl* browser) : browser_(browser) {}

PageController::~PageController() = default;

// Until this runs, the tracker_ checks below drop the loading events. A second call replaces the
// tracker together with the load state it had gathered.
void PageController::OnPageAttached(const std::string& main_frame_id) {
  REQUIRE_UI_THREAD();
  tracker_ = std::make_unique<LoadTracker>(this, main_frame_id);
}

// static
bool PageController::OpensTab(const page::FrameRequestedNavigationEvent& event) {
  // Navigations with another disposition are not queued as window opens.
  return event.disposition == page::ClientNavigationDisposition::kNewTab ||
         event.disposition == page::ClientNavigationDisposition::kNewWindow;
}

// static
const PageController::Routes& PageController::routes() {
  // The table names member functions and no particular controller, so a single copy, built on the
  // first call, serves all of them. OnDocumentPaused takes an engine event too but is not listed,
  // so it has to be called directly.
  static const Routes kRoutes = {
      Routes::On(&PageController::OnFrameAttached),
      Routes::On(&PageController::OnFrameNavigated),
      Routes::On(&PageController::OnFrameDetached),
      Routes::On(&PageController::OnFrameRequestedNavigation),
      Routes::On(&PageController::OnFrameStartedNavigating),
      Routes::On(&PageController::OnFrameStartedLoading),
      Routes::On(&PageController::OnFrameStoppedLoading),
      Routes::On(&PageController::OnNavigatedWithinDocument),
      Routes::On(&PageController::OnDialogOpening),
      Routes::On(&PageController::OnDialogClosed),
      Routes::On(&PageController::OnWindowOpen),
      Routes::On(&PageController::OnFileChooserOpened),
      Routes::On(&PageController::OnChildTarget),
      Routes::On(&PageController::OnChildTargetDetached),
      Routes::On(&PageController::OnContextCreated),
      Routes::On(&PageController::OnContextDestroyed),
      Routes::On(&PageController::OnContextsCleared),
      Routes::On(&PageController::OnBindingCalled),
      Routes::On(&PageController::OnConsoleMessage),
      Routes::On(&PageController::OnExceptionThrown),
      Routes::On(&PageController::OnVisibleSecurityState),
  };
  return kRoutes;
}

// A link that opens a tab or window is queued just like a window.open call, so that AllowPopup can
// match the target that follows with its URL and disposition. The tracker hears of the request in
// either case.
void PageController::OnFrameRequestedNavigation(
    const page::FrameRequestedNavigationEvent& event) {
  if (OpensTab(event)) {
    WindowOpen opened;
    opened.url = event.url;
    opened.user_gesture = true;
    // Setting `tab` at all marks the entry as opened by a link; entries from OnWindowOpen leave it
    // unset, and AllowPopup branches on that.
    opened.tab = event.disposition == page::ClientNavigationDisposition::kNewWindow
                     ? CEF_WOD_NEW_WINDOW
                     : CEF_WOD_NEW_BACKGROUND_TAB;
    // A drop is recognised by its exact URL and used up by the first match, so a later click on
    // the same link is an ordinary one.
    opened.dropped_link = !dropped_link_.empty() && event.url == dropped_link_;
    if (opened.dropped_link)
      dropped_link_.clear();
    window_opens_.push_back(std::move(opened));
  }
  if (tracker_)
    tracker_->OnRequestedNavigation(event);
}

void PageController::OnFrameStartedNavigating(
    const page::FrameStartedNavigatingEvent& event) {
  if (tracker_)
    tracker_->OnStartedNavigating(event);
}

void PageController::OnFrameStartedLoading(
    const page::FrameStartedLoadingEvent& event) {
  if (tracker_)
    tracker_->OnStartedLoading(event.frame_id);
}

void PageController::OnFrameStoppedLoading(
    const page::FrameStoppedLoadingEvent& event) {
  // The tracker goes first, so its load state is up to date when the browser is told that the main
  // frame stopped.
  if (tracker_)
    tracker_->OnStoppedLoading(event.frame_id);
  // The main frame's id is the id of the page's target; MainFrame() relies on the same equality.
  if (event.frame_id == browser_->target_id())
    browser_->OnMainFrameStoppedLoading();
}

void PageController::OnNavigatedWithinDocument(
    const page::NavigatedWithinDocumentEvent& event) {
  if (tracker_)
    tracker_->OnNavigatedWithinDocument(event);
}

void PageController::OnDocumentPaused(const fetch::RequestPausedEvent& event) {
  if (tracker_)
    tracker_->OnDocumentPaused(event);
}

void PageController::OnRequestAnswered(const std::string& request_id, int http_status,
                                       cef_errorcode_t error) {
  REQUIRE_UI_THREAD();
  if (tracker_)
    tracker_->OnRequestAnswered(request_id, http_status, error);
}

void PageController::OnLoadsStopped() {
  REQUIRE_UI_THREAD();
  if (tracker_)
    tracker_->OnLoadsStopped();
}

// A repeated title is dropped. The new one is stored before the handler runs, so a handler that
// causes the same title to be reported again does not get a second call.
void PageController::OnTitle(const std::string& title) {
  if (title == title_)
    return;
  title_ = title;
  if (CefRefPtr<CefDisplayHandler> handler = display_handler())
    handler->OnTitleChange(browser_, title);
}

// The engine's own status word is passed on as the error string next to the code derived from it.
void PageController::OnCrashed(const std::string& status, int error_code) {
  OnTerminated(TerminationStatusOf(status), error_code, status);
}

void PageController::OnTerminated(cef_termination_status_t status, int error_code,
                                               const std::string& error_string) {
  REQUIRE_UI_THREAD();
  LOG(WARNING) << "The page of browser " << browser_->GetIdentifier()
               << " ended: " << error_string;
  // Contexts are dropped before the client hears of the end: a frame without a context has its
  // next Evaluate queued for the new document instead of sent to a process that is gone.
  browser_->frames().DropContexts("", std::nullopt);
  if (CefRefPtr<CefRequestHandler> handler = request_handler())
    handler->OnRenderProcessTerminated(browser_, status, error_code, error_string);
}

// Decides whether a newly attached target may become a browser, and fills `params` for it. Targets
// carry no request of their own, so the oldest entry of window_opens_ is taken as the one that
// caused this target; both must therefore arrive in the same order. The entry is used up even if
// the client refuses, or the next target would be paired with it.
bool PageController::AllowPopup(const cef_engine::devtools::AttachedTarget& target,
                                const std::string& opener_frame_id,
                                BrowserHostImpl::CreateParams& params) {
  REQUIRE_UI_THREAD();
  // Stands in when nothing is queued: the target's own URL, treated as a foreground tab.
  WindowOpen opened;
  opened.url = target.url;
  opened.tab = CEF_WOD_NEW_FOREGROUND_TAB;
  if (!window_opens_.empty()) {
    opened = window_opens_.front();
    window_opens_.pop_front();
  }
  // The opener may be unknown or already removed; the request is then put down to the main frame.
  CefRefPtr<CefFrame> frame = browser_->FindFrame(opener_frame_id);
  if (!frame)
    frame = MainFrame();
  if (opened.tab) {
    CefRefPtr<CefRequestHandler> handler = request_handler();
    if (handler &&
        handler->OnOpenURLFromTab(browser_, frame, opened.url, *opened.tab, opened.user_gesture))
      return false;
  }
  // For window.open calls the features decide: without "toolbar" the window is a popup, as with
  // {"width=400"}; with it, or when `tab` is set, it counts as a tab.
  const bool is_popup = !opened.tab && !HasFeature(opened.features, "toolbar");
  const cef_window_open_disposition_t disposition =
      opened.tab ? *opened.tab : (is_popup ? CEF_WOD_NEW_POPUP : CEF_WOD_NEW_FOREGROUND_TAB);
  CefRefPtr<CefLifeSpanHandler> handler = life_span_handler();
  bool no_javascript_access = false;
  // The client can change window_info, client, settings and extra_info in place, which is how its
  // choices reach the new browser. True cancels the popup.
  if (handler && handler->OnBeforePopup(browser_, frame, opened.url, opened.name, disposition,
                                        opened.user_gesture,
                                        PopupFeaturesOf(opened.features, is_popup),
                                        params.window_info, params.client, params.settings,
                                        params.extra_info, &no_javascript_access))
    return false;
  params.url = opened.url;
  return true;
}

// Sets the URL that OnFrameRequestedNavigation should recognise as a drop; a second call replaces
// the first.
void PageController::ExpectDroppedLink(const std::string& url) {
  REQUIRE_UI_THREAD();
  dropped_link_ = url;
}

// Takes the URL of a dropped link, but just when it is at the front of the queue, so entries meant
// for other targets keep their place. Ask before AllowPopup, which removes the front entry
// whatever its kind.
std::optional<std::string> PageController::TakeDroppedLink() {
  REQUIRE_UI_THREAD();
  if (window_opens_.empty() || !window_opens_.front().dropped_link)
    return std::nullopt;
  std::string url = std::move(window_opens_.front().url);
  window_opens_.pop_front();
  return url;
}

void PageController::NoteNavigation(const std::string& frame_id,
                                                 cef_transition_type_t transition,
                                                 const std::string& navigate_url) {
  REQUIRE_UI_THREAD();
  if (tracker_)
    tracker_->NoteNavigation(frame_id, transition, navigate_url);
}

void PageController::OnNavigateAnswered(const std::string& frame_id,
                                                   const std::string& loader_id,
                                                   const std::string& url,
                                                   const std::string& error_text) {
  if (tracker_)
    tracker_->OnNavigateAnswered(frame_id, loader_id, url, error_text);
}

// Runs a script in the frame's current document. An unknown frame drops it, a frame without a
// context queues it, and otherwise it is sent at once with a way back through OnScriptContextGone
// should the context be gone.
void PageController::Evaluate(const std::string& frame_id, std::string expression,
                              bool user_gesture) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  if (!frame)
    return;
  if (!frame->context_id()) {
    // Appending keeps the order of the calls; OnContextCreated sends the scripts in that order.
    pending_scripts_[frame_id].emplace_back(std::move(expression), user_gesture);
    return;
  }
  // The context last heard of may be gone in the engine already (a new document committed,
  // its events still on their way): then the script did not run, and the frame's current
  // document gets it.
  // The expression is not copied for that (page messages carry megabytes): the command gives
  // it back once sent, before the answer's work can run on this thread.
  const int context_id = *frame->context_id();
  // This reference keeps the browser alive until the reply has been dealt with, however late it
  // comes.
  CefRefPtr<BrowserHostImpl> browser = browser_;
  auto sent = std::make_shared<std::string>();
  *sent = SendEvaluate(frame, std::move(expression), user_gesture,
                       [this, browser, frame_id, context_id, sent, user_gesture] {
                         // The browser may have been closed in the meantime; the script is then
                         // dropped rather than sent again.
                         if (browser->IsValid())
                           OnScriptContextGone(frame_id, context_id, std::move(*sent),
                                               user_gesture);
                       });
}

// Sends a script again after the engine reported its context as gone. If it went to context 4 and
// the frame now has 5, it goes to 5; if the frame still shows 4, that id is cleared and Evaluate
// queues the script for the next context.
void PageController::OnScriptContextGone(const std::string& frame_id, int context_id,
                                         std::string expression, bool user_gesture) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  if (!frame)
    return;
  // The comparison protects a newer context that OnContextCreated has set since. Without the
  // reset, a stale id would be tried over and over.
  if (frame->context_id() == context_id)
    frame->set_context_id(std::nullopt);
  Evaluate(frame_id, std::move(expression), user_gesture);
}

void PageController::Zoom(cef_zoom_command_t command) {
  REQUIRE_UI_THREAD();
  zoom_factor_ = NextZoomFactor(zoom_factor_, command);
  ApplyZoom();
}

// Zoom is a CSS style on the main document's root element, so it vanishes with the document and
// OnContextCreated applies it again. Going through Evaluate lets a zoom made between two documents
// wait for the next one. The factor is written with six decimals, 1.1 as '1.100000'.
void PageController::ApplyZoom() {
  if (CefRefPtr<FrameImpl> frame = MainFrame()) {
    Evaluate(frame->id(), "document.documentElement && (document.documentElement.style.zoom = '" +
                              std::to_string(zoom_factor_) + "')",
             false);
  }
}

// Remembers the state as well as sending it, because frames that have no context now, and
// documents still to come, get it from OnContextCreated.
void PageController::SetMuted(bool muted) {
  REQUIRE_UI_THREAD();
  if (muted == muted_)
    return;
  muted_ = muted;
  EvaluateInEveryDocument(SetMutedExpression(muted));
}

void PageController::WatchAccessibility(bool watch) {
  REQUIRE_UI_THREAD();
  if (watch == accessibility_watched_)
    return;
  accessibility_watched_ = watch;
  EvaluateInEveryDocument(WatchAccessibilityExpression(watch));
}

// Skips frames without a context, as SendEvaluate needs one. It asks for no retry either: the
// callers store their state first, and a new context picks it up from there.
void PageController::EvaluateInEveryDocument(const std::string& expression) {
  for (const CefRefPtr<FrameImpl>& frame : browser_->frames().All()) {
    if (frame->context_id())
      SendEvaluate(frame, expression, false);
  }
}

// Has the main document load the image and reports its natural size. With no document to load it
// in, the callback gets status 0 and no image straight away.
void PageController::DownloadImage(const std::string& url, uint32_t max_image_size,
                                                CefRefPtr<CefDownloadImageCallback> callback) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = MainFrame();
  if (!callback)
    return;
  if (!frame || !frame->context_id()) {
    callback->OnDownloadImageFinished(url, 0, nullptr);
    return;
  }
  // await_promise holds the reply back until the image has loaded or failed, and return_by_value
  // delivers the [width, height] array itself instead of a reference to it.
  const protocol::runtime::Evaluate evaluate{.expression = ImageSizeExpression(url),
                                             .context_id = *frame->context_id(),
                                             .return_by_value = true,
                                             .await_promise = true};
  CefRefPtr<BrowserHostImpl> browser = browser_;
  browser_->connection()->Send(
      evaluate, frame->session_id(),
      [browser, url, max_image_size,
       callback](const ReplyOf<protocol::runtime::EvaluateResult>& reply) {
        const Json::Value size = reply.result.result.value.value_or(Json::Value());
        CefRefPtr<CefImage> image;
        int status = 0;
        // The script yields null for an image that does not load; status 0 and a null image then
        // remain.
        if (size.isArray() && size.size() == 2) {
          double width = size[0].asDouble();
          double height = size[1].asDouble();
          const double longest = std::max(width, height);
          // Scales the longer side down to the limit and keeps the proportions: 800x400 with a
          // limit of 200 becomes 200x100. A limit of 0 means none, and smaller images are not
          // enlarged.
          if (max_image_size > 0 && longest > max_image_size) {
            width = width * max_image_size / longest;
            height = height * max_image_size / longest;
          }
          image = new ImageImpl(static_cast<size_t>(width), static_cast<size_t>(height));
          // Says that the image loaded; it is not read from the server's response.
          status = 200;
        }
        PostWork(TID_UI, [browser, callback, url, status, image] {
          callback->OnDownloadImageFinished(url, status, image);
        });
      });
}

// Stores the limits for ReportContentSize, or clears them when disabled. Nothing is measured here:
// the next measurement comes when the main frame ends a load.
void PageController::SetAutoResize(bool enabled, const CefSize& min_size,
                                   const CefSize& max_size) {
  REQUIRE_UI_THREAD();
  auto_resize_.reset();
  if (enabled)
    auto_resize_.emplace(min_size, max_size);
}

// Measures the main document and offers the clamped size to OnAutoResize. Does nothing while
// auto-resize is off or the main frame has no context.
void PageController::ReportContentSize() {
  CefRefPtr<FrameImpl> frame = MainFrame();
  if (!auto_resize_ || !frame || !frame->context_id())
    return;
  const protocol::runtime::Evaluate evaluate{
      .expression = "[document.documentElement.scrollWidth, document.documentElement.scrollHeight]",
      .context_id = *frame->context_id(),
      .return_by_value = true};
  // A copy, so a SetAutoResize call made before the reply does not change the limits of this
  // measurement.
  const auto [min_size, max_size] = *auto_resize_;
  CefRefPtr<BrowserHostImpl> browser = browser_;
  browser_->connection()->Send(
      evaluate, frame->session_id(),
      [browser, min_size, max_size](const ReplyOf<protocol::runtime::EvaluateResult>& reply) {
        const Json::Value size = reply.result.result.value.value_or(Json::Value());
        // A failed script or an unexpected result leaves no pair of numbers, and no size is
        // reported.
        if (!size.isArray() || size.size() != 2 || !size[0].isNumeric() || !size[1].isNumeric())
          return;
        // With limits of 200x100 and 800x600, content of 1000x50 is reported as 800x100.
        // std::clamp requires that neither minimum exceeds its maximum.
        const CefSize content(std::clamp(size[0].asInt(), min_size.width, max_size.width),
                              std::clamp(size[1].asInt(), min_size.height, max_size.height));
        PostWork(TID_UI, [browser, content] {
          CefRefPtr<CefClient> client = browser->client();
          CefRefPtr<CefDisplayHandler> handler = client ? client->GetDisplayHandler() : nullptr;
          // Client and handler are looked up when the task runs, not when the script was sent,
          // because the browser may have closed in between.
          if (browser->IsValid() && handler)
            handler->OnAutoResize(browser, content);
        });
      });
}

void PageController::OnLoadingStateChange(bool is_loading) {
  REQUIRE_UI_THREAD();
  loading_ = is_loading;
  // Holds its own reference to the browser and does not use the controller, since RefreshHistory
  // may run it later.
  auto notify = [browser = CefRefPtr<BrowserHostImpl>(browser_), is_loading] {
    CefRefPtr<CefClient> client = browser->client();
    if (!browser->IsValid() || !client)
      return;
    if (CefRefPtr<CefLoadHandler> handler = client->GetLoadHandler())
      handler->OnLoadingStateChange(browser, is_loading, browser->CanGoBack(),
                                    browser->CanGoForward());
  };
  // The start of a load is reported at once with the history as known. The end waits for fresh
  // history, or CanGoBack and CanGoForward could describe the state before this navigation.
  if (is_loading)
    notify();
  else
    RefreshHistory(notify);
}

void PageController::OnAddressChange(const std::string& url) {
  CefRefPtr<FrameImpl> frame = MainFrame();
  if (!frame)
    return;
  // Set before the handler is called, so a client that asks the frame for its URL there gets the
  // new one.
  frame->SetURL(url);
  RefreshHistory(nullptr);
  if (CefRefPtr<CefDisplayHandler> handler = display_handler())
    handler->OnAddressChange(browser_, frame, url);
}

void PageController::OnLoadStart(const std::string& frame_id, const std::string& url,
                                              const std::string& name,
                                              cef_transition_type_t transition) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  if (!frame)
    return;
  // Recorded whether or not the client has a load handler.
  if (frame->IsMain())
    has_document_ = true;
  if (CefRefPtr<CefLoadHandler> handler = load_handler())
    handler->OnLoadStart(browser_, frame, transition);
}

void PageController::OnLoadEnd(const std::string& frame_id, int http_status_code) {
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  CefRefPtr<CefLoadHandler> handler = load_handler();
  if (frame && handler)
    handler->OnLoadEnd(browser_, frame, http_status_code);
  // Measured at the end of a main frame load, after the client has been told; loads of child
  // frames do not trigger it.
  if (frame && frame->IsMain())
    ReportContentSize();
}

void PageController::OnLoadError(const std::string& frame_id,
                                              cef_errorcode_t error_code,
                                              const std::string& error_text,
                                              const std::string& failed_url) {
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  CefRefPtr<CefLoadHandler> handler = load_handler();
  if (frame && handler)
    handler->OnLoadError(browser_, frame, error_code, error_text, failed_url);
}

void PageController::OnDocumentAvailableInMainFrame() {
  if (CefRefPtr<CefRequestHandler> handler = request_handler())
    handler->OnDocumentAvailableInMainFrame(browser_);
}

void PageController::OnFrameAttached(const page::FrameAttachedEvent& event,
                                                  const std::string& session_id) {
  browser_->frames().FindOrAdd(event.frame_id, event.parent_frame_id, session_id);
}

// The commit can be the first news of a frame, so it is added when missing. A frame without a
// parent is passed on with an empty parent id.
void PageController::OnFrameNavigated(const page::FrameNavigatedEvent& event,
                                                   const std::string& session_id) {
  REQUIRE_UI_THREAD();
  const page::Frame& committed = event.frame;
  CefRefPtr<FrameImpl> frame =
      browser_->frames().FindOrAdd(committed.id, committed.parent_id.value_or(""), session_id);
  frame->SetDocument(CommittedUrl(committed), committed.name.value_or(""));
  // A document that keeps its window (a popup's first page) keeps its script context too.
  if (frame->context_id())
    SendEvaluate(frame, WatchDocumentExpression(), false);
  // Comes after SetDocument, so whatever the tracker reports finds the frame with its new URL and
  // name.
  if (tracker_)
    tracker_->OnNavigated(committed);
}

void PageController::OnFrameDetached(const page::FrameDetachedEvent& event) {
  // Told before the removal, while the frame can still be looked up.
  if (tracker_)
    tracker_->OnFrameDetached(event);
  // In a swap the frame lives on in another process; its object and its queued scripts have to
  // stay for the context it gets there.
  if (event.reason == page::FrameDetachedEvent::Reason::kSwap)
    return;
  // Child frames go with their parent, and scripts queued for any of the removed frames are
  // dropped, as no context will come to run them.
  for (const std::string& id : browser_->frames().RemoveSubtree(event.frame_id))
    pending_scripts_.erase(id);
}

// An iframe in a process of its own is a target whose id equals the frame's id. From here on,
// commands for the frame go to the new session, and OnContextCreated accepts contexts from that
// session alone.
void PageController::OnChildTarget(const protocol::target::AttachedToTargetEvent& event) {
  const protocol::target::TargetInfo& info = event.target_info;
  if (info.type != "iframe")
    return;
  if (CefRefPtr<FrameImpl> frame = browser_->FindFrame(info.target_id))
    frame->set_session_id(event.session_id);
}

// A frame whose own process went away is the page's again.
void PageController::OnChildTargetDetached(
    const protocol::target::DetachedFromTargetEvent& event) {
  browser_->frames().MoveSession(event.session_id, browser_->page_session_id());
}

void PageController::OnContextCreated(const runtime::ExecutionContextCreatedEvent& event,
                                                   const std::string& session_id) {
  REQUIRE_UI_THREAD();
  // The tracker hears of each context, those filtered out below included.
  if (tracker_)
    tracker_->OnContextCreated(event.context);
  const Json::Value aux = event.context.aux_data.value_or(Json::Value());
  // A frame can have further contexts, such as isolated worlds; scripts belong in the default one,
  // where the page's own code runs. Missing aux data reads as false here.
  if (!aux["isDefault"].asBool())
    return;
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(aux["frameId"].asString());
  // A context reported by a session the frame has left must not be stored: its id would be sent to
  // the frame's present session, where it does not belong.
  if (!frame || frame->session_id() != session_id)
    return;
  // Has to come before the scripts below, since SendEvaluate reads the id from the frame.
  frame->set_context_id(event.context.id);
  // A new document starts without the changes made to the one before it, so the stored settings
  // are sent again, ahead of the queued scripts.
  if (muted_)
    SendEvaluate(frame, SetMutedExpression(true), false);
  if (accessibility_watched_)
    SendEvaluate(frame, WatchAccessibilityExpression(true), false);
  // 1.0 is a document's natural state and needs no script.
  if (frame->IsMain() && zoom_factor_ != 1.0)
    ApplyZoom();
  const auto pending = pending_scripts_.find(frame->id());
  if (pending == pending_scripts_.end())
    return;
  // The list is taken out and its entry erased before anything is sent, so each script is sent
  // from the queue once and later ones start a new list.
  std::vector<std::pair<std::string, bool>> scripts = std::move(pending->second);
  pending_scripts_.erase(pending);
  for (auto& [expression, user_gesture] : scripts)
    SendEvaluate(frame, std::move(expression), user_gesture);
}

void PageController::OnContextDestroyed(
    const runtime::ExecutionContextDestroyedEvent& event, const std::string& session_id) {
  // Session and id go together to name the context, as several sessions can serve one page.
  browser_->frames().DropContexts(session_id, event.execution_context_id);
}

void PageController::OnContextsCleared(
    const runtime::ExecutionContextsClearedEvent& event, const std::string& session_id) {
  // No id: this drops all contexts of the session.
  browser_->frames().DropContexts(session_id, std::nullopt);
}

// Receives what pages send through the framework's binding. The payload is either an event of the
// framework's own scripts or a process message for the client.
void PageController::OnBindingCalled(const runtime::BindingCalledEvent& event,
                                                  const std::string& session_id) {
  REQUIRE_UI_THREAD();
  if (event.name != kPageBindingName)
    return;
  CefRefPtr<FrameImpl> frame =
      browser_->frames().FindByContext(event.execution_context_id, session_id);
  // A call can still arrive from a document whose context has been dropped; with no frame to
  // credit it to, it is ignored.
  if (!frame)
    return;
  PagePayload payload = ParsePagePayload(event.payload);
  if (auto* event = std::get_if<FrameworkPageEvent>(&payload)) {
    PageAccessibility* accessibility = browser_->accessibility();
    // Scroll and accessibility events count from any frame. The remaining ones describe the
    // browser as a whole, so they are accepted from the main frame alone; otherwise an iframe's
    // title would replace the page's.
    if (event->name == kScrollEvent && accessibility)
      accessibility->OnPageScrolled();
    else if (event->name == kAccessibilityChangeEvent && accessibility)
      accessibility->OnPageChanged(frame->id());
    else if (frame->IsMain())
      OnFrameworkEvent(event->name, event->value);
    return;
  }
  auto* message = std::get_if<CefRefPtr<CefProcessMessage>>(&payload);
  if (!message) {
    LOG(WARNING) << "A page sent a message the framework cannot read";
    return;
  }
  // The message came from page script, so the client sees it as sent by the renderer process.
  if (CefRefPtr<CefClient> client = browser_->client())
    client->OnProcessMessageReceived(browser_, frame, PID_RENDERER, *message);
}

void PageController::OnFrameworkEvent(const std::string& name,
                                                   const Json::Value& value) {
  CefRefPtr<CefDisplayHandler> handler = display_handler();
  if (name == kTitleEvent) {
    CefRefPtr<FrameImpl> frame = MainFrame();
    const std::string title = value.asString();
    // An untitled page shows its URL as the title.
    OnTitle(title.empty() && frame ? frame->GetURL().ToString() : title);
    return;
  }
  if (name == kFullscreenEvent) {
    if (handler)
      handler->OnFullscreenModeChange(browser_, value.asBool());
    return;
  }
  if (name != kFaviconEvent || !value.isArray())
    return;
  std::vector<std::string> icons;
  for (const Json::Value& icon : value)
    icons.push_back(icon.asString());
  // The lists are compared in order, so the same icons in another order count as a change.
  if (icons == favicons_)
    return;
  // Kept even without a handler, so the next comparison is against what the page last sent.
  favicons_ = icons;
  if (handler)
    handler->OnFaviconURLChange(browser_, std::vector<CefString>(icons.begin(), icons.end()));
}

void PageController::OnConsoleMessage(const runtime::ConsoleAPICalledEvent& event) {
  std::string message;
  // Joins the arguments with single spaces: console.log("a", 1) gives "a 1".
  for (const runtime::RemoteObject& argument : event.args)
    message += (message.empty() ? "" : " ") + ConsoleText(argument);
  runtime::CallFrame top;
  // The first call frame is the innermost one, the place that made the console call.
  if (event.stack_trace && !event.stack_trace->call_frames.empty())
    top = event.stack_trace->call_frames[0];
  ReportConsoleMessage(ConsoleLevelOf(event.type), message, top.url, top.line_number + 1);
}

void PageController::OnExceptionThrown(const runtime::ExceptionThrownEvent& event) {
  const runtime::ExceptionDetails& details = event.exception_details;
  // The exception's description tells more than details.text, which often just says "Uncaught";
  // the text serves thrown values that have no description.
  const std::string description =
      details.exception ? details.exception->description.value_or("") : "";
  ReportConsoleMessage(LOGSEVERITY_ERROR, description.empty() ? details.text : description,
                       details.url.value_or(""), details.line_number + 1);
}

// A handler that returns true has taken care of the message, which then stays out of the log.
void PageController::ReportConsoleMessage(cef_log_severity_t level,
                                                       const std::string& message,
                                                       const std::string& source, int line) {
  CefRefPtr<CefDisplayHandler> handler = display_handler();
  if (handler && handler->OnConsoleMessage(browser_, level, message, source, line))
    return;
  LOG(INFO) << "[CONSOLE(" << line << ")] \"" << message << "\", source: " << source;
}

// The page's scripts stand still until the dialog is answered, so the callback has to be run for
// both outcomes, accepted or dismissed.
void PageController::OnDialogOpening(const page::JavascriptDialogOpeningEvent& event,
                                                  const std::string& session_id) {
  JavaScriptDialog dialog;
  dialog.before_unload = event.type == page::DialogType::kBeforeunload;
  dialog.type = DialogTypeOf(event.type);
  dialog.origin_url = event.url;
  dialog.message = event.message;
  dialog.default_prompt = event.default_prompt.value_or("");
  CefRefPtr<CefJSDialogHandler> handler =
      browser_->client() ? browser_->client()->GetJSDialogHandler() : nullptr;
  cef_engine::devtools::Connection* connection = browser_->connection();
  RunJavaScriptDialog(browser_, handler, dialog,
                      [connection, session_id](bool accept, const std::string& user_input) {
                        // The answer goes to the session that reported the dialog. The connection
                        // is captured as a plain pointer and must outlive the open dialog.
                        connection->Send(protocol::page::HandleJavaScriptDialog{
                                             .accept = accept, .prompt_text = user_input},
                                         session_id);
                      });
}

void PageController::OnDialogClosed(const page::JavascriptDialogClosedEvent& event) {
  CefRefPtr<CefJSDialogHandler> handler =
      browser_->client() ? browser_->client()->GetJSDialogHandler() : nullptr;
  if (handler)
    handler->OnDialogClosed(browser_);
}

void PageController::OnFileChooserOpened(const page::FileChooserOpenedEvent& event,
                                                      const std::string& session_id) {
  const bool multiple = event.mode == page::FileChooserOpenedEvent::Mode::kSelectMultiple;
  const int node = event.backend_node_id.value_or(0);
  cef_engine::devtools::Connection* connection = browser_->connection();
  // In a task of its own, as the panel runs a loop of its own.
  PostWork(TID_UI, [connection, session_id, multiple, node] {
    // RunModal returns once the user is done, which can take any length of time; the captured
    // connection pointer has to stay valid until then.
    platform::OpenPanel panel;
    panel.SetAllowsMultipleSelection(multiple);
    connection->Send(
        protocol::dom::SetFileInputFiles{.files = panel.RunModal(), .backend_node_id = node},
        session_id);
  });
}

// Queues a window.open call for the target that will follow. `tab` stays unset, so AllowPopup
// works out the disposition from the features.
void PageController::OnWindowOpen(const page::WindowOpenEvent& event) {
  WindowOpen opened;
  opened.url = event.url;
  opened.name = event.window_name;
  opened.user_gesture = event.user_gesture;
  opened.features = event.window_features;
  window_opens_.push_back(std::move(opened));
}

// Null while the frame is not known, so callers check the result.
CefRefPtr<FrameImpl> PageController::MainFrame() {
  return browser_->FindFrame(browser_->target_id());
}

void PageController::RefreshHistory(std::function<void()> then) {
  browser_->RefreshHistory(std::move(then));
}

// Sends a script to the frame's context and hands the text back, so that Evaluate can keep it for
// a second try without a copy. The frame must have a context: the id is read unchecked.
std::string PageController::SendEvaluate(CefRefPtr<FrameImpl> frame, std::string expression,
                                         bool user_gesture,
                                         std::function<void()> on_context_gone) {
  protocol::runtime::Evaluate evaluate{.expression = std::move(expression),
                                       .context_id = *frame->context_id()};
  if (user_gesture)
    evaluate.user_gesture = true;
  browser_->connection()->Send(
      evaluate, frame->session_id(),
      [on_context_gone = std::move(on_context_gone)](const auto& reply) {
        // A script that throws still gets a successful reply; an error here means that the engine
        // could not carry out the command.
        if (reply.ok())
          return;
        // Recognised by the exact text of the engine's message. Just this error proves that the
        // script did not run, which makes running it again harmless; other errors are logged.
        if (on_context_gone && reply.error->message == kContextGoneError)
          PostWork(TID_UI, on_context_gone);
        else
          LOG(INFO) << "A script did not run: " << reply.error->message;
      });
  // Without std::move the member would be copied, as a returned member is not moved by itself.
  return std::move(evaluate.expression);
}

// Looked up for each report, as are the three below, and null when there is no client or it offers
// no such handler.
CefRefPtr<CefLoadHandler> PageController::load_handler() {
  CefRefPtr<CefClient> client = browser_->client();
  return client ? client->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> PageController::display_handler() {
  CefRefPtr<CefClient> client = browser_->client();
  return client ? client->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefRequestHandler> PageController::request_handler() {
  CefRefPtr<CefClient> client = browser_->client();
  return client ? client->GetRequestHandler() : nullptr;
}

CefRefPtr<CefLifeSpanHandler> PageController::life_span_handler() {
  CefRefPtr<CefClient> client = browser_->client();
  return client ? client->GetLifeSpanHandler() : nullptr;
}

}  // namespace cef_internal
