/*
 * Exercises the CEF wrapper's resource manager, browser-side message router and data stream reader
 * against a started runtime where one is needed. The resource tests hand a URL to the IO thread
 * and run a message loop on the test's thread until the answer comes back as a string, while the
 * providers write to a log that the test owns. The router tests call the router directly with a
 * mocked page that keeps copies of the replies, then check those replies argument by argument. The
 * stream test needs neither of these and works on a plain buffer.
 */
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cef/test_message_loop.h"
#include "handler/cef_doubles.h"
#include "include/cef_process_message.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_message_router.h"
#include "include/wrapper/cef_resource_manager.h"
#include "include/wrapper/cef_stream_resource_handler.h"

namespace {

using testing::_;
using testing::Invoke;
using testing::Return;

// The body a resource handler gives, read to its end.
std::string BodyOf(CefRefPtr<CefResourceHandler> handler, CefRefPtr<CefRequest> request) {
  bool handle = false;
  // Open, GetResponseHeaders and Read run in the order CEF uses. No callback is passed, so this
  // suits only handlers that answer at once; one that deferred its work would have nothing to
  // resume with.
  handler->Open(request, handle, nullptr);
  CefRefPtr<CefResponse> response = CefResponse::Create();
  int64_t length = 0;
  CefString redirect;
  handler->GetResponseHeaders(response, length, redirect);
  std::string body;
  char buffer[256];
  int read = 0;
  // Reading ends on a false return or on zero bytes, whichever comes first. If each read fills the
  // buffer, a 300-byte body arrives as 256 bytes and then 44.
  while (handler->Read(buffer, sizeof(buffer), read, nullptr) && read > 0)
    body.append(buffer, static_cast<size_t>(read));
  return body;
}

// Turns a deferred decision of the resource manager into a plain function call: Continue runs the
// stored function, while Cancel counts as a test failure because no request here should be
// cancelled.
class RecordingCallback : public CefCallback {
 public:
  explicit RecordingCallback(std::function<void()> done) : done_(std::move(done)) {}
  void Continue() override { done_(); }
  void Cancel() override { ADD_FAILURE() << "cancelled"; }

 private:
  std::function<void()> done_;
  IMPLEMENT_REFCOUNTING(RecordingCallback);
};

// Records the URLs it is offered; answers those that end with `answered_suffix`.
class RecordingProvider : public CefResourceManager::Provider {
 public:
  RecordingProvider(std::string name, std::vector<std::string>* log, std::string answered_suffix)
      : name_(std::move(name)), log_(log), answered_suffix_(std::move(answered_suffix)) {}

  bool OnRequest(scoped_refptr<CefResourceManager::Request> request) override {
    const std::string url = request->url();
    // Logged before the decision, so the log also shows the offers this provider turns down.
    log_->push_back(name_ + " " + url);
    if (answered_suffix_.empty() || url.size() < answered_suffix_.size() ||
        url.compare(url.size() - answered_suffix_.size(), answered_suffix_.size(),
                    answered_suffix_) != 0) {
      return false;
    }
    const std::string body = name_ + " answered";
    request->Continue(new CefStreamResourceHandler(
        request->mime_type(),
        CefStreamReader::CreateForData(const_cast<char*>(body.data()), body.size())));
    // True tells the manager that this provider has taken the request, so later providers are not
    // asked; false passes it on.
    return true;
  }

 private:
  const std::string name_;
  std::vector<std::string>* const log_;
  const std::string answered_suffix_;
};

class WrapperTest : public testing::Test {
 protected:
  // Offers `url` to `manager` on the IO thread; the body of the handler it chose, or
  // "(network)" when none did.
  std::string Resolve(scoped_refptr<CefResourceManager> manager, const std::string& url) {
    // Written on the IO thread through a raw pointer. The local outlives that write because the
    // loop below ends only through the quit task, which is posted after the result is stored.
    std::string result;
    CefPostTask(
        TID_IO,
        base::BindOnce(
            [](scoped_refptr<CefResourceManager> manager, std::string url, std::string* result) {
              CefRefPtr<CefRequest> request = CefRequest::Create();
              request->SetURL(url);
              // The captured references keep the manager and the request alive if the callback
              // runs after the posted task has returned.
              auto finish = [manager, request, result] {
                CefRefPtr<CefResourceHandler> handler =
                    manager->GetResourceHandler(nullptr, nullptr, request);
                *result = handler ? BodyOf(handler, request) : "(network)";
                // The loop belongs to the UI thread, so the quit has to be posted there and not
                // called from the IO thread.
                CefPostTask(TID_UI, base::BindOnce(&CefQuitMessageLoop));
              };
              // RV_CONTINUE means the decision is already made and the callback will not run, so
              // finish is called here. Otherwise the callback calls it later; either way it runs
              // once.
              if (manager->OnBeforeResourceLoad(nullptr, nullptr, request,
                                                new RecordingCallback(finish)) == RV_CONTINUE) {
                finish();
              }
            },
            manager, url, &result));
    RunMessageLoop();
    return result;
  }

