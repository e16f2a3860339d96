/*
 * Works out the transition type of each frame's navigation from what is stored under the frame's
 * id: a note left by the browser, the page's own request, the start event, and whether the frame
 * was attached as a child. Decide folds note and request into one origin and uses them up. The
 * origin then stays in started_ for the document request and its redirects until the commit takes
 * it away. One navigation runs through Note or OnRequested, then OnStarted, ForDocumentRequest and
 * TakeCommitted. Each public method locks the mutex itself, so none may call another.
 */
#include "libcef/network/navigation_transitions.h"

#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {
namespace {

cef_transition_type_t With(int type, int qualifiers) {
  return static_cast<cef_transition_type_t>(type | qualifiers);
}

// Drops the qualifiers, so that TT_LINK with TT_CLIENT_REDIRECT_FLAG still compares equal to
// TT_LINK.
int Source(cef_transition_type_t type) {
  return type & TT_SOURCE_MASK;
}

using Reason = NavigationTransitions::Reason;
using NavigationType = NavigationTransitions::NavigationType;

// The type of a navigation the page asked for with `reason`.
cef_transition_type_t ForReason(Reason reason) {
  if (reason == Reason::kFormSubmissionGet || reason == Reason::kFormSubmissionPost)
    return TT_FORM_SUBMIT;
  if (reason == Reason::kReload)
    return TT_RELOAD;
  if (reason == Reason::kInitialFrameNavigation)
    return TT_AUTO_SUBFRAME;
  if (reason == Reason::kHttpHeaderRefresh || reason == Reason::kMetaTagRefresh)
    return With(TT_LINK, TT_CLIENT_REDIRECT_FLAG);
  return TT_LINK;
}

}  // namespace

void NavigationTransitions::Note(const std::string& frame_id, cef_transition_type_t type,
                                 std::optional<LoadedRequest> loaded) {
  std::lock_guard<std::mutex> lock(mutex_);
  notes_[frame_id] = type;
  // A note without a loaded request also clears the one an earlier note left, which would
  // otherwise be sent with this navigation.
  if (loaded)
    loaded_[frame_id] = std::move(*loaded);
  else
    loaded_.erase(frame_id);
}

void NavigationTransitions::OnFrameAttached(const std::string& frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.insert(frame_id);
  subframes_.insert(frame_id);
}

void NavigationTransitions::OnRequested(const std::string& frame_id,
                                        const std::string& url,
                                        Reason reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  requested_[frame_id] = {url, reason};
}

void NavigationTransitions::OnStarted(const std::string& frame_id,
                                      const std::string& url,
                                      NavigationType navigation_type) {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.insert(frame_id);
  if (navigation_type == NavigationType::kSameDocument ||
      navigation_type == NavigationType::kHistorySameDocument)
    return;  // no request follows
  // If the page asked for one URL and the frame starts another, the stored reason is dropped and
  // the type rests on the note or `navigation_type`.
  auto requested = requested_.find(frame_id);
  if (requested != requested_.end() && requested->second.url != url)
    requested_.erase(requested);  // the page's request was not this navigation
  started_[frame_id] = Decide(frame_id, navigation_type);
}

// Needs `mutex_` held. The first match wins: history, then the browser's note, the page's request,
// a reload, and last the default.
NavigationOrigin NavigationTransitions::Decide(const std::string& frame_id,
                                               NavigationType navigation_type) {
  const bool subframe = subframes_.count(frame_id) > 0;
  NavigationOrigin origin;
  auto note = notes_.find(frame_id);
  auto requested = requested_.find(frame_id);
  if (navigation_type == NavigationType::kHistoryDifferentDocument ||
      (note != notes_.end() && (note->second & TT_FORWARD_BACK_FLAG))) {
    origin.transition = With(subframe ? TT_AUTO_SUBFRAME : TT_LINK, TT_FORWARD_BACK_FLAG);
    // Only a main frame looks to the history entry; a subframe's value is already complete as
    // TT_AUTO_SUBFRAME with the flag.
    origin.needs_history_entry = !subframe;
  } else if (note != notes_.end()) {
    origin.transition = note->second;
  } else if (requested != requested_.end()) {
    origin.transition = ForReason(requested->second.reason);
    // Read before the subframe step below, which replaces TT_FORM_SUBMIT and would lose the
    // gesture of a form sent in a subframe.
    origin.user_gesture = requested->second.reason == Reason::kAnchorClick ||
                          Source(origin.transition) == TT_FORM_SUBMIT;
    if (subframe && Source(origin.transition) != TT_AUTO_SUBFRAME)
      origin.transition = TT_MANUAL_SUBFRAME;
  } else if (navigation_type == NavigationType::kReload ||
             navigation_type == NavigationType::kReloadBypassingCache) {
    origin.transition = subframe ? TT_AUTO_SUBFRAME : TT_RELOAD;
  } else {
    origin.transition = subframe ? TT_AUTO_SUBFRAME : TT_EXPLICIT;
  }
  // Note and request are erased whichever branch chose the type, so neither can colour the frame's
  // next navigation.
  if (note != notes_.end()) {
    notes_.erase(note);
    auto loaded = loaded_.find(frame_id);
    if (loaded != loaded_.end()) {
      origin.loaded = std::move(loaded->second);
      loaded_.erase(loaded);
    }
  }
  if (requested != requested_.end())
    requested_.erase(requested);
  return origin;
}

NavigationOrigin NavigationTransitions::ForDocumentRequest(const std::string& frame_id,
                                                           bool is_redirect) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto started = started_.find(frame_id);
  // No start event was seen for this frame, so the origin is decided now, as for a move to a
  // different document.
  if (started == started_.end())
    started = started_.emplace(frame_id, Decide(frame_id, NavigationType::kDifferentDocument)).first;
  NavigationOrigin origin = started->second;
  if (is_redirect) {
    // A redirected request is the engine's own: a GET without the loaded body.
    started->second.loaded.reset();
    // Changed in the stored origin, not just in the copy: a TT_LINK navigation also commits with
    // TT_SERVER_REDIRECT_FLAG set.
    started->second.transition = With(started->second.transition, TT_SERVER_REDIRECT_FLAG);
    origin = started->second;
  }
  return origin;
}

std::optional<cef_transition_type_t> NavigationTransitions::TakeCommitted(
    const std::string& frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto started = started_.find(frame_id);
  if (started == started_.end())
    return std::nullopt;
  const cef_transition_type_t transition = started->second.transition;
  // Erased before the back/forward test, so the origin is used up even when nullopt is returned.
  started_.erase(started);
  if (transition & TT_FORWARD_BACK_FLAG)
    return std::nullopt;
  return transition;
}

bool NavigationTransitions::IsSubframe(const std::string& frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return subframes_.count(frame_id) > 0;
}

bool NavigationTransitions::KnowsFrame(const std::string& frame_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.count(frame_id) > 0;
}

}  // namespace cef_internal
