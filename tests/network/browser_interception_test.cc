/*
 * Runs a real browser against a local server and checks what a client's request handlers are asked
 * and what their refusal achieves. LockdownClient records navigations and resource loads
 * separately and puts both to the same `refused` predicate. The tests set that predicate before
 * opening the browser, wait with RunUntil until the expected records have arrived, and then
 * compare the records with what the server saw. The fixture owns server, engine and client, and
 * closes the browser after each test.
 */
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_test_util.h"
#include "include/cef_request_handler.h"

namespace {

using engine_test::RunUntil;

// A client of a real browser that records what its request handlers are asked and refuses
// the requests `refused` picks.
class LockdownClient : public CefClient,
                       public CefLifeSpanHandler,
                       public CefRequestHandler,
                       public CefResourceRequestHandler {
 public:
  // What one handler call was told, copied out as plain values so that a test can look at it after
  // the call has ended.
  struct Seen {
    std::string url;
    cef_transition_type_t transition;
    bool frame_is_main;
  };

  // Left empty, it refuses nothing. Navigations and resource loads both consult it, and CEF makes
  // those calls on different threads, so it is set before the browser opens.
  std::function<bool(const std::string& url, cef_transition_type_t)> refused;

  // Returns a copy made under the lock, so a test can walk it while the handlers go on recording.
  std::vector<Seen> browses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return browses_;
  }
  std::vector<Seen> loads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_;
  }
  // Null until OnAfterCreated and again from OnBeforeClose on; Open and TearDown wait for these
  // two changes.
  CefRefPtr<CefBrowser> browser() { return browser_; }

  // CefClient methods:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // CefLifeSpanHandler methods:
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override { browser_ = browser; }
  // Lets go of the client's reference, as CEF wants browser references released by this point.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override { browser_ = nullptr; }

  // CefRequestHandler methods:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override {
    const std::string url = request->GetURL().ToString();
    std::lock_guard<std::mutex> lock(mutex_);
    // A request without a frame is recorded as not coming from the main frame.
    browses_.push_back({url, request->GetTransitionType(), frame && frame->IsMain()});
    // Returning true cancels the navigation. The predicate runs with mutex_ held here, so it must
    // not call browses() or loads(), which lock the same mutex.
    return refused && refused(url, request->GetTransitionType());
  }
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(CefRefPtr<CefBrowser>,
                                                                 CefRefPtr<CefFrame>,
                                                                 CefRefPtr<CefRequest>,
                                                                 bool,
                                                                 bool,
                                                                 const CefString&,
                                                                 bool&) override {
    // Handing out this object for whatever request is asked about brings the loads to
    // OnBeforeResourceLoad below.
    return this;
  }

  // CefResourceRequestHandler methods:
  cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefRequest> request,
                                          CefRefPtr<CefCallback> callback) override {
    const std::string url = request->GetURL().ToString();
    {
      // The inner block releases the lock before the predicate is asked.
      std::lock_guard<std::mutex> lock(mutex_);
      loads_.push_back({url, request->GetTransitionType(), frame && frame->IsMain()});
    }
    return refused && refused(url, request->GetTransitionType()) ? RV_CANCEL : RV_CONTINUE;
  }

 private:
  // Guards the two vectors below, which handler threads fill while the test reads.
  std::mutex mutex_;
  std::vector<Seen> browses_;
  std::vector<Seen> loads_;
  CefRefPtr<CefBrowser> browser_;

  IMPLEMENT_REFCOUNTING(LockdownClient);
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class BrowserInterceptionTest : public testing::Test {
 protected:
  // Creation is asynchronous, so this waits until the client has heard of its browser. After a
  // timeout the result is null, which callers have to check.
  CefRefPtr<CefBrowser> Open(const std::string& url) {
    CefWindowInfo window_info;
    CefBrowserHost::CreateBrowser(window_info, client_, url, CefBrowserSettings(), nullptr,
                                  nullptr);
    EXPECT_TRUE(RunUntil([&] { return client_->browser() != nullptr; }));
    return client_->browser();
  }
  // Counts navigations asked about, refused ones included, whose URL contains `part`.
  size_t BrowsesOf(const std::string& part) {
    size_t count = 0;
    for (const auto& seen : client_->browses())
      count += Contains(seen.url, part);
    return count;
  }
  // Forces the close, so no unload prompt can hold it up, and waits until the browser is gone,
  // because the engine is destroyed right after this.
  void TearDown() override {
    if (CefRefPtr<CefBrowser> browser = client_->browser()) {
      browser->GetHost()->CloseBrowser(true);
      RunUntil([&] { return client_->browser() == nullptr; });
    }
  }

  // Members are destroyed in reverse order: the client goes first, then the engine, and the server
  // last, so it outlives the browser that talks to it.
  engine_test::TestServer server_;
  engine_test::ScopedEngine engine_;
  CefRefPtr<LockdownClient> client_ = new LockdownClient();
};

