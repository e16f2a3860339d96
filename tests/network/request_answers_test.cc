/*
 * Checks that answers given by the client, rather than by the network, decide what a page shows:
 * supplied bodies, filtered bodies, credentials, a refused certificate and a link with an unknown
 * scheme. The tests set up server paths, start the server, install a hook, and only then create
 * the page that triggers the hook. They then compare the text read from the page with the requests
 * the server logged. Hooks run outside the test's own thread, so counters shared with them are
 * atomic.
 */
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "include/wrapper/cef_stream_resource_handler.h"
#include "libcef/network/stream_reader_impl.h"
#include "network/intercepted_page.h"
#include "network/recording_handler.h"
#include "network/test_server.h"

namespace {

// Answers with `body` in two reads, the second one later from another thread.
class SlowResourceHandler : public CefResourceHandler {
 public:
  explicit SlowResourceHandler(std::string body) : body_(std::move(body)) {}

  // CefResourceHandler methods:
  bool Open(CefRefPtr<CefRequest> request,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    // Setting this and returning true says the request is handled at once, so the callback is not
    // needed.
    handle_request = true;
    return true;
  }
  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64_t& response_length,
                          CefString& redirect_url) override {
    response->SetStatus(200);
    response->SetMimeType("text/html");
    // Must equal the sum of the two reads. For the 47-byte page used below that is 23 + 24.
    response_length = static_cast<int64_t>(body_.size());
  }
  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override {
    // Rounds down for an odd length; the second read takes the remainder, so no byte is lost.
    const size_t half = body_.size() / 2;
    // The counter goes up in this test, so the second call finds 1 here, fails the comparison and
    // reaches the next check with 2.
    if (reads_++ == 0) {
      std::memcpy(data_out, body_.data(), half);
      bytes_read = static_cast<int>(half);
      return true;
    }
    // Zero bytes with a true result means the data comes later. The buffer stays usable until the
    // callback reports how many bytes were put in it.
    if (reads_ == 2) {
      bytes_read = 0;
      // The callback is captured by value, which keeps a reference to it while the detached thread
      // runs.
      std::thread([this, data_out, callback, half] {
        std::memcpy(data_out, body_.data() + half, body_.size() - half);
        callback->Continue(static_cast<int>(body_.size() - half));
      }).detach();
      return true;
    }
    // Zero bytes with a false result ends the body.
    bytes_read = 0;
    return false;
  }
  void Cancel() override {}

 private:
  const std::string body_;
  int reads_ = 0;

  IMPLEMENT_REFCOUNTING(SlowResourceHandler);
};

// Upper-cases the body; takes at most `input_limit` bytes per call so that it is called
// several times for each piece, and counts the calls.
class UpperCaseFilter : public CefResponseFilter {
 public:
  // The counter belongs to the test, which has no access to the filter once the engine holds it.
  explicit UpperCaseFilter(std::atomic<int>* calls) : calls_(calls) {}

  // CefResponseFilter methods:
  bool InitFilter() override { return true; }
  cef_response_filter_status_t Filter(void* data_in,
                                      size_t data_in_size,
                                      size_t& data_in_read,
                                      void* data_out,
                                      size_t data_out_size,
                                      size_t& data_out_written) override {
    ++*calls_;
    // Bounded by the input, the room for output and the limit. With 65536 bytes of both, the first
    // call takes 40000 and leaves 25536 for the next.
    const size_t count = std::min({data_in_size, data_out_size, kInputLimit});
    for (size_t i = 0; i < count; ++i)
      static_cast<char*>(data_out)[i] = std::toupper(static_cast<char*>(data_in)[i]);
    // Tells the caller where to resume. The status below says done even when input is left over,
    // so the test depends on being called again for the unread rest.
    data_in_read = count;
    data_out_written = count;
    return RESPONSE_FILTER_DONE;
  }

