#ifndef CEF_LIBCEF_NETWORK_DOWNLOAD_TRACKER_H_
#define CEF_LIBCEF_NETWORK_DOWNLOAD_TRACKER_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/download_folder.h"
#include "libcef/network/download_item_impl.h"
#include "libcef/network/interception_context.h"
#include "libcef/network/navigation_transitions.h"

namespace cef_internal {

// The downloads of one browser. The engine writes every download into a private folder;
// CefDownloadHandler::CanDownload and OnBeforeDownload decide on the UI thread, and
// OnDownloadUpdated follows each change with a callback that cancels. Only an allowed,
// continued and finished download leaves the folder (for the path the handler gave); a
// refused or cancelled one leaves nothing. Without a handler every download is refused.
class DownloadTracker : public std::enable_shared_from_this<DownloadTracker> {
 public:
  // `frames` tells the browser's frames from others.
  DownloadTracker(std::shared_ptr<InterceptionContext> context,
                  std::shared_ptr<NavigationTransitions> frames);
  DownloadTracker(const DownloadTracker&) = delete;
  DownloadTracker& operator=(const DownloadTracker&) = delete;

  // Has the engine write the downloads of the browser's context into the folder and tell of
  // them; `done` runs once with the reply. Any thread.
  void Enable(std::function<void()> done);

  using Routes = cef_engine::devtools::EventTable<DownloadTracker>;
  // The download events of the browser session.
  static const Routes& routes();

 private:
  struct Download {
    DownloadState state;
    std::string guid;
    bool refused = false;
    bool continued = false;  // OnBeforeDownload's callback went on
    bool cancel_asked = false;
    std::string target_path;
    bool finished = false;  // the engine has completed or cancelled it
    bool updated = false;   // the handler has had an update since it continued
  };

  // Reader thread.
  void OnWillBegin(const cef_engine::protocol::browser::DownloadWillBeginEvent& event);
  void OnProgress(const cef_engine::protocol::browser::DownloadProgressEvent& event);
  // UI thread.
  void Begin(const std::string& guid);
  void Continue(const std::string& guid, const std::string& path);
  void Update(const std::string& guid);
  // Asks the engine to cancel `guid`.
  void CancelInEngine(const std::string& guid);
  // A copy of the download's state once its file is where it goes; nullopt when unknown. A
  // download the engine completed before the handler had an update is still in progress in
  // the copy: the handler may cancel it first, and Update runs again.
  std::optional<Download> Settle(const std::string& guid);

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<NavigationTransitions> frames_;
  const std::shared_ptr<DownloadFolder> folder_;
  std::mutex mutex_;
  std::map<std::string, Download> downloads_;
  uint32_t next_id_ = 1;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_DOWNLOAD_TRACKER_H_
