/*
 * Keeps the client's accessibility handler in step with the frames of a page. A session event or a
 * page change leads to Refresh, which fetches a frame's tree and then its boxes over the DevTools
 * connection; OnTreeFetched and Report store the result and send the difference. Scrolling takes a
 * shorter path, from OnPageScrolled through OnLocationsFetched to Relocate, which fetches only
 * boxes and sends only locations. `trees_` holds what was last reported and is used on the main
 * thread, where replies are posted back; `state_` and `sessions_` are guarded by `mutex_`.
 */
#include "libcef/accessibility/page_accessibility.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_render_handler.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/thread_util.h"
#include "libcef/browser/value_json.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/ready_barrier.h"
#include "libcef/devtools/session_set_up.h"
#include "platform/main_thread.h"

namespace cef_internal {

namespace accessibility = cef_engine::protocol::accessibility;
namespace dom = cef_engine::protocol::dom;
using cef_engine::devtools::Connection;
using cef_engine::devtools::ReadyBarrier;
using cef_engine::devtools::SessionSetUp;

// What one fetch brings, filled in on the reader thread: a frame's tree (its nodes give the
// box models to ask for), the owners of its child frames and the boxes of its nodes.
struct AxFetch {
  // False only when the tree itself could not be fetched. A missing box or owner leaves it true
  // and the rest of the fetch usable.
  bool ok = true;
  PageAxTree tree;
  // Child frame id and the DOM node of the element that hosts it; the node stays empty when the
  // request for it fails.
  std::vector<std::pair<std::string, std::optional<int>>> child_frame_owners;
  std::map<int, std::optional<AxBox>> boxes;  // by DOM node
};

namespace {

// Reduces each quad, four corners as x, y pairs, to the upright rectangle around it. The corners
// (10,20) (110,20) (110,70) (10,70) give x 10, y 20, width 100, height 50. A quad without exactly
// 8 numbers leaves the outputs as they were.
AxBox BoxOf(const dom::BoxModel& model) {
  const auto bounds = [](const dom::Quad& quad, double& x, double& y, double* width,
                         double* height) {
    if (quad.size() != 8)
      return;
    double right = quad[0], bottom = quad[1];
    x = right;
    y = bottom;
    for (size_t i = 0; i < 8; i += 2) {
      x = std::min(x, quad[i]);
      right = std::max(right, quad[i]);
      y = std::min(y, quad[i + 1]);
      bottom = std::max(bottom, quad[i + 1]);
    }
    if (width)
      *width = right - x;
    if (height)
      *height = bottom - y;
  };
  AxBox box;
  bounds(model.border, box.x, box.y, &box.width, &box.height);
  // Only the corner of the content box is needed: it is where an out-of-process child frame's
  // viewport begins.
  bounds(model.content, box.content_x, box.content_y, nullptr, nullptr);
  return box;
}

// The content corner counts too, because a change of border or padding can shift a hosted frame
// while the outer box stays put.
bool SameBox(const AxBox& a, const AxBox& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.content_x == b.content_x && a.content_y == b.content_y;
}

// The boxes the fetch brought, given to the nodes of `tree` that still show the same DOM node.
void ApplyBoxes(const std::map<int, std::optional<AxBox>>& boxes, PageAxTree& tree) {
  for (auto& [id, node] : tree.nodes) {
    const auto box = node.backend_node_id ? boxes.find(*node.backend_node_id) : boxes.end();
    // A node whose box could not be fetched keeps the one it had.
    if (box != boxes.end() && box->second)
      node.box = *box->second;
  }
}

// True when a node hosting a tree in `after` moved since `before`.
bool HostsMoved(const PageAxTree& before, const PageAxTree& after) {
  for (const auto& [id, node] : after.nodes) {
    if (node.child_tree_id.empty())
      continue;
    const auto old = before.nodes.find(id);
    // A host that is new in `after` counts as moved.
    if (old == before.nodes.end() || !SameBox(old->second.box, node.box))
      return true;
  }
  return false;
}

// Asks `session_id` for the owners of the fetch's child frames and the boxes of its tree's
// nodes; `done` runs once every answer is in.
void FetchPlaces(Connection* connection,
                 const std::string& session_id,
                 std::shared_ptr<AxFetch> fetch,
                 std::function<void()> done) {
  // Creates an empty entry per DOM node before anything is sent. Nodes sharing a DOM node share
  // one request, the barrier gets its final count, and the map no longer changes shape while
  // replies write into it.
  for (const auto& [id, node] : fetch->tree.nodes) {
    if (node.backend_node_id)
      fetch->boxes[*node.backend_node_id];
  }
  auto barrier =
      ReadyBarrier::Make(fetch->boxes.size() + fetch->child_frame_owners.size(), std::move(done));
  for (auto& [child, owner] : fetch->child_frame_owners) {
    // `owner` is a reference into the fetch, so the callback also captures `fetch` to keep it
    // alive. The part is completed on failure as well; otherwise `done` would wait forever for
    // this answer.
    connection->Send(dom::GetFrameOwner{.frame_id = child}, session_id,
                     [&owner = owner, fetch, part = barrier->Part()](const auto& reply) {
                       if (reply.ok())
                         owner = reply.result.backend_node_id;
                       part();
                     });
  }
  for (auto& [backend_node_id, box] : fetch->boxes) {
    connection->Send(dom::GetBoxModel{.backend_node_id = backend_node_id}, session_id,
                     [&box = box, fetch, part = barrier->Part()](const auto& reply) {
                       if (reply.ok())
                         box = BoxOf(reply.result.model);
                       part();
                     });
  }
}

}  // namespace

PageAccessibility::PageAccessibility(BrowserHostImpl* browser) : browser_(browser) {}

PageAccessibility::~PageAccessibility() {
  for (const auto& [session_id, listeners] : sessions_) {
    for (const auto id : listeners)
      browser_->connection()->RemoveEventListener(id);
  }
}

void PageAccessibility::SetState(cef_state_t state) {
  REQUIRE_UI_THREAD();
  std::vector<std::string> sessions;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state == STATE_DEFAULT || state == state_)
      return;
    state_ = state;
    // The ids are copied so that the requests below go out without the mutex held.
    for (const auto& [session_id, listeners] : sessions_)
      sessions.push_back(session_id);
  }
  for (const std::string& session_id : sessions) {
    if (state == STATE_ENABLED)
      browser_->connection()->Send(accessibility::Enable{}, session_id);
    else
      browser_->connection()->Send(accessibility::Disable{}, session_id);
  }
  // Fetches the frames that already exist, without waiting for an event from them. It comes after
  // `state_` is set, since Refresh does nothing while handler() is null.
  if (state == STATE_ENABLED)
    RefreshAll();
}

