#include "libcef/browser/load_tracker.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;
namespace network = cef_engine::protocol::network;
namespace page = cef_engine::protocol::page;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kMain[] = "MAIN";

// Records the load and error callbacks as lines ("LoadError MAIN -105 net::ERR_... url").
class RecordingDelegate : public LoadTracker::Delegate {
 public:
  std::vector<std::string> lines;

  void OnLoadingStateChange(bool) override {}
  void OnAddressChange(const std::string&) override {}
  void OnLoadStart(const std::string&, const std::string&, const std::string&,
                   cef_transition_type_t) override {}
  void OnLoadEnd(const std::string& frame_id, int http_status_code) override {
    lines.push_back("LoadEnd " + frame_id + " " + std::to_string(http_status_code));
  }
  void OnLoadError(const std::string& frame_id, cef_errorcode_t error_code,
                   const std::string& error_text, const std::string& failed_url) override {
    lines.push_back("LoadError " + frame_id + " " + std::to_string(error_code) + " " +
                    error_text + " " + failed_url);
  }
  void OnDocumentAvailableInMainFrame() override {}
};

// The paused document request `id` of the main frame, before it is sent.
fetch::RequestPausedEvent Request(const std::string& id, const std::string& url,
                                  const std::string& redirected_from = "") {
  fetch::RequestPausedEvent event;
  event.request_id = id;
  event.frame_id = kMain;
  event.resource_type = network::ResourceType::kDocument;
  event.request.url = url;
  if (!redirected_from.empty())
    event.redirected_request_id = redirected_from;
  return event;
}

fetch::RequestPausedEvent Response(const std::string& id, int status) {
  fetch::RequestPausedEvent event = Request(id, "");
  event.response_status_code = status;
  return event;
}

fetch::RequestPausedEvent Failure(const std::string& id, network::ErrorReason reason) {
  fetch::RequestPausedEvent event = Request(id, "");
  event.response_error_reason = reason;
  return event;
}

class LoadTrackerTest : public testing::Test {
 protected:
  using NavigationType = page::FrameStartedNavigatingEvent::NavigationType;

  // The main frame starts navigating with `loader_id` to `url`, to a new document unless `type`
  // says.
  void Start(const std::string& loader_id,
             NavigationType type = NavigationType::kDifferentDocument,
             const std::string& url = "") {
    page::FrameStartedNavigatingEvent event;
    event.frame_id = kMain;
    event.loader_id = loader_id;
    event.url = url;
    event.navigation_type = type;
    tracker_.OnStartedNavigating(event);
  }
  // The main frame commits `url` and stops loading.
  void Commit(const std::string& url) {
    page::Frame frame;
    frame.id = kMain;
    frame.url = url;
    tracker_.OnNavigated(frame);
    tracker_.OnStoppedLoading(kMain);
  }

  RecordingDelegate delegate_;
  LoadTracker tracker_{&delegate_, kMain};
};

TEST_F(LoadTrackerTest, AFailedDocumentRequestReportsItsErrorOnce) {
  Start("L1");
  tracker_.OnDocumentPaused(Request("1", "http://gone.test/"));
  tracker_.OnDocumentPaused(Failure("1", network::ErrorReason::kNameNotResolved));
  // The browser's own navigation fails with the same error afterwards.
  tracker_.OnNavigateAnswered(kMain, "L1", "http://gone.test", "net::ERR_NAME_NOT_RESOLVED");
  // One the engine refuses before any request is a failure of its own.
  tracker_.OnNavigateAnswered(kMain, "L2", "http://x.test:1/", "net::ERR_UNSAFE_PORT");
  EXPECT_THAT(delegate_.lines,
              ElementsAre("LoadError MAIN -105 net::ERR_NAME_NOT_RESOLVED http://gone.test/",
                          "LoadError MAIN -312 net::ERR_UNSAFE_PORT http://x.test:1/"));
}

TEST_F(LoadTrackerTest, RequestsTheBrowserAnswersGiveTheirErrorOrStatus) {
  Start("L1");
  tracker_.OnDocumentPaused(Request("1", "http://refused.test/page"));
  tracker_.OnRequestAnswered("1", 0, ERR_BLOCKED_BY_CLIENT);
  Start("L2");
  tracker_.OnDocumentPaused(Request("2", "app://answered/"));
  tracker_.OnRequestAnswered("2", 203, ERR_NONE);
  tracker_.OnRequestAnswered("image", 0, ERR_BLOCKED_BY_CLIENT);  // not a document
  Commit("app://answered/");
  EXPECT_THAT(delegate_.lines,
              ElementsAre("LoadError MAIN -20 net::ERR_BLOCKED_BY_CLIENT http://refused.test/page",
                          "LoadEnd MAIN 203"));
}