 private:
  // The test derives its minimum number of calls from this value, so change both together.
  static constexpr size_t kInputLimit = 40000;
  std::atomic<int>* const calls_;

  IMPLEMENT_REFCOUNTING(UpperCaseFilter);
};

// Writes every byte twice; what does not fit waits for the next call, and every call says
// done, as a filter that replaces text with longer text may.
class DoublingFilter : public CefResponseFilter {
 public:
  // CefResponseFilter methods:
  bool InitFilter() override { return true; }
  // Takes in all the input whatever the room. Given "ab" and room for three bytes, it writes "aab"
  // and holds back "b". A call without input just hands out more of what is held.
  cef_response_filter_status_t Filter(void* data_in,
                                      size_t data_in_size,
                                      size_t& data_in_read,
                                      void* data_out,
                                      size_t data_out_size,
                                      size_t& data_out_written) override {
    const char* in = static_cast<const char*>(data_in);
    for (size_t i = 0; i < data_in_size; ++i)
      held_.append(2, in[i]);
    data_in_read = data_in_size;
    data_out_written = std::min(held_.size(), data_out_size);
    std::memcpy(data_out, held_.data(), data_out_written);
    // Removes just what was written, so the held bytes keep their order.
    held_.erase(0, data_out_written);
    return RESPONSE_FILTER_DONE;
  }

 private:
  // Output still owed for one body, which is why each request needs a filter of its own.
  std::string held_;

  IMPLEMENT_REFCOUNTING(DoublingFilter);
};

// Each test gets a new fixture, so hooks, recorded calls and logged requests do not carry over.
// The pages are locals of the tests and are gone before the handler and the server are.
class RequestAnswersTest : public testing::Test {
 protected:
  void SetUp() override { handler_ = new RecordingHandler(); }

  CefRefPtr<RecordingHandler> handler_;
  TestServer server_;
};