void PageAccessibility::OnPageScrolled() {
  REQUIRE_UI_THREAD();
  if (!handler())
    return;
  // One round runs at a time. Several scrolls during a round set the same flag and lead to a
  // single further round in OnLocationsFetched.
  if (locating_) {
    scrolled_meanwhile_ = true;
    return;
  }
  locating_ = true;
  auto fetches = std::make_shared<std::map<std::string, std::shared_ptr<AxFetch>>>();
  std::map<std::string, std::string> sessions;
  for (const auto& [frame_id, tree] : trees_) {
    CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
    if (!frame || !tree.known_to_client)
      continue;
    auto fetch = std::make_shared<AxFetch>();
    // The fetch works on its own copy of the tree, so `trees_` is not touched away from the main
    // thread. No child frame owners are listed, so only boxes are asked for.
    fetch->tree = tree.reported;
    (*fetches)[frame_id] = fetch;
    sessions[frame_id] = frame->session_id();
  }
  // Runs once all frames have their boxes. The weak pointer lets late answers be dropped when this
  // object is already gone.
  auto barrier = ReadyBarrier::Make(fetches->size(), [weak = weak_from_this(), fetches] {
    platform::PostToMainThread([weak, fetches] {
      if (std::shared_ptr<PageAccessibility> self = weak.lock())
        self->OnLocationsFetched(*fetches);
    });
  });
  for (const auto& [frame_id, fetch] : *fetches)
    FetchPlaces(browser_->connection(), sessions[frame_id], fetch, barrier->Part());
}

