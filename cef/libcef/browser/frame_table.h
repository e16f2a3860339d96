#ifndef CEF_LIBCEF_BROWSER_FRAME_TABLE_H_
#define CEF_LIBCEF_BROWSER_FRAME_TABLE_H_

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "libcef/browser/frame_impl.h"

namespace cef_internal {

class BrowserHostImpl;

// The frames of one browser's page by the engine's frame id, with their lookups by id, by
// script context and by session. Changed on the UI thread (and by the page's attach on the
// reader thread), read on any thread.
class FrameTable {
 public:
  explicit FrameTable(BrowserHostImpl* browser);

  FrameTable(const FrameTable&) = delete;
  FrameTable& operator=(const FrameTable&) = delete;

  // The frame `frame_id`; null when the page has none.
  CefRefPtr<FrameImpl> Find(const std::string& frame_id);
  // The frame `frame_id`, made a child of `parent_id` ("" for the main frame) in `session_id`
  // when the page has none yet.
  CefRefPtr<FrameImpl> FindOrAdd(const std::string& frame_id, const std::string& parent_id,
                                 const std::string& session_id);
  // The frame of `session_id` whose default script context is `context_id`; null when none.
  CefRefPtr<FrameImpl> FindByContext(int context_id, const std::string& session_id);
  // The focused frame; null when none is.
  CefRefPtr<FrameImpl> Focused();
  std::vector<CefRefPtr<FrameImpl>> All();
  std::vector<std::string> Ids();
  size_t size();

  // Takes `frame_id` and the frames below it out of the table and detaches them; their ids.
  std::vector<std::string> RemoveSubtree(const std::string& frame_id);
  // Detaches every frame; the table is empty afterwards.
  void DetachAll();
  // The frames of `from_session_id` belong to `to_session_id` now.
  void MoveSession(const std::string& from_session_id, const std::string& to_session_id);
  // The frames of `session_id` lose their script context `context_id` (every one when
  // nullopt); with an empty `session_id`, those of every session.
  void DropContexts(const std::string& session_id, std::optional<int> context_id);

 private:
  BrowserHostImpl* const browser_;
  std::mutex mutex_;
  std::map<std::string, CefRefPtr<FrameImpl>> frames_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_FRAME_TABLE_H_
