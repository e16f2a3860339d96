/*
 * Keeps one page's frames in a map under a single mutex that every lookup and change takes.
 * Lookups hand out references, so a caller may go on using a frame that has since left the table.
 * The session, context and focus are read from the frames themselves while the table is locked.
 * Removal first takes frames out under the lock and detaches them once it is released.
 */
#include "libcef/browser/frame_table.h"

#include "libcef/browser/browser_host_impl.h"

namespace cef_internal {

FrameTable::FrameTable(BrowserHostImpl* browser) : browser_(browser) {}

CefRefPtr<FrameImpl> FrameTable::Find(const std::string& frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = frames_.find(frame_id);
  return found == frames_.end() ? nullptr : found->second;
}

CefRefPtr<FrameImpl> FrameTable::FindOrAdd(const std::string& frame_id,
                                           const std::string& parent_id,
                                           const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The reference is to the map's own slot, which an unknown id creates as null, so the assignment
  // below stores the new frame. A known frame keeps its parent and session, whatever the arguments
  // say.
  CefRefPtr<FrameImpl>& frame = frames_[frame_id];
  if (!frame)
    frame = new FrameImpl(browser_, frame_id, parent_id, session_id);
  return frame;
}

CefRefPtr<FrameImpl> FrameTable::FindByContext(int context_id, const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_) {
    // Both must match, as two sessions can use the same context number. A frame without a context
    // compares unequal to any number.
    if (frame->session_id() == session_id && frame->context_id() == context_id)
      return frame;
  }
  return nullptr;
}

CefRefPtr<FrameImpl> FrameTable::Focused() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_) {
    if (frame->IsFocused())
      return frame;
  }
  return nullptr;
}

std::vector<CefRefPtr<FrameImpl>> FrameTable::All() {
  std::vector<CefRefPtr<FrameImpl>> frames;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_)
    frames.push_back(frame);
  return frames;
}

std::vector<std::string> FrameTable::Ids() {
  std::vector<std::string> ids;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_)
    ids.push_back(id);
  return ids;
}

size_t FrameTable::size() {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.size();
}

std::vector<std::string> FrameTable::RemoveSubtree(const std::string& frame_id) {
  std::vector<CefRefPtr<FrameImpl>> removed;
  std::vector<std::string> removed_ids;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> gone = {frame_id};
    // Walks the tree breadth first while the list grows, by index because push_back may move the
    // elements. With B under A and C under B, {A} becomes {A, B}, then {A, B, C}.
    for (size_t i = 0; i < gone.size(); ++i) {
      for (const auto& [id, frame] : frames_) {
        if (frame->parent_id() == gone[i])
          gone.push_back(id);
      }
    }
    for (const std::string& id : gone) {
      const auto found = frames_.find(id);
      // The starting id is listed without a check; one the table lacks is left out of the result.
      if (found == frames_.end())
        continue;
      removed.push_back(found->second);
      removed_ids.push_back(id);
      frames_.erase(found);
    }
  }
  for (const CefRefPtr<FrameImpl>& frame : removed)
    frame->Detach();
  return removed_ids;
}

void FrameTable::DetachAll() {
  std::map<std::string, CefRefPtr<FrameImpl>> frames;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Other threads see an empty table before the first frame is detached.
    frames.swap(frames_);
  }
  for (const auto& [id, frame] : frames)
    frame->Detach();
}

void FrameTable::MoveSession(const std::string& from_session_id,
                             const std::string& to_session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_) {
    if (frame->session_id() == from_session_id)
      frame->set_session_id(to_session_id);
  }
}

void FrameTable::DropContexts(const std::string& session_id, std::optional<int> context_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, frame] : frames_) {
    // The context comparison spares a frame that has moved on: dropping context 3 leaves a frame
    // whose context is now 4 alone.
    if ((session_id.empty() || frame->session_id() == session_id) &&
        (!context_id || frame->context_id() == context_id))
      frame->set_context_id(std::nullopt);
  }
}

}  // namespace cef_internal