// Both documents exist only in the hook. The outer one comes from a stream reader; its iframe is
// answered by the handler that delivers its second half late.
TEST_F(RequestAnswersTest, ResourceHandlersAnswerUrlsNoServerHas) {
  server_.Start();
  handler_->resource_handler = [](CefRefPtr<CefRequest> request) -> CefRefPtr<CefResourceHandler> {
    const std::string url = request->GetURL().ToString();
    if (url.find("/stream.html") != std::string::npos) {
      std::string page =
          "<html><body><p id=streamed>from a stream</p>"
          "<iframe src='/slow.html'></iframe></body></html>";
      // The frame's address is relative, so both documents share an origin and the script below
      // may read the frame's contentDocument.
      return new CefStreamResourceHandler(200, "OK", "text/html", {{"X-Served-By", "stream"}},
                                          new cef_internal::DataStreamReader(page));
    }
    if (url.find("/slow.html") != std::string::npos)
      return new SlowResourceHandler("<html><body>answered in two reads</body></html>");
    // Anything else goes to the server as usual.
    return nullptr;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  page.Load(server_.origin() + "/stream.html");

  EXPECT_EQ(page.Eval("document.getElementById('streamed').textContent").asString(),
            "from a stream");
  // Polled, because the second half of the frame's body arrives from another thread.
  EXPECT_TRUE(WaitFor([&] {
    return page.Eval("document.querySelector('iframe').contentDocument.body.textContent")
               .asString() == "answered in two reads";
  }));
  // Looks at these two paths only; a request for something else would not fail the test.
  EXPECT_TRUE(server_.requests().empty() ||
              server_.CountOf("/stream.html") + server_.CountOf("/slow.html") == 0);
}

TEST_F(RequestAnswersTest, ResponseFilterOutputIsWhatThePageGets) {
  // Larger than one piece of the engine's stream, so the filter sees several.
  std::string words;
  // Adds 15 bytes a round and stops at exactly 300000 after 20000 rounds.
  while (words.size() < 300000)
    words += "filtered words ";
  server_.Serve("/filtered", "<html><body>" + words + "</body></html>");
  server_.Serve("/plain", "<html><body>plain words</body></html>");
  server_.Start();
  // Declared before the page, so it outlives the page whose loads make the hook and the filters
  // use it.
  std::atomic<int> filter_calls{0};
  handler_->response_filter = [&](CefRefPtr<CefRequest> request) -> CefRefPtr<CefResponseFilter> {
    if (request->GetURL().ToString().find("/filtered") == std::string::npos)
      return nullptr;
    // The tags are upper-cased along with the text, which does no harm because HTML tag names
    // ignore case.
    return new UpperCaseFilter(&filter_calls);
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  page.Load(server_.origin() + "/filtered");
  // Read before the next load replaces the document.
  const std::string text = page.Eval("document.body.textContent").asString();
  page.Load(server_.origin() + "/plain");

  // An equal length shows that no piece was lost or delivered twice.
  EXPECT_EQ(text.size(), words.size());
  EXPECT_EQ(text.find("filtered"), std::string::npos);
  EXPECT_EQ(text.substr(0, 15), "FILTERED WORDS ");
  // The body is 300026 bytes with its tags, so at 40000 a call it takes at least eight calls; the
  // division gives 7.
  EXPECT_GT(filter_calls.load(), 300000 / 40000);
  // Shows that a null filter leaves the second page as the server sent it.
  EXPECT_EQ(page.Eval("document.body.textContent").asString(), "plain words");
}

TEST_F(RequestAnswersTest, OutputAFilterHeldBackAtTheEndOfTheBodyReachesThePage) {
  // Bodies that end inside the first, second and third piece of the engine's stream; each
  // last piece doubles past the room the filter is given.
  for (const size_t size : {50000, 100000, 150000}) {
    SCOPED_TRACE(size);
    const std::string path = "/grows" + std::to_string(size);
    // Builds "w0 w1 w2 " and so on until the size is reached, so the body may run a few bytes past
    // it.
    std::string words;
    for (size_t i = 0; words.size() < size; ++i)
      words += "w" + std::to_string(i) + " ";
    // Plain text, because doubling each byte would turn tags into nonsense. The closing "end"
    // marks the bytes that are held back last.
    server_.Serve(path, words + "end", "text/plain");
  }
  server_.Start();
  // A new filter for each request keeps bytes held for one body out of the next.
  handler_->response_filter = [](CefRefPtr<CefRequest> request) -> CefRefPtr<CefResponseFilter> {
    return request->GetURL().ToString().find("/grows") == std::string::npos
               ? nullptr
               : new DoublingFilter();
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  for (const size_t size : {50000, 100000, 150000}) {
    page.Load(server_.origin() + "/grows" + std::to_string(size));
    const std::string text = page.Eval("document.body.textContent").asString();
    // "w0 " doubled, so the start of the body is in place.
    EXPECT_EQ(text.substr(0, 6), "ww00  ") << size;
    // Each byte comes out twice, so an odd length would mean that a byte went missing.
    EXPECT_EQ(text.size() % 2, 0u) << size;
    // "end" doubled. If the bytes still held when the input ran out were dropped, the text would
    // stop before this.
    EXPECT_EQ(text.substr(text.size() - 6), "eenndd") << size;
  }
}

TEST_F(RequestAnswersTest, AuthenticationIsAnsweredOrCancelledByTheHandler) {
  // Added to the server directly, because Serve() gives one fixed answer and this path has to look
  // at the request.
  server_.server().Get("/protected",
                       [](const httplib::Request& request, httplib::Response& response) {
                         if (request.get_header_value("Authorization") == "Basic dXNlcjpwYXNz") {
                           response.set_content("<html><body>welcome</body></html>", "text/html");
                           return;
                         }
                         // A 401 with a challenge is what makes the engine ask for credentials.
                         // The body is shown when none are given.
                         response.status = 401;
                         response.set_header("WWW-Authenticate", "Basic realm=\"exam\"");
                         response.set_content("<html><body>refused</body></html>", "text/html");
                       });
  server_.Start();
  // The refused pass comes first; the order of the list checked at the end relies on it.
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "credentials given" : "refused");
    // A handler and a page for each pass, so the second one starts with its own hook and record.
    CefRefPtr<RecordingHandler> handler = new RecordingHandler();
    handler->auth_credentials = [answer](CefRefPtr<CefAuthCallback> callback) {
      // The credentials go to the callback before true is returned. False leaves the callback
      // unused.
      if (answer)
        callback->Continue("user", "pass");
      return answer;
    };
    InterceptedPage page(handler);
    ASSERT_TRUE(page.ok());

    page.Load(server_.origin() + "/protected");

    EXPECT_EQ(page.Eval("document.body.textContent").asString(), answer ? "welcome" : "refused");
  }
  // The refused load asked once and never sent credentials; the answered one sent them.
  std::vector<std::string> sent;
  for (const SeenRequest& seen : server_.requests()) {
    // Leaves out requests for other paths, which would upset the exact comparison below.
    if (seen.path == "/protected")
      sent.push_back(seen.authorization);
  }
  // The first entry is the refused pass. The next two are the answered pass: a bare request that
  // is challenged, then the repeat with credentials.
  EXPECT_EQ(sent, (std::vector<std::string>{"", "", "Basic dXNlcjpwYXNz"}));
}

TEST_F(RequestAnswersTest, PageWithABadCertificateNeverShows) {
  // The certificate is self-signed, so no authority known to the browser vouches for it.
  TestServer tls_server(true);
  tls_server.Serve("/secure", "<html><body>secure content</body></html>");
  tls_server.Start();
  std::atomic<int> errors{0};
  handler_->certificate_error = [&](cef_errorcode_t error, CefRefPtr<CefSSLInfo> ssl_info,
                                    CefRefPtr<CefCallback>) {
    // These checks are EXPECT, not ASSERT, because the hook returns a value and ASSERT needs a
    // function that returns void.
    EXPECT_EQ(error, ERR_CERT_AUTHORITY_INVALID);
    EXPECT_TRUE(ssl_info->GetCertStatus() & CERT_STATUS_AUTHORITY_INVALID);
    EXPECT_TRUE(OnUiThread());
    ++errors;
    // Refuses at once, so the callback is not used.
    return false;
  };
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());

  const Json::Value reply = page.Load(tls_server.origin() + "/secure");

  // One question for the one load; a silent retry would raise the count.
  EXPECT_EQ(errors.load(), 1);
  EXPECT_TRUE(reply.isMember("errorText"));
  // The connection is given up during the TLS handshake, before an HTTP request could be logged.
  EXPECT_EQ(tls_server.CountOf("/secure"), 0u);
  // The document left after the failure may have no body, so the script falls back to an empty
  // string.
  EXPECT_EQ(
      page.Eval("document.body ? document.body.textContent : ''").asString().find("secure content"),
      std::string::npos);
}

TEST_F(RequestAnswersTest, UnknownSchemesAreOfferedToTheHandlerAndNotOpened) {
  server_.Serve("/page",
                "<html><body><a id=mail href='mailto:exam@example.com'>m</a>"
                "</body></html>");
  server_.Start();
  InterceptedPage page(handler_);
  ASSERT_TRUE(page.ok());
  page.Load(server_.origin() + "/page");

  page.Eval("document.getElementById('mail').click()");

  // The click returns before the handler is asked, so the test waits before it reads the first
  // entry.
  ASSERT_TRUE(WaitFor([&] { return !handler_->protocol_executions().empty(); }));
  EXPECT_EQ(handler_->protocol_executions()[0], "mailto:exam@example.com");
  // The page stays where it was, since the link does not lead to a new document.
  EXPECT_EQ(page.Eval("location.pathname").asString(), "/page");
}

}  // namespace
