#ifndef CEF_LIBCEF_ACCESSIBILITY_PAGE_ACCESSIBILITY_H_
#define CEF_LIBCEF_ACCESSIBILITY_PAGE_ACCESSIBILITY_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_accessibility_handler.h"
#include "libcef/accessibility/ax_tree_update.h"
#include "libcef/accessibility/page_ax_tree.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"

namespace cef_internal {

class BrowserHostImpl;
class FrameImpl;
struct AxFetch;

// The accessibility of a browser's page. It turns the engine's accessibility domain on and off
// in each of the page's documents as CefBrowserHost::SetAccessibilityState says and, while it
// is on and the client has a CefAccessibilityHandler, reports each frame's tree to it: again
// whenever the engine says something in a document changed, and the nodes' locations whenever
// the page scrolled. A fetch asks for the frame's whole tree, the owners of its child frames
// and the box models of its nodes; one runs per frame at a time, and one more follows when the
// engine told of a change meanwhile. UI thread unless a method says otherwise.
class PageAccessibility : public SessionAgent,
                          public std::enable_shared_from_this<PageAccessibility> {
 public:
  // `browser` owns the object and outlives it.
  explicit PageAccessibility(BrowserHostImpl* browser);
  ~PageAccessibility() override;

  PageAccessibility(const PageAccessibility&) = delete;
  PageAccessibility& operator=(const PageAccessibility&) = delete;

  // STATE_ENABLED turns the domain on and reports every tree; STATE_DISABLED turns it off and
  // reports nothing more.
  void SetState(cef_state_t state);
  // True while trees are reported: enabled, and the client has a CefAccessibilityHandler.
  bool reporting() { return handler() != nullptr; }
  // The page or an element in one of its frames scrolled.
  void OnPageScrolled();
  // The document of `frame_id` changed (its content, an input's value or the focus).
  void OnPageChanged(const std::string& frame_id);

  // SessionAgent methods (reader or IO thread):
  void OnSessionAttached(
      const std::shared_ptr<cef_engine::devtools::SessionSetUp>& set_up) override;
  void OnSessionDetached(const std::string& session_id) override;

 private:
  struct FrameTree {
    PageAxTree reported;
    bool known_to_client = false;
    bool fetching = false;
    bool changed_meanwhile = false;
  };
  // Where a tree's box models lie in the page's viewport, and where its host lies there.
  struct Geometry {
    double space_x = 0;
    double space_y = 0;
    double host_x = 0;
    double host_y = 0;
  };

  // The engine's events of a document session.
  void OnLoadComplete(const cef_engine::protocol::accessibility::LoadCompleteEvent& event,
                      const std::string& session_id);
  void OnNodesUpdated(const cef_engine::protocol::accessibility::NodesUpdatedEvent& event,
                      const std::string& session_id);

  // The client's handler while trees are reported; null otherwise.
  CefRefPtr<CefAccessibilityHandler> handler();
  // Fetches the tree of `frame_id` (every frame of `session_id` when it is "").
  void Refresh(const std::string& frame_id);
  void RefreshSession(const std::string& session_id);
  void RefreshAll();
  void OnTreeFetched(const std::string& frame_id, AxFetch& fetch);
  void OnLocationsFetched(std::map<std::string, std::shared_ptr<AxFetch>>& fetches);
  // Reports `tree` as the tree of `frame_id`, then the locations of the trees inside it.
  void Report(const std::string& frame_id, PageAxTree tree);
  // Places every reported tree again with the boxes it has and reports the nodes that moved.
  void Relocate();
  // Gives the nodes of `tree` (a tree of `frame_id`) their reported locations.
  void Place(const std::string& frame_id, PageAxTree& tree);
  Geometry GeometryOf(const std::string& frame_id);
  // Takes away the trees of frames the page no longer has.
  void ForgetGoneFrames();
  // The focused node of the whole page among the reported trees.
  AxFocus PageFocus();
  // The frames with trees, each after its parent.
  std::vector<std::string> TreesParentsFirst();
  std::vector<std::string> ChildFrames(const std::string& frame_id);
  // The frame and its ancestors, the main frame last.
  std::vector<CefRefPtr<FrameImpl>> Ancestry(const std::string& frame_id);

  BrowserHostImpl* const browser_;
  std::map<std::string, FrameTree> trees_;
  AxFocus focus_;
  bool locating_ = false;
  bool scrolled_meanwhile_ = false;

  // Set on the UI thread, read where the sessions attach.
  std::mutex mutex_;
  cef_state_t state_ = STATE_DEFAULT;
  std::map<std::string, std::vector<cef_engine::devtools::Connection::ListenerId>> sessions_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_ACCESSIBILITY_PAGE_ACCESSIBILITY_H_