void PageAccessibility::OnPageChanged(const std::string& frame_id) {
  Refresh(frame_id);
}

void PageAccessibility::OnSessionAttached(const std::shared_ptr<SessionSetUp>& set_up) {
  if (!set_up->has_documents())
    return;
  const std::string& session_id = set_up->session_id();
  using Routes = cef_engine::devtools::EventTable<PageAccessibility>;
  // Maps event types to member functions. It holds nothing about one object, so all instances
  // share it.
  static const Routes kRoutes = {
      Routes::On(&PageAccessibility::OnLoadComplete),
      Routes::On(&PageAccessibility::OnNodesUpdated),
  };
  // Each event is handed to the main thread, because the handlers end up in Refresh, which must
  // run there.
  auto listeners =
      kRoutes.Listen(browser_->connection(), session_id,
                     [weak = weak_from_this()](std::function<void(PageAccessibility&)> call) {
                       platform::PostToMainThread([weak, call = std::move(call)] {
                         if (std::shared_ptr<PageAccessibility> self = weak.lock())
                           call(*self);
                       });
                     });
  bool enabled;
  {
    // Storing the session and reading the state under one lock closes a gap with SetState: if
    // enabling comes first, it is seen here; if it comes later, SetState finds the session in
    // `sessions_`. Either way the session gets enabled.
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_[session_id] = std::move(listeners);
    enabled = state_ == STATE_ENABLED;
  }
  if (!enabled)
    return;
  // A failure is only logged; the listeners stay registered.
  set_up->Enable(accessibility::Enable{}, [session_id](const auto& reply) {
    if (!reply.ok())
      LOG(WARNING) << "No accessibility on session " << session_id << ": " << reply.error->message;
  });
}

void PageAccessibility::OnSessionDetached(const std::string& session_id) {
  std::vector<Connection::ListenerId> listeners;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = sessions_.find(session_id);
    // Sessions without documents were never entered, so there is nothing to undo for them.
    if (found == sessions_.end())
      return;
    // Taken out under the lock, but unregistered after it is released, so that the connection is
    // not called with the mutex held.
    listeners = std::move(found->second);
    sessions_.erase(found);
  }
  for (const auto id : listeners)
    browser_->connection()->RemoveEventListener(id);
}

void PageAccessibility::OnLoadComplete(const accessibility::LoadCompleteEvent& event,
                                       const std::string& session_id) {
  // The event names a session, not a frame, so every frame of that session is fetched again.
  RefreshSession(session_id);
}

void PageAccessibility::OnNodesUpdated(const accessibility::NodesUpdatedEvent& event,
                                       const std::string& session_id) {
  // The nodes in the event are not used; it serves only as a signal to fetch whole trees, which
  // AxTreeChange then reduces to the differences.
  RefreshSession(session_id);
}

// Also serves as the test of whether reporting is wanted at all: null while not enabled, or when
// there is no client or no render handler. The lock ends before client code is called, so that
// code may call back into this object.
CefRefPtr<CefAccessibilityHandler> PageAccessibility::handler() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != STATE_ENABLED)
      return nullptr;
  }
  CefRefPtr<CefClient> client = browser_->client();
  CefRefPtr<CefRenderHandler> render_handler = client ? client->GetRenderHandler() : nullptr;
  return render_handler ? render_handler->GetAccessibilityHandler() : nullptr;
}

void PageAccessibility::RefreshAll() {
  for (const CefRefPtr<FrameImpl>& frame : browser_->frames().All())
    Refresh(frame->id());
}

void PageAccessibility::RefreshSession(const std::string& session_id) {
  for (const CefRefPtr<FrameImpl>& frame : browser_->frames().All()) {
    if (frame->session_id() == session_id)
      Refresh(frame->id());
  }
}

