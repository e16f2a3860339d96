/*
 * Follows a browser's downloads from the engine's events to the handler's calls. The reader thread
 * records events in downloads_ under mutex_ and posts the guid to the UI thread, where Begin asks
 * the handler and Update reports to it. In between, Settle decides whether a file is removed,
 * moved to its target or left waiting, and when an entry is dropped. The handler is called without
 * mutex_ held, since the callbacks it gets lock it themselves.
 */
#include "libcef/network/download_tracker.h"

#include "include/base/cef_logging.h"
#include "include/cef_download_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {
namespace {

namespace browser = cef_engine::protocol::browser;

// Continues a download once; released without Continue it cancels.
class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  BeforeDownloadCallback(std::function<void(const std::string&)> on_continue,
                         std::function<void()> on_release)
      : on_continue_(std::move(on_continue)), on_release_(std::move(on_release)) {}

  // CefBeforeDownloadCallback methods:
  void Continue(const CefString& download_path, bool show_dialog) override {
    // Taken out under the lock so that a second call finds it empty and does nothing, and run
    // after the lock is released. Clearing on_release_ keeps the destructor from refusing a
    // download that was continued.
    std::function<void(const std::string&)> on_continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      on_continue.swap(on_continue_);
      on_release_ = nullptr;
    }
    if (show_dialog)
      LOG(WARNING) << "Downloads are saved without a file dialog";
    if (on_continue)
      on_continue(download_path.ToString());
  }

 private:
  ~BeforeDownloadCallback() override {
    if (on_release_)
      on_release_();
  }

  std::mutex mutex_;
  std::function<void(const std::string&)> on_continue_;
  std::function<void()> on_release_;

  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallback(std::function<void()> on_cancel)
      : on_cancel_(std::move(on_cancel)) {}

  // CefDownloadItemCallback methods:
  void Cancel() override { on_cancel_(); }

 private:
  const std::function<void()> on_cancel_;

  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

}  // namespace

DownloadTracker::DownloadTracker(std::shared_ptr<InterceptionContext> context,
                                 std::shared_ptr<NavigationTransitions> frames)
    : context_(std::move(context)),
      frames_(std::move(frames)),
      folder_(DownloadFolder::Acquire()) {}

void DownloadTracker::Enable(std::function<void()> done) {
  using Behavior = browser::SetDownloadBehavior::Behavior;
  // Without a folder the command stays at deny with events off, so nothing is downloaded.
  browser::SetDownloadBehavior command{.behavior = Behavior::kDeny,
                                       .browser_context_id = context_->browser_context()};
  if (folder_) {
    command.behavior = Behavior::kAllowAndName;
    command.download_path = folder_->path();
    command.events_enabled = true;
  }
  context_->Send(command, "", [done](const auto& reply) {
                   if (!reply.ok())
                     LOG(ERROR) << "Downloads cannot be followed: " << reply.error->message;
                   // Runs on failure too, so the caller is not left waiting.
                   done();
                 });
}

// static
const DownloadTracker::Routes& DownloadTracker::routes() {
  static const Routes kRoutes = {
      Routes::On(&DownloadTracker::OnWillBegin),
      Routes::On(&DownloadTracker::OnProgress),
  };
  return kRoutes;
}

void DownloadTracker::OnWillBegin(const browser::DownloadWillBeginEvent& event) {
  REQUIRE_READER_THREAD();
  // Other browsers may share the context; their downloads get no entry here, and OnProgress then
  // ignores them as well.
  if (!frames_->KnowsFrame(event.frame_id))
    return;
  const std::string guid = event.guid;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The entry has to exist before Begin is posted, as Begin gives up on a guid it cannot find.
    Download& download = downloads_[guid];
    download.guid = guid;
    download.state.id = next_id_++;
    download.state.url = event.url;
    download.state.suggested_name = event.suggested_filename;
  }
  auto self = shared_from_this();
  PostWork(TID_UI, [self, guid] { self->Begin(guid); });
}

void DownloadTracker::OnProgress(const browser::DownloadProgressEvent& event) {
  REQUIRE_READER_THREAD();
  using Progress = browser::DownloadProgressEvent::State;
  const std::string guid = event.guid;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = downloads_.find(guid);
    if (found == downloads_.end())
      return;
    DownloadState& state = found->second.state;
    const int64_t total = static_cast<int64_t>(event.total_bytes);
    // A total of 0 becomes -1, the value for an unknown size.
    state.total_bytes = total > 0 ? total : -1;
    state.received_bytes = static_cast<int64_t>(event.received_bytes);
    state.complete = event.state == Progress::kCompleted;
    state.canceled = event.state == Progress::kCanceled;
    state.in_progress = event.state == Progress::kInProgress;
    found->second.finished = state.complete || state.canceled;
  }
  auto self = shared_from_this();
  PostWork(TID_UI, [self, guid] { self->Update(guid); });
}

