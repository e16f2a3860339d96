/*
 * Checks that the client is asked about requests before they leave the browser, and that a refusal
 * keeps them off the network. The main evidence is a pair of records: the handler's list shows
 * that a request was asked about, the server's log shows whether it arrived. A refused request
 * should appear in the first and not in the second. The tests cover requests from pages, nested
 * frames, scripts and workers, as well as changed headers, late answers and navigations stopped
 * before they load.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "network/intercepted_page.h"
#include "network/recording_handler.h"
#include "network/test_server.h"

namespace {

constexpr char kRefusedHost[] = "localhost";

// The handler and the server are new for each test, so the counts below start at zero.
class RequestInterceptionTest : public testing::Test {
 protected:
  void SetUp() override {
    handler_ = new RecordingHandler();
    server_.Start();
  }

  CefRefPtr<RecordingHandler> handler_;
  TestServer server_;
};

// Covers an image, a script, a frame's document and a fetch made by a script inside another frame.
TEST_F(RequestInterceptionTest, RefusedRequestsOfEveryKindNeverReachTheServer) {
  // The refused resources come from the same server under another host name: the handler
  // refuses that host, so the server's count of their paths shows what got through.
  const std::string refused = server_.origin(kRefusedHost);
  server_.Serve("/page", "<html><body><img src='" + refused +
                             "/image.png'>"
                             "<script src='" +
                             refused +
                             "/script.js'></script>"
                             "<iframe src='" +
                             refused +
                             "/frame'></iframe>"
                             "<iframe id=allowed src='/allowed_frame'></iframe></body></html>");
  // The catch swallows the expected rejection, so the refused fetch raises no unhandled error in
  // the frame.
  server_.Serve("/allowed_frame", "<html><body><script>fetch('" + refused +
                                      "/fetched').catch(() => {});</script>"
                                      "</body></html>");
  // The refused paths do exist, so a count of zero is owed to the refusal and not to a missing
  // page.
  for (const char* path : {"/image.png", "/script.js", "/frame", "/fetched"})
    server_.Serve(path, "refused content", "text/plain");
  handler_->before_resource_load = [](CefRefPtr<CefRequest> request, CefRefPtr<CefCallback>) {
    return request->GetURL().ToString().find(kRefusedHost) != std::string::npos ? RV_CANCEL
                                                                                : RV_CONTINUE;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  page.Load(server_.origin() + "/page");
  // The fetch starts only when the frame's script runs, so it is waited for on its own. The
  // handler records a call even when its answer is to cancel, so one entry is expected.
  ASSERT_TRUE(WaitFor([&] { return handler_->LoadsOf("/fetched").size() == 1; }));

  for (const char* path : {"/image.png", "/script.js", "/frame", "/fetched"})
    EXPECT_EQ(server_.CountOf(path), 0u) << path;
  for (const char* path : {"/image.png", "/script.js"}) {
    const std::vector<SeenCall> calls = handler_->LoadsOf(path);
    // Exactly one call means the request was not asked about twice. The check also guards the
    // index below.
    ASSERT_EQ(calls.size(), 1u) << path;
    EXPECT_EQ(calls[0].frame_id, page.main_frame_id()) << path;
    EXPECT_TRUE(calls[0].on_expected_thread) << path;
  }
  // A frame's own document and the fetch of a script in a frame belong to that frame.
  const SeenCall frame_document = handler_->LoadsOf(refused + "/frame")[0];
  EXPECT_NE(frame_document.frame_id, page.main_frame_id());
  EXPECT_EQ(frame_document.resource_type, RT_SUB_FRAME);
  const SeenCall allowed_frame = handler_->LoadsOf("/allowed_frame")[0];
  const SeenCall fetched = handler_->LoadsOf("/fetched")[0];
  // The fetch is tied to the frame whose script made it, although it goes to another host.
  EXPECT_EQ(fetched.frame_id, allowed_frame.frame_id);
  EXPECT_FALSE(fetched.frame_is_main);
}

TEST_F(RequestInterceptionTest, RequestsOfOtherProcessesFramesAndWorkersAreCheckedToo) {
  // The cross-site frame runs in a process of its own, with a frame of its own in it; the
  // workers' requests belong to no frame of the page's process.
  server_.Serve("/page", "<html><body><iframe src='" + server_.origin(kRefusedHost) +
                             "/outer'></iframe><script>new Worker('/worker.js');"
                             "navigator.serviceWorker.register('/service.js');</script>"
                             "</body></html>");
  // A relative address, so the inner frame belongs to the same site as the outer one and not to
  // the page's.
  server_.Serve("/outer", "<html><body><iframe src='/inner'></iframe></body></html>");
  server_.Serve("/inner",
                "<html><body><script>fetch('/out-inner').catch(() => {});</script></body></html>");
  server_.Serve("/worker.js", "fetch('/out-worker').catch(() => {});", "text/javascript");
  server_.Serve("/service.js", "fetch('/out-service').catch(() => {});", "text/javascript");
  // The common "/out-" prefix lets one search refuse all three. "/outer" does not contain it and
  // still loads.
  const std::vector<std::string> refused = {"/out-inner", "/out-worker", "/out-service"};
  for (const std::string& path : refused)
    server_.Serve(path, "refused content", "text/plain");
  handler_->before_resource_load = [](CefRefPtr<CefRequest> request, CefRefPtr<CefCallback>) {
    return request->GetURL().ToString().find("/out-") != std::string::npos ? RV_CANCEL
                                                                           : RV_CONTINUE;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  page.Load(server_.origin() + "/page");
  // These fetches may start after the page has loaded, so each is waited for. EXPECT lets the loop
  // go on and report the other paths as well.
  for (const std::string& path : refused)
    EXPECT_TRUE(WaitFor([&] { return handler_->LoadsOf(path).size() == 1; })) << path;
  for (const std::string& path : refused)
    EXPECT_EQ(server_.CountOf(path), 0u) << path;
  // Does not match "/out-inner", where a hyphen and not a slash stands before the word.
  const std::vector<SeenCall> inner = handler_->LoadsOf("/inner");
  const std::vector<SeenCall> fetched = handler_->LoadsOf("/out-inner");
  ASSERT_EQ(inner.size(), 1u);
  ASSERT_EQ(fetched.size(), 1u);
  // The handler sees one id for the frame, both for its document and for what its script asks for,
  // even from another process.
  EXPECT_EQ(fetched[0].frame_id, inner[0].frame_id);
  EXPECT_TRUE(fetched[0].on_expected_thread);
}

TEST_F(RequestInterceptionTest, RefusedNavigationFailsAsBlockedByTheClient) {
  server_.Serve("/refused", "<html><body>refused</body></html>");
  // Refuses whatever is asked, so the main document itself is stopped.
  handler_->before_resource_load = [](CefRefPtr<CefRequest>, CefRefPtr<CefCallback>) {
    return RV_CANCEL;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  const Json::Value reply = page.Load(server_.origin() + "/refused");

  // The reply to the navigation names the reason, which tells a refusal from a server that cannot
  // be reached.
  EXPECT_EQ(reply["errorText"].asString(), "net::ERR_BLOCKED_BY_CLIENT");
  EXPECT_EQ(server_.CountOf("/refused"), 0u);
}

TEST_F(RequestInterceptionTest, HeaderAddedByTheHandlerReachesTheServerAlsoWhenAnsweredLater) {
  // Each pass has its own server and handler, so the first logged request belongs to that pass.
  for (const bool answer_later : {false, true}) {
    SCOPED_TRACE(answer_later ? "continued later" : "continued at once");
    TestServer server;
    server.Serve("/page", "<html><body>page</body></html>");
    server.Start();
    CefRefPtr<RecordingHandler> handler = new RecordingHandler();
    handler->before_resource_load = [answer_later](CefRefPtr<CefRequest> request,
                                                   CefRefPtr<CefCallback> callback) {
      CefRequest::HeaderMap headers;
      // The existing headers are read first because SetHeaderMap() replaces the whole set; writing
      // only the new one would drop the rest.
      request->GetHeaderMap(headers);
      headers.emplace("Authorization", "Basic dGVzdDp0ZXN0");
      // Has to happen before the request goes on, whether by the return value or by the callback.
      request->SetHeaderMap(headers);
      if (!answer_later)
        return RV_CONTINUE;
      // The thread may continue the request even before the hook has returned. Its copy of the
      // callback keeps the object alive until then.
      std::thread([callback] { callback->Continue(); }).detach();
      return RV_CONTINUE_ASYNC;
    };
    InterceptedPage page(handler);
    ASSERT_TRUE(page.ok());

    page.Load(server.origin() + "/page");

    const std::vector<SeenRequest> seen = server.requests();
    // Stops here if nothing arrived, since the lines below read the first entry.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].path, "/page");
    EXPECT_EQ(seen[0].authorization, "Basic dGVzdDp0ZXN0");
    // The page also has to load, so the changed request was carried through to its answer.
    EXPECT_EQ(page.Eval("document.body.textContent").asString(), "page");
  }
}

TEST_F(RequestInterceptionTest, CallbackReleasedUnansweredCancelsTheRequest) {
  server_.Serve("/page", "<html><body>page</body></html>");
  handler_->before_resource_load = [](CefRefPtr<CefRequest>, CefRefPtr<CefCallback>) {
    // The hook's parameter is not kept anywhere, so its reference goes away on return. The load
    // then has to end with an error instead of waiting forever.
    return RV_CONTINUE_ASYNC;  // and the callback is dropped
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  const Json::Value reply = page.Load(server_.origin() + "/page");

  // The same error as for an outright RV_CANCEL.
  EXPECT_EQ(reply["errorText"].asString(), "net::ERR_BLOCKED_BY_CLIENT");
  EXPECT_EQ(server_.CountOf("/page"), 0u);
}

TEST_F(RequestInterceptionTest, NavigationCancelledBeforeBrowseNeverLoads) {
  server_.Serve("/start", "<html><body><a id=link href='/secret'>go</a></body></html>");
  server_.Serve("/secret", "<html><body>secret</body></html>");
  // True cancels, so the start page passes and only the link's target is stopped.
  handler_->before_browse = [](CefRefPtr<CefRequest> request) {
    return request->GetURL().ToString().find("/secret") != std::string::npos;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());
  page.Load(server_.origin() + "/start");

  page.Eval("document.getElementById('link').click()");
  // The first entry is the start page, the second the click. The click returns early, hence the
  // wait.
  ASSERT_TRUE(WaitFor([&] { return handler_->browses().size() == 2; }));

  const std::vector<SeenCall> browses = handler_->browses();
  EXPECT_TRUE(browses[1].on_expected_thread);
  // The cancelled navigation is still reported for the main frame, where the link was clicked.
  EXPECT_EQ(browses[1].frame_id, page.main_frame_id());
  // Nothing of the cancelled navigation is asked for or sent; the page stays.
  EXPECT_TRUE(handler_->LoadsOf("/secret").empty());
  EXPECT_EQ(server_.CountOf("/secret"), 0u);
  // Shows that the old document was not replaced by an error page.
  EXPECT_EQ(page.Eval("location.pathname").asString(), "/start");
}

}  // namespace