void PageAccessibility::Refresh(const std::string& frame_id) {
  REQUIRE_UI_THREAD();
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  if (!frame || !handler())
    return;
  // Creates the entry on first use. Its existence marks the frame as already requested, which
  // Report checks for child frames.
  FrameTree& tree = trees_[frame_id];
  // At most one fetch per frame is under way. Five changes during a fetch lead to one more fetch,
  // started by OnTreeFetched.
  if (tree.fetching) {
    tree.changed_meanwhile = true;
    return;
  }
  tree.fetching = true;
  auto fetch = std::make_shared<AxFetch>();
  // The list is complete before the request goes out, because FetchPlaces keeps references to its
  // elements and a growing vector would invalidate them.
  for (const std::string& child : ChildFrames(frame_id))
    fetch->child_frame_owners.emplace_back(child, std::nullopt);
  auto done = [weak = weak_from_this(), frame_id, fetch] {
    platform::PostToMainThread([weak, frame_id, fetch] {
      if (std::shared_ptr<PageAccessibility> self = weak.lock())
        self->OnTreeFetched(frame_id, *fetch);
    });
  };
  Connection* connection = browser_->connection();
  const std::string session_id = frame->session_id();
  connection->Send(accessibility::GetFullAXTree{.frame_id = frame_id}, session_id,
                   [connection, session_id, fetch, done](const auto& reply) {
                     // `done` must run on failure too, or `fetching` would stay set and block
                     // later refreshes of this frame.
                     if (!reply.ok()) {
                       fetch->ok = false;
                       done();
                       return;
                     }
                     fetch->tree = PageAxTreeFromProtocol(reply.result.nodes);
                     // Boxes are a second step because the DOM nodes to ask about are known only
                     // from the tree.
                     FetchPlaces(connection, session_id, fetch, done);
                   });
}

void PageAccessibility::OnTreeFetched(const std::string& frame_id, AxFetch& fetch) {
  REQUIRE_UI_THREAD();
  // ForgetGoneFrames may have dropped the entry while the fetch was under way.
  const auto found = trees_.find(frame_id);
  if (found == trees_.end())
    return;
  found->second.fetching = false;
  // Reporting may have been switched off since the request; the result is then discarded.
  if (fetch.ok && handler()) {
    PageAxTree& tree = fetch.tree;
    for (const auto& [child, owner] : fetch.child_frame_owners) {
      for (auto& [id, node] : tree.nodes) {
        // The test of `owner` matters: two empty optionals compare equal, so a failed owner
        // request would otherwise match nodes that have no DOM node.
        if (owner && node.backend_node_id == owner)
          node.child_tree_id = child;
      }
    }
    ApplyBoxes(fetch.boxes, tree);
    Report(frame_id, std::move(tree));
  }
  // Looked up again because Report can erase entries, which would leave `found` dangling.
  const auto again = trees_.find(frame_id);
  if (again != trees_.end() && again->second.changed_meanwhile) {
    again->second.changed_meanwhile = false;
    Refresh(frame_id);
  }
}

void PageAccessibility::Report(const std::string& frame_id, PageAxTree tree) {
  // Locations are worked out before the tree is compared and stored, so the client receives new
  // nodes already in place.
  Place(frame_id, tree);
  FrameTree& entry = trees_[frame_id];
  const bool known = entry.known_to_client;
  // The new tree must be stored and marked as known before PageFocus runs, since that reads
  // `trees_` and skips trees the client does not know.
  const PageAxTree before = std::exchange(entry.reported, std::move(tree));
  entry.known_to_client = true;
  const AxFocus focus = PageFocus();
  const bool focus_moved = focus != focus_;
  focus_ = focus;
  CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
  const Json::Value change =
      AxTreeChange(frame_id, frame ? frame->parent_id() : "", known ? &before : nullptr,
                   entry.reported, focus, focus_moved);
  if (CefRefPtr<CefAccessibilityHandler> handler = this->handler(); handler && !change.isNull()) {
    handler->OnAccessibilityTreeChange(JsonToValue(change));
  }
  // The trees inside it are placed relative to its hosts: a tree reported before its parent
  // takes its place now; when a host moved, its tree's boxes may have moved too.
  if (!known)
    Relocate();
  else if (HostsMoved(before, entry.reported))
    OnPageScrolled();
  // Only children never requested are fetched here; the others refresh on their own events. This
  // is how the reports spread down to nested frames.
  for (const std::string& child : ChildFrames(frame_id)) {
    if (!trees_.count(child))
      Refresh(child);
  }
  // Comes last because it may erase this frame's own entry, to which `entry` refers.
  ForgetGoneFrames();
}