void DownloadTracker::Begin(const std::string& guid) {
  REQUIRE_UI_THREAD();
  DownloadState state;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = downloads_.find(guid);
    if (found == downloads_.end())
      return;
    state = found->second.state;
  }
  CefRefPtr<CefClient> client = context_->client();
  CefRefPtr<CefDownloadHandler> handler = client ? client->GetDownloadHandler() : nullptr;
  if (!handler || !handler->CanDownload(context_->browser(), state.url, "GET")) {
    {
      // The mark goes in before Update, where Settle then removes the file and reports nothing to
      // the handler.
      std::lock_guard<std::mutex> lock(mutex_);
      downloads_[guid].refused = true;
    }
    CancelInEngine(guid);
    Update(guid);
    return;
  }
  auto self = shared_from_this();
  CefRefPtr<BeforeDownloadCallback> callback = new BeforeDownloadCallback(
      [self, guid](const std::string& path) {
        // Posted because the handler may continue from another thread, while Continue requires the
        // UI thread.
        PostWork(TID_UI, [self, guid, path] { self->Continue(guid, path); });
      },
      [self, guid] {
        {
          // A callback released unanswered counts as a refusal. The last reference may go on any
          // thread, so the mark is set under the lock and Update is posted.
          std::lock_guard<std::mutex> lock(self->mutex_);
          self->downloads_[guid].refused = true;
        }
        self->CancelInEngine(guid);
        PostWork(TID_UI, [self, guid] { self->Update(guid); });
      });
  handler->OnBeforeDownload(context_->browser(), new DownloadItemImpl(state), state.suggested_name,
                            callback.get());
}

void DownloadTracker::Continue(const std::string& guid, const std::string& path) {
  REQUIRE_UI_THREAD();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = downloads_.find(guid);
    if (found == downloads_.end() || found->second.refused)
      return;
    Download& download = found->second;
    // Set even when the engine has already finished; the Update below then delivers the result
    // that was held back.
    download.continued = true;
    download.target_path = path.empty() ? DefaultDownloadPath(download.state.suggested_name) : path;
    download.state.full_path = download.target_path;
  }
  Update(guid);
}

// Picks the outcome under one lock. For a file completed before the handler continued, the first
// pass sets updated and returns an in-progress copy; the second moves the file, returns the
// completed state and erases the entry. If the handler cancelled in between, the second pass
// removes the file and returns the download as cancelled.
std::optional<DownloadTracker::Download> DownloadTracker::Settle(const std::string& guid) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = downloads_.find(guid);
  if (found == downloads_.end())
    return std::nullopt;
  Download& download = found->second;
  if (download.refused || download.cancel_asked) {
    // Whatever the engine wrote goes, also when it finished before the cancel arrived.
    if (folder_)
      folder_->Remove(guid);
    // The engine reported completion, but the handler must not be told of a finished file that has
    // been removed.
    if (download.finished && download.state.complete) {
      download.state.complete = false;
      download.state.canceled = true;
    }
  } else if (download.finished && download.state.complete && download.continued) {
    if (!download.updated) {
      download.updated = true;
      Download copy = download;
      copy.state.complete = false;
      copy.state.in_progress = true;
      return copy;
    }
    if (!folder_ || !folder_->MoveOut(guid, download.target_path)) {
      LOG(ERROR) << "A finished download could not be moved to its place";
      download.state.complete = false;
      download.state.canceled = true;
    }
  }
  if (download.refused || !download.continued) {
    // A refused entry is kept until the engine reports its end, so that later progress events
    // still remove what was written.
    if (download.finished && download.refused)
      downloads_.erase(found);
    return std::nullopt;  // the handler hears of it once it has continued
  }
  download.updated = true;
  Download copy = download;
  if (download.finished)
    downloads_.erase(found);
  return copy;
}

void DownloadTracker::Update(const std::string& guid) {
  REQUIRE_UI_THREAD();
  std::optional<Download> download = Settle(guid);
  if (!download)
    return;
  CefRefPtr<CefClient> client = context_->client();
  CefRefPtr<CefDownloadHandler> handler = client ? client->GetDownloadHandler() : nullptr;
  if (!handler)
    return;
  auto self = shared_from_this();
  // Captures the guid and not the entry, since the handler can keep the callback after the entry
  // is erased. cancel_asked is set before the engine is asked, so a completion that arrives first
  // is still treated as cancelled.
  CefRefPtr<DownloadItemCallback> callback = new DownloadItemCallback([self, guid] {
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      auto found = self->downloads_.find(guid);
      if (found == self->downloads_.end())
        return;
      found->second.cancel_asked = true;
    }
    self->CancelInEngine(guid);
  });
  handler->OnDownloadUpdated(context_->browser(), new DownloadItemImpl(download->state),
                             callback.get());
  // True only for the in-progress copy of a finished download. updated is set by then, so the
  // second call delivers the final state and the recursion stops there.
  if (download->finished && download->state.in_progress)
    Update(guid);
}

void DownloadTracker::CancelInEngine(const std::string& guid) {
  context_->Send(
      browser::CancelDownload{.guid = guid, .browser_context_id = context_->browser_context()},
      "");
}

}  // namespace cef_internal