TEST_F(LoadTrackerTest, ARedirectedLoadEndsWithItsLastStatus) {
  Start("L1");
  tracker_.OnDocumentPaused(Request("1", "http://a.test/"));
  tracker_.OnDocumentPaused(Response("1", 302));
  tracker_.OnDocumentPaused(Request("2", "http://b.test/", "1"));
  tracker_.OnDocumentPaused(Response("2", 404));
  Commit("http://b.test/");
  EXPECT_THAT(delegate_.lines, ElementsAre("LoadEnd MAIN 404"));
}

TEST_F(LoadTrackerTest, ARequestThatANewNavigationCancelsIsAbortedAndNothingElse) {
  Start("L1");
  tracker_.OnDocumentPaused(Request("1", "http://refused.test/"));
  // A handler refuses it and sends the frame elsewhere, which reaches the engine first.
  Start("L2");
  tracker_.OnRequestAnswered("1", 0, ERR_BLOCKED_BY_CLIENT);
  tracker_.OnNavigateAnswered(kMain, "L1", "http://refused.test/", "net::ERR_ABORTED");
  tracker_.OnDocumentPaused(Request("2", "http://next.test/"));
  tracker_.OnDocumentPaused(Failure("2", network::ErrorReason::kConnectionRefused));
  EXPECT_THAT(delegate_.lines,
              ElementsAre("LoadError MAIN -3 net::ERR_ABORTED http://refused.test/",
                          "LoadError MAIN -102 net::ERR_CONNECTION_REFUSED http://next.test/"));

  // One that had its response is not cancelled, nor is one by the same navigation again.
  delegate_.lines.clear();
  Start("L3");
  tracker_.OnDocumentPaused(Request("3", "http://c.test/"));
  Start("L3");
  tracker_.OnDocumentPaused(Response("3", 200));
  Start("L4");
  EXPECT_THAT(delegate_.lines, IsEmpty());
}

TEST_F(LoadTrackerTest, ANavigationOfTheBrowserWithinTheDocumentCancelsTheRequestUnderWay) {
  // A handler refuses the request and sends the frame to a fragment of the page it shows.
  Start("L1");
  tracker_.OnDocumentPaused(Request("1", "http://refused.test/"));
  tracker_.NoteNavigation(kMain, TT_EXPLICIT, "http://shown.test/#error");
  Start("L2", NavigationType::kSameDocument, "http://shown.test/#error");
  tracker_.OnRequestAnswered("1", 0, ERR_BLOCKED_BY_CLIENT);
  // The page's own move within the document leaves the request alone, as does a navigation of
  // the browser that the engine refused before it started.
  Start("L3");
  tracker_.OnDocumentPaused(Request("2", "http://refused.test/again"));
  tracker_.NoteNavigation(kMain, TT_EXPLICIT, "http://x.test:1/");
  tracker_.OnNavigateAnswered(kMain, "", "http://x.test:1/", "net::ERR_UNSAFE_PORT");
  Start("L4", NavigationType::kSameDocument);
  tracker_.OnRequestAnswered("2", 0, ERR_BLOCKED_BY_CLIENT);
  EXPECT_THAT(delegate_.lines,
              ElementsAre("LoadError MAIN -3 net::ERR_ABORTED http://refused.test/",
                          "LoadError MAIN -312 net::ERR_UNSAFE_PORT http://x.test:1/",
                          "LoadError MAIN -20 net::ERR_BLOCKED_BY_CLIENT http://refused.test/again"));
}

TEST_F(LoadTrackerTest, AnErrorWithoutAReasonOfItsOwnComesFromTheAnswerToTheBrowsersNavigation) {
  tracker_.NoteNavigation(kMain, TT_EXPLICIT, "http://empty.test/");
  Start("L1", NavigationType::kDifferentDocument, "http://empty.test/");
  tracker_.OnDocumentPaused(Request("1", "http://empty.test/"));
  tracker_.OnDocumentPaused(Failure("1", network::ErrorReason::kFailed));
  tracker_.OnNavigateAnswered(kMain, "L1", "http://empty.test/", "net::ERR_EMPTY_RESPONSE");
  // Without such an answer (the page's own navigation, a reload) the reason is all there is.
  tracker_.NoteNavigation(kMain, TT_RELOAD, "");
  Start("L2");
  tracker_.OnDocumentPaused(Request("2", "http://empty.test/again"));
  tracker_.OnDocumentPaused(Failure("2", network::ErrorReason::kFailed));
  EXPECT_THAT(delegate_.lines,
              ElementsAre("LoadError MAIN -324 net::ERR_EMPTY_RESPONSE http://empty.test/",
                          "LoadError MAIN -2 net::ERR_FAILED http://empty.test/again"));
}

}  // namespace
}  // namespace cef_internal