void PageAccessibility::OnLocationsFetched(
    std::map<std::string, std::shared_ptr<AxFetch>>& fetches) {
  REQUIRE_UI_THREAD();
  locating_ = false;
  // Trees may have been replaced or dropped since the request. Boxes are matched by DOM node, so
  // they still fit the nodes that remain.
  for (const auto& [frame_id, fetch] : fetches) {
    const auto tree = trees_.find(frame_id);
    if (tree != trees_.end())
      ApplyBoxes(fetch->boxes, tree->second.reported);
  }
  Relocate();
  // The flag is cleared before the new round starts, and `locating_` is already false, so the call
  // is not mistaken for one made during a round.
  if (std::exchange(scrolled_meanwhile_, false))
    OnPageScrolled();
}

void PageAccessibility::Relocate() {
  Json::Value changes(Json::arrayValue);
  for (const std::string& frame_id : TreesParentsFirst()) {
    FrameTree& tree = trees_[frame_id];
    if (!tree.known_to_client)
      continue;
    // A copy is placed so that old and new locations can be compared; it replaces the stored tree
    // only afterwards.
    PageAxTree moved = tree.reported;
    Place(frame_id, moved);
    AppendAxLocationChanges(frame_id, tree.reported, moved, changes);
    tree.reported = std::move(moved);
  }
  CefRefPtr<CefAccessibilityHandler> handler = this->handler();
  // The changes of all trees go out in one call, and none is made when nothing moved.
  if (handler && !changes.empty())
    handler->OnAccessibilityLocationChange(JsonToValue(changes));
}

void PageAccessibility::Place(const std::string& frame_id, PageAxTree& tree) {
  const Geometry geometry = GeometryOf(frame_id);
  for (auto& [id, node] : tree.nodes) {
    // Moves the box into page coordinates, then makes it relative to the frame's host. With the
    // host's border at x 100 and its content at 102, a node at 28 in an out-of-process frame gets
    // 28 + 102 - 100 = 30. Rounding comes last, so fractions do not add up.
    node.location = {static_cast<int>(std::lround(node.box.x + geometry.space_x - geometry.host_x)),
                     static_cast<int>(std::lround(node.box.y + geometry.space_y - geometry.host_y)),
                     static_cast<int>(std::lround(node.box.width)),
                     static_cast<int>(std::lround(node.box.height))};
  }
}

PageAccessibility::Geometry PageAccessibility::GeometryOf(const std::string& frame_id) {
  const std::vector<CefRefPtr<FrameImpl>> chain = Ancestry(frame_id);
  Geometry geometry;
  // The chain starts at the frame and ends at the topmost one, so this goes from the top down.
  // `space` is the page position of the origin the frame's boxes are measured from, `host` that of
  // its host's border box. A host at 100 with content at 102 gives an out-of-process child host
  // 100 and space 102; a frame inside it, in the same session and hosted at 10, gets host 112 and
  // keeps space 102.
  for (size_t i = chain.size(); i > 1; --i) {
    const CefRefPtr<FrameImpl>& parent = chain[i - 1];
    const CefRefPtr<FrameImpl>& child = chain[i - 2];
    const auto parent_tree = trees_.find(parent->id());
    // Null while the parent's tree has not arrived or no node hosts this child; the child is then
    // placed without the host's offset until a later Relocate.
    const PageAxNode* host =
        parent_tree != trees_.end() ? parent_tree->second.reported.HostOf(child->id()) : nullptr;
    Geometry next = geometry;
    next.host_x = geometry.space_x + (host ? host->box.x : 0);
    next.host_y = geometry.space_y + (host ? host->box.y : 0);
    // An out-of-process frame's boxes are in its own viewport, which starts at its host's
    // content.
    if (host && child->session_id() != parent->session_id()) {
      next.space_x = geometry.space_x + host->box.content_x;
      next.space_y = geometry.space_y + host->box.content_y;
    }
    geometry = next;
  }
  return geometry;
}

