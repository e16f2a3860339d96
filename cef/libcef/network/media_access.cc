/*
 * Holds a page's getUserMedia call while the client is asked for permission. The page script parks
 * the call under an id and reports it through a binding; OnBindingCalled turns the report into a
 * permission question, on the UI thread unless everything is granted at once. The one-shot
 * callback leads to Answer, which sets the engine's permissions and, after their replies,
 * evaluates the script's resume function with the same id.
 */
#include "libcef/network/media_access.h"

#include <atomic>
#include <memory>

#include "include/base/cef_logging.h"
#include "include/cef_permission_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/json_text.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"

namespace cef_internal {

using cef_engine::devtools::SessionSetUp;

namespace {

namespace browser = cef_engine::protocol::browser;
namespace page = cef_engine::protocol::page;
namespace runtime = cef_engine::protocol::runtime;

// The page script spells this name out itself, so the two must change together.
constexpr char kBinding[] = "__cefMediaAccess";

// Holds every getUserMedia call until the browser answered, then makes it as asked.
constexpr char kPageScript[] = R"((function() {
  const devices = navigator.mediaDevices;
  if (!devices || !devices.getUserMedia) return;
  const ask = globalThis.__cefMediaAccess;
  const getUserMedia = devices.getUserMedia.bind(devices);
  const pending = new Map();
  let next = 1;
  Object.defineProperty(globalThis, '__cefMediaAnswer', {value: (id) => {
    const resume = pending.get(id);
    pending.delete(id);
    if (resume) resume();
  }});
  devices.getUserMedia = function(constraints) {
    const id = next++;
    const held = new Promise((resume) => pending.set(id, resume));
    (ask || globalThis.__cefMediaAccess)(JSON.stringify({
      id: id, origin: location.origin,
      audio: !!(constraints && constraints.audio), video: !!(constraints && constraints.video)}));
    return held.then(() => getUserMedia(constraints));
  };
})();)";

// Passes on one answer only: the first of Continue, Cancel and destruction wins, and later ones
// find the function gone.
class MediaAccessCallback : public CefMediaAccessCallback {
 public:
  explicit MediaAccessCallback(std::function<void(uint32_t)> answer) : answer_(std::move(answer)) {}

  // CefMediaAccessCallback methods:
  void Continue(uint32_t allowed_permissions) override { Answer(allowed_permissions); }
  void Cancel() override { Answer(CEF_MEDIA_PERMISSION_NONE); }

 private:
  // A handler that drops the callback without answering denies the request, so the page's call
  // does not stay held.
  ~MediaAccessCallback() override { Answer(CEF_MEDIA_PERMISSION_NONE); }

  void Answer(uint32_t allowed) {
    std::function<void(uint32_t)> answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping under the lock leaves answer_ empty for the next caller. The answer itself runs
      // after the lock is released, since it sends commands to the engine.
      answer.swap(answer_);
    }
    if (answer)
      answer(allowed);
  }

  std::mutex mutex_;
  std::function<void(uint32_t)> answer_;

  IMPLEMENT_REFCOUNTING(MediaAccessCallback);
};

}  // namespace

MediaAccess::MediaAccess(std::shared_ptr<InterceptionContext> context,
                         std::shared_ptr<ExecutionContexts> contexts,
                         bool grant_without_asking)
    : context_(std::move(context)),
      contexts_(std::move(contexts)),
      grant_without_asking_(grant_without_asking) {}

void MediaAccess::Enable(SessionSetUp& set_up) {
  auto log_failure = [](const auto& reply) {
    if (!reply.ok())
      LOG(ERROR) << "Media requests cannot be followed: " << reply.error->message;
  };
  // The binding is added ahead of the script that uses it. The script looks it up as it starts
  // and, if it was not there yet, once more when getUserMedia is called.
  set_up.Send(runtime::AddBinding{.name = kBinding}, log_failure);
  set_up.Send(page::AddScriptToEvaluateOnNewDocument{.source = kPageScript}, log_failure);
  set_up.Enable(runtime::Enable{}, log_failure);
}

