#ifndef CEF_LIBCEF_NETWORK_NAVIGATION_TRANSITIONS_H_
#define CEF_LIBCEF_NETWORK_NAVIGATION_TRANSITIONS_H_

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "include/internal/cef_types.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/loaded_request.h"

namespace cef_internal {

// How one navigation of a frame came about, as far as the engine's events tell.
struct NavigationOrigin {
  cef_transition_type_t transition = TT_EXPLICIT;
  // A back/forward navigation whose source value still has to come from the history entry.
  bool needs_history_entry = false;
  bool user_gesture = false;
  // For a navigation of CefFrame::LoadRequest, what its first request carries.
  std::optional<LoadedRequest> loaded;
};

// Keeps the transition types of one browser's navigations from the engine's navigation events
// (what the page asked for, how the navigation started) and the notes of the navigations the
// browser starts itself. Any thread.
class NavigationTransitions {
 public:
  NavigationTransitions() = default;
  NavigationTransitions(const NavigationTransitions&) = delete;
  NavigationTransitions& operator=(const NavigationTransitions&) = delete;

  // The browser is about to start a navigation of `frame_id` with `type` itself, of a request
  // that carries `loaded` when given.
  void Note(const std::string& frame_id, cef_transition_type_t type,
            std::optional<LoadedRequest> loaded = std::nullopt);
  // Page.frameAttached: `frame_id` is a child frame.
  void OnFrameAttached(const std::string& frame_id);
  using Reason = cef_engine::protocol::page::ClientNavigationReason;
  using NavigationType = cef_engine::protocol::page::FrameStartedNavigatingEvent::NavigationType;

  // The page asks `frame_id` to go to `url` for `reason`.
  void OnRequested(const std::string& frame_id, const std::string& url, Reason reason);
  // `frame_id` starts going to `url`.
  void OnStarted(const std::string& frame_id,
                 const std::string& url,
                 NavigationType navigation_type);

  // The document request of `frame_id`: the origin of its navigation. A redirect keeps the
  // navigation's origin and adds the server-redirect qualifier.
  NavigationOrigin ForDocumentRequest(const std::string& frame_id, bool is_redirect);

  // The main frame `frame_id` committed its navigation: the type its history entry keeps, or
  // nullopt for a back/forward navigation (the entry keeps what it had).
  std::optional<cef_transition_type_t> TakeCommitted(const std::string& frame_id);

  // True when `frame_id` is known as a child frame.
  bool IsSubframe(const std::string& frame_id);
  // True when `frame_id` has navigated or been attached in this browser.
  bool KnowsFrame(const std::string& frame_id);

 private:
  struct Requested {
    std::string url;
    Reason reason;
  };

  NavigationOrigin Decide(const std::string& frame_id, NavigationType navigation_type);

  std::mutex mutex_;
  std::set<std::string> frames_;
  std::set<std::string> subframes_;
  std::map<std::string, cef_transition_type_t> notes_;
  std::map<std::string, LoadedRequest> loaded_;
  std::map<std::string, Requested> requested_;
  // The origin of the navigation each frame has started last.
  std::map<std::string, NavigationOrigin> started_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_NAVIGATION_TRANSITIONS_H_