void PageAccessibility::ForgetGoneFrames() {
  CefRefPtr<CefAccessibilityHandler> handler = this->handler();
  for (auto tree = trees_.begin(); tree != trees_.end();) {
    if (browser_->FindFrame(tree->first)) {
      ++tree;
      continue;
    }
    // The removal is built from the stored tree, so it must precede the erase. Trees the client
    // never received are dropped silently.
    if (handler && tree->second.known_to_client)
      handler->OnAccessibilityTreeChange(
          JsonToValue(AxTreeRemoval(tree->first, tree->second.reported)));
    tree = trees_.erase(tree);
  }
}

AxFocus PageAccessibility::PageFocus() {
  // The deepest frame that has the focus, and in it the focused element before the document.
  AxFocus focus;
  std::pair<size_t, bool> best{0, false};
  bool found = false;
  for (const std::string& frame_id : TreesParentsFirst()) {
    const FrameTree& tree = trees_[frame_id];
    const int node = tree.reported.FocusedNode();
    if (!tree.known_to_client || node < 0)
      continue;
    // Pairs compare depth first. If the main frame's focus is on the element hosting a frame, its
    // rank is (1, true); that frame's focused document ranks (2, false) and wins. Equal ranks go
    // to the later tree in the list.
    const std::pair<size_t, bool> rank{Ancestry(frame_id).size(), node != tree.reported.root_id};
    if (!found || rank >= best) {
      found = true;
      best = rank;
      focus = {frame_id, node};
    }
  }
  return focus;
}

std::vector<std::string> PageAccessibility::TreesParentsFirst() {
  std::vector<std::pair<size_t, std::string>> by_depth;
  // The depth is the length of the ancestry: 1 for the main frame, 2 for its children, 0 for a
  // frame that no longer exists, which therefore sorts first. Equal depths are ordered by frame
  // id, so the result is stable between calls.
  for (const auto& [frame_id, tree] : trees_)
    by_depth.emplace_back(Ancestry(frame_id).size(), frame_id);
  std::sort(by_depth.begin(), by_depth.end());
  std::vector<std::string> ids;
  for (auto& [depth, frame_id] : by_depth)
    ids.push_back(std::move(frame_id));
  return ids;
}

std::vector<std::string> PageAccessibility::ChildFrames(const std::string& frame_id) {
  std::vector<std::string> children;
  for (const CefRefPtr<FrameImpl>& frame : browser_->frames().All()) {
    if (frame->parent_id() == frame_id)
      children.push_back(frame->id());
  }
  return children;
}

std::vector<CefRefPtr<FrameImpl>> PageAccessibility::Ancestry(const std::string& frame_id) {
  std::vector<CefRefPtr<FrameImpl>> chain;
  std::set<std::string> seen;
  // Lists the frame itself first, then its parents. It ends at the main frame, at a parent that
  // cannot be found, or at an id already seen, so parent ids that form a loop cannot keep it
  // running.
  for (CefRefPtr<FrameImpl> frame = browser_->FindFrame(frame_id);
       frame && seen.insert(frame->id()).second;
       frame = frame->IsMain() ? nullptr : browser_->FindFrame(frame->parent_id())) {
    chain.push_back(frame);
  }
  return chain;
}

}  // namespace cef_internal