  ScopedCefRuntime runtime_;
};

TEST_F(WrapperTest, ResourceManagerAsksProvidersInOrderWithTheFilteredUrl) {
  ASSERT_TRUE(runtime_.initialized());
  std::vector<std::string> log;
  scoped_refptr<CefResourceManager> manager = new CefResourceManager();
  manager->SetUrlFilter(base::BindRepeating([](const std::string& url) {
    return url.find('.', url.rfind('/')) == std::string::npos ? url + ".html" : url;
  }));
  // Added first but with order 10, so it is asked after the two providers of order 0, which keep
  // the order in which they were added.
  manager->AddProvider(new RecordingProvider("late", &log, ".html"), 10, "");
  manager->AddProvider(new RecordingProvider("first", &log, "first.html"), 0, "");
  manager->AddProvider(new RecordingProvider("second", &log, ".html"), 0, "");

  EXPECT_EQ(Resolve(manager, "https://tests/first"), "first answered");
  EXPECT_EQ(Resolve(manager, "https://tests/other"), "second answered");
  EXPECT_EQ(Resolve(manager, "https://tests/logo.png"), "(network)");

  // The offers stop at the provider that answers: one for the first URL, two for the second, and
  // all three for the image that nobody takes, which makes six entries.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "first https://tests/first.html", "first https://tests/other.html",
                     "second https://tests/other.html", "first https://tests/logo.png",
                     "second https://tests/logo.png", "late https://tests/logo.png"}));
}

TEST_F(WrapperTest, DirectoryProviderServesItsFolderOnly) {
  ASSERT_TRUE(runtime_.initialized());
  std::string pattern = (std::filesystem::temp_directory_path() / "wrapper_test_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so from here on the string holds the real path of
  // the new folder.
  ASSERT_TRUE(mkdtemp(pattern.data()));
  std::filesystem::create_directories(pattern + "/served/sub");
  std::ofstream(pattern + "/served/sub/page.html") << "served page";
  // Placed beside the served folder, so a path that climbed out of it would find a real file and
  // the "(network)" results below mean something.
  std::ofstream(pattern + "/secret.txt") << "secret";
  scoped_refptr<CefResourceManager> manager = new CefResourceManager();
  manager->AddDirectoryProvider("https://tests", pattern + "/served", 100, "");

  // The query is no part of the file's name, so it must be dropped before the file is looked up.
  EXPECT_EQ(Resolve(manager, "https://tests/sub/page.html?x=1"), "served page");
  EXPECT_EQ(Resolve(manager, "https://tests/missing.html"), "(network)");
  // One ".." leaves sub and the second would leave the served folder. The next line tries the same
  // climb with the dots percent-encoded.
  EXPECT_EQ(Resolve(manager, "https://tests/sub/../../secret.txt"), "(network)");
  EXPECT_EQ(Resolve(manager, "https://tests/%2e%2e/secret.txt"), "(network)");
  EXPECT_EQ(Resolve(manager, "https://other/sub/page.html"), "(network)");
  std::filesystem::remove_all(pattern);
}

// A frame of browser 7 that keeps what is sent to its page.
struct RouterPage {
  RouterPage() {
    ON_CALL(*wired.browser, GetIdentifier()).WillByDefault(Return(7));
    ON_CALL(*wired.main_frame, GetIdentifier()).WillByDefault(Return(CefString("frame-1")));
    // The stored action holds this, so a page must stay at one address while its frame can still
    // be sent messages.
    ON_CALL(*wired.main_frame, SendProcessMessage(_, _))
        .WillByDefault(Invoke([this](cef_process_id_t, CefRefPtr<CefProcessMessage> message) {
          sent.push_back(message->GetArgumentList()->Copy());
        }));
  }
  // The message's name and the positions of its arguments have to match what a router with the
  // default configuration reads: the id, the request text, then the flag for a persistent query.
  CefRefPtr<CefProcessMessage> Query(int id, const std::string& request) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("cefQueryMsg");
    message->GetArgumentList()->SetInt(0, id);
    message->GetArgumentList()->SetString(1, request);
    message->GetArgumentList()->SetBool(2, false);
    return message;
  }

  handler_test::WiredBrowser wired;
  std::vector<CefRefPtr<CefListValue>> sent;
};

class AnsweringHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  // Takes only "ping" and answers before returning. False leaves the query to other handlers, and
  // with none left the router cancels it.
  bool OnQuery(CefRefPtr<CefBrowser>,
               CefRefPtr<CefFrame>,
               int64_t,
               const CefString& request,
               bool,
               CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) override {
    if (request.ToString() != "ping")
      return false;
    callback->Success("pong");
    return true;
  }
};

TEST_F(WrapperTest, MessageRouterWithoutHandlersAnswersEveryQueryWithTheCancelError) {
  ASSERT_TRUE(runtime_.initialized());
  RouterPage page;
  CefRefPtr<CefMessageRouterBrowserSide> router =
      CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());

  // A message with a name that is not the router's is declined and produces no reply, so only the
  // query below shows up in the sent list.
  EXPECT_FALSE(router->OnProcessMessageReceived(page.wired.browser, page.wired.main_frame,
                                                PID_RENDERER, CefProcessMessage::Create("event")));
  EXPECT_TRUE(router->OnProcessMessageReceived(page.wired.browser, page.wired.main_frame,
                                               PID_RENDERER, page.Query(3, "Prompt.FPS:30")));

  ASSERT_EQ(page.sent.size(), 1u);
  // A failure reply carries the query's id, false, the error code and the error text, in that
  // order.
  EXPECT_EQ(page.sent[0]->GetInt(0), 3);
  EXPECT_FALSE(page.sent[0]->GetBool(1));
  EXPECT_EQ(page.sent[0]->GetInt(2), -1);
  EXPECT_EQ(page.sent[0]->GetString(3).ToString(), "The query has been canceled");
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
}

TEST_F(WrapperTest, MessageRouterHandsQueriesToItsHandlers) {
  ASSERT_TRUE(runtime_.initialized());
  RouterPage page;
  AnsweringHandler handler;
  CefRefPtr<CefMessageRouterBrowserSide> router =
      CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
  // The router is given a plain pointer, so the handler is declared before it and outlives it.
  // Adding the same handler again is refused, even when asked for at the other end of the list.
  ASSERT_TRUE(router->AddHandler(&handler, false));
  EXPECT_FALSE(router->AddHandler(&handler, true));

  router->OnProcessMessageReceived(page.wired.browser, page.wired.main_frame, PID_RENDERER,
                                   page.Query(1, "ping"));
  router->OnProcessMessageReceived(page.wired.browser, page.wired.main_frame, PID_RENDERER,
                                   page.Query(2, "other"));

  ASSERT_EQ(page.sent.size(), 2u);
  // A success reply has the answer itself at index 2, where a failure has its error code.
  EXPECT_TRUE(page.sent[0]->GetBool(1));
  EXPECT_EQ(page.sent[0]->GetString(2).ToString(), "pong");
  EXPECT_EQ(page.sent[1]->GetInt(0), 2);
  EXPECT_FALSE(page.sent[1]->GetBool(1));
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
}

TEST(StreamReaderTest, ADataReaderRefusesSeeksOutsideItsBytes) {
  char data[] = "0123456789";
  CefRefPtr<CefStreamReader> reader = CefStreamReader::CreateForData(data, 10);
  ASSERT_EQ(reader->Seek(4, SEEK_SET), 0);
  // The position is 4, so adding the largest offset would overflow a signed 64-bit sum; the seek
  // must be refused without wrapping to a negative position.
  EXPECT_EQ(reader->Seek(std::numeric_limits<int64_t>::max(), SEEK_CUR), -1);
  EXPECT_EQ(reader->Seek(1, SEEK_END), -1);
  // Both refused seeks left the position alone. The next one lands on 10 - 3 = 7.
  EXPECT_EQ(reader->Tell(), 4);
  EXPECT_EQ(reader->Seek(-3, SEEK_END), 0);
  EXPECT_EQ(reader->Tell(), 7);
}

}  // namespace