// static
const MediaAccess::Routes& MediaAccess::routes() {
  static const Routes kRoutes = {
      Routes::On(&MediaAccess::OnBindingCalled),
  };
  return kRoutes;
}

void MediaAccess::OnBindingCalled(const runtime::BindingCalledEvent& event,
                                  const std::string& session_id) {
  REQUIRE_READER_THREAD();
  // Other bindings of the session report here too and are not media requests.
  if (event.name != kBinding)
    return;
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  Json::Value payload;
  std::string error;
  if (!cef_engine::devtools::ParseJsonText(*reader, event.payload, &payload, &error) ||
      !payload.isObject())
    return;
  const int context_id = event.execution_context_id;
  const std::string frame_id = contexts_->FrameOf(session_id, context_id);
  // With audio true and video false only the audio bit is set; a missing member counts as false.
  const uint32_t requested =
      (payload["audio"].asBool() ? CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE : 0) |
      (payload["video"].asBool() ? CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE : 0);
  const std::string origin = payload["origin"].asString();
  const int call_id = payload["id"].asInt();
  auto self = shared_from_this();
  CefRefPtr<MediaAccessCallback> callback = new MediaAccessCallback(
      [self, session_id, context_id, call_id, origin, requested](uint32_t allowed) {
        // The mask keeps a handler from granting more than was asked: if it allows both devices
        // for an audio request, only audio remains.
        self->Answer(session_id, context_id, call_id, origin, requested, allowed & requested);
      });
  if (grant_without_asking_) {
    // Takes the same path as a handler's answer, but runs Answer right here on the reader thread.
    callback->Continue(requested);
    return;
  }
  // The task owns the callback, so a task destroyed without running still leads to a denial
  // through the callback's destructor.
  PostWork(TID_UI, [self, callback, frame_id, origin, requested] {
    CefRefPtr<CefClient> client = self->context_->client();
    CefRefPtr<CefPermissionHandler> handler = client ? client->GetPermissionHandler() : nullptr;
    // A return of false means the handler did not take the request. If it had already called
    // Continue, the Cancel below has no effect.
    if (!handler || !handler->OnRequestMediaAccessPermission(self->context_->browser(),
                                                             self->context_->frame(frame_id),
                                                             origin, requested, callback.get())) {
      callback->Cancel();
    }
  });
}

void MediaAccess::Answer(const std::string& session_id,
                         int context_id,
                         int call_id,
                         const std::string& origin,
                         uint32_t requested,
                         uint32_t allowed) {
  const std::pair<uint32_t, const char*> kPermissions[] = {
      {CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE, "camera"},
      {CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE, "microphone"},
  };
  // Counts the replies still awaited, plus one for this function, so an early reply cannot resume
  // the page while commands are still being sent. With both devices asked it climbs from 1 to 3,
  // then two replies and the final call bring it to 0.
  auto remaining = std::make_shared<std::atomic<int>>(1);
  auto resume = [this, self = shared_from_this(), session_id, context_id, call_id,
                 remaining](const auto&) {
    // A failed reply counts like a good one; otherwise the page's promise would wait forever.
    if (--*remaining != 0)
      return;
    // Evaluated in the context that made the call, because each document's script has its own
    // pending map with ids starting at 1.
    context_->Send(
        runtime::Evaluate{.expression = "__cefMediaAnswer(" + std::to_string(call_id) + ")",
                          .context_id = context_id},
        session_id);
  };
  using browser::PermissionSetting;
  const std::optional<std::string> browser_context = context_->browser_context();
  for (const auto& [bit, name] : kPermissions) {
    // A device that was not asked for keeps whatever setting the origin already has.
    if (!(requested & bit))
      continue;
    ++*remaining;
    context_->Send(browser::SetPermission{.permission = {.name = name},
                                          .setting = (allowed & bit) ? PermissionSetting::kGranted
                                                                     : PermissionSetting::kDenied,
                                          .origin = origin,
                                          .browser_context_id = browser_context},
                   "", resume);
  }
  // Gives up this function's own count. The page resumes here if all replies are already in or no
  // command was sent.
  resume(cef_engine::devtools::ReplyOf<cef_engine::protocol::Empty>{});
}

}  // namespace cef_internal