TEST_F(BrowserInterceptionTest, RefusedSubresourcesOfABrowserNeverReachTheServer) {
  ASSERT_TRUE(engine_.initialized());
  // The same server under another host name, which the client refuses.
  const std::string refused_origin = "http://localhost:" + server_.Url("/").substr(17);
  // One subresource of each kind: an image, a child frame and a fetch. The catch keeps the refused
  // fetch from ending as an unhandled rejection.
  server_.AddPage("/page", "<img src='" + refused_origin +
                               "image.png'>"
                               "<iframe src='" +
                               refused_origin +
                               "frame'></iframe>"
                               "<script>fetch('" +
                               refused_origin +
                               "fetched').catch(() => {});"
                               "</script><p id=done>page</p>");
  // The paths do exist on the server, so a request that slipped through would be answered and
  // noted.
  for (const char* path : {"/image.png", "/frame", "/fetched"})
    server_.AddPage(path, "refused");
  client_->refused = [](const std::string& url, cef_transition_type_t) {
    return Contains(url, "localhost");
  };
  ASSERT_TRUE(Open(server_.Url("/page")));

  // The frame's navigation is refused before it is sent, the image and the fetch at their load.
  ASSERT_TRUE(RunUntil([&] {
    size_t refused = 0;
    for (const auto& seen : client_->loads())
      refused += Contains(seen.url, "localhost");
    // The two loads are the image and the fetch; the frame counts as the one navigation.
    return refused == 2 && BrowsesOf("localhost") == 1;
  }));
  // Meaningful only after the wait above; earlier, a path could be missing just because its
  // request was still to come.
  for (const char* path : {"/image.png", "/frame", "/fetched"})
    EXPECT_FALSE(server_.WasRequested(path)) << path;
  // The image and the fetch belong to the page's own document, so the main frame is named for
  // them.
  for (const auto& seen : client_->loads()) {
    if (Contains(seen.url, "localhost"))
      EXPECT_TRUE(seen.frame_is_main) << seen.url;
  }
  // A child frame's navigation is reported with the child itself.
  for (const auto& seen : client_->browses()) {
    if (Contains(seen.url, "/frame"))
      EXPECT_FALSE(seen.frame_is_main);
  }
}

TEST_F(BrowserInterceptionTest, BackAndForwardCarryTheForwardBackQualifier) {
  ASSERT_TRUE(engine_.initialized());
  server_.AddPage("/start", "<a id=link href='/linked'>go</a>");
  server_.AddPage("/linked", "<p>linked</p>");
  // Like the lock-down: back/forward to a page reached by a link is refused.
  client_->refused = [](const std::string&, cef_transition_type_t transition) {
    // Compares the whole value, not just the flag. TT_LINK is 0, so a page reached by a link comes
    // back as the bare flag, while one opened explicitly keeps its source bits and passes.
    return transition == TT_FORWARD_BACK_FLAG;
  };
  CefRefPtr<CefBrowser> browser = Open(server_.Url("/start"));
  ASSERT_TRUE(browser);
  // Waits for the address as well as for the end of loading, since loading can also be over before
  // a navigation has begun.
  auto shows = [&](const std::string& path) {
    return RunUntil([&] {
      return !browser->IsLoading() && browser->GetMainFrame()->GetURL() == server_.Url(path);
    });
  };
  ASSERT_TRUE(shows("/start"));
  browser->GetMainFrame()->ExecuteJavaScript("document.getElementById('link').click()", "", 0);
  ASSERT_TRUE(shows("/linked"));

  browser->GetMainFrame()->ExecuteJavaScript("history.back()", "", 0);
  // The second navigation to /start is the one back; it is allowed, so the page then shows it.
  ASSERT_TRUE(RunUntil([&] { return BrowsesOf("/start") == 2; }));
  ASSERT_TRUE(shows("/start"));
  // Going forward without a forward entry would do nothing, so the history has to be updated
  // first.
  ASSERT_TRUE(RunUntil([&] { return browser->CanGoForward(); }));
  browser->GoForward();
  // Waits for the question to the handler and not for the page, which never changes after a
  // refusal.
  ASSERT_TRUE(RunUntil([&] { return BrowsesOf("/linked") == 2; }));

  const std::vector<LockdownClient::Seen> browses = client_->browses();
  // In order: the opening of /start, the link, the way back and the refused way forward.
  ASSERT_EQ(browses.size(), 4u);
  // Only the source is compared, because the first navigation may carry qualifier bits too. The
  // way back must repeat its full value plus the flag.
  EXPECT_EQ(browses[0].transition & TT_SOURCE_MASK, TT_EXPLICIT);
  EXPECT_EQ(browses[1].transition, TT_LINK);
  EXPECT_EQ(browses[2].transition, (browses[0].transition | TT_FORWARD_BACK_FLAG));
  EXPECT_EQ(browses[3].transition, TT_FORWARD_BACK_FLAG);
  // The refused forward navigation left the page where it was.
  EXPECT_TRUE(RunUntil([&] { return !browser->IsLoading(); }));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), server_.Url("/start"));
  // True since the visit through the link; that the forward step was refused shows in the address
  // above.
  EXPECT_EQ(server_.WasRequested("/linked"), true);
}

}  // namespace
