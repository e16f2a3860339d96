/*
 * Drives response filters by hand with chosen chunk and buffer sizes, and calls the test-runner
 * helpers directly, comparing the results with literal expectations. FilterFor picks a filter from
 * a request URL and the switches in force; Filtered then pumps text through it and returns the
 * body with the last status. The runner tests cover data URIs, URL matching, request dumps with
 * their CORS headers, and alerts, which are observed on a mocked main frame.
 */
#include "shared/browser/response_filter_test.h"

#include "handler/handler_fixture.h"
#include "shared/browser/test_runner.h"

namespace handler_test {
namespace {

using client::response_filter_test::GetResourceResponseFilter;

// Feeds `pieces` through `filter` with an output buffer of `room` bytes, as the engine does:
// input the filter did not read comes again, and calls without input go on while output
// waits. The body written and the status of the last call.
std::pair<std::string, cef_response_filter_status_t> Filtered(
    CefRefPtr<CefResponseFilter> filter, const std::vector<std::string>& pieces, size_t room) {
  std::string body;
  cef_response_filter_status_t status = RESPONSE_FILTER_DONE;
  // One buffer of fixed size serves the calls, so output longer than `room` has to leave the
  // filter over several of them.
  std::vector<char> out(room);
  auto call = [&](std::string& piece) {
    size_t read = 0, written = 0;
    // Absent input is a null pointer with size 0, which is what the draining calls below hand to
    // the filter.
    status = filter->Filter(piece.empty() ? nullptr : piece.data(), piece.size(), read,
                            out.data(), out.size(), written);
    body.append(out.data(), written);
    // Dropping just the bytes read makes the loop below offer the rest again. A filter that reads
    // nothing while it has input would keep that loop running.
    piece.erase(0, read);
    return written;
  };
  EXPECT_TRUE(filter->InitFilter());
  for (std::string piece : pieces) {
    while (!piece.empty())
      call(piece);
  }
  std::string none;
  // Runs at least once and stops at the first call that writes nothing, so the returned status
  // belongs to that empty call.
  while (call(none) > 0) {
  }
  return {body, status};
}

class ResponseFilterTest : public HandlerTest {
 protected:
  CefRefPtr<CefResponseFilter> FilterFor(const std::string& url) {
    return GetResourceResponseFilter(nullptr, nullptr, new FakeRequest(url), nullptr);
  }
};

TEST_F(ResponseFilterTest, TestPagesGetTheFindReplaceFilter) {
  // The number in a replacement counts the matches of one filter. A match split over two pieces is
  // still found, and a started match at the end of the input is held back: "end REPLACE_TH" yields
  // "end " and asks for more data. The doubled R pins that a failed match does not start again at
  // the second R. With a room of 5, the 42 bytes of the last body need at least nine writing
  // calls.
  const struct {
    std::vector<std::string> pieces;
    size_t room;
    std::string body;
    cef_response_filter_status_t status;
  } cases[] = {
      {{"a REPLACE_THIS_STRING b REPLACE_THIS_STRING"}, 4096,
       "a 1. This is the replaced string! b 2. This is the replaced string!",
       RESPONSE_FILTER_DONE},
      {{"x REPLACE_THI", "S_STRING y"}, 4096, "x 1. This is the replaced string! y",
       RESPONSE_FILTER_DONE},
      {{"RREPLACE_THIS_STRING"}, 4096, "RREPLACE_THIS_STRING", RESPONSE_FILTER_DONE},
      {{"end REPLACE_TH"}, 4096, "end ", RESPONSE_FILTER_NEED_MORE_DATA},
      {{"small REPLACE_THIS_STRING room"}, 5, "small 1. This is the replaced string! room",
       RESPONSE_FILTER_DONE},
  };
  for (const auto& c : cases) {
    // A filter keeps state between calls, so each case gets its own and its numbering starts at 1.
    CefRefPtr<CefResponseFilter> filter = FilterFor("http://localhost:8080/response_filter.html");
    ASSERT_TRUE(filter);
    EXPECT_EQ(Filtered(filter, c.pieces, c.room),
              std::make_pair(c.body, c.status))
        << c.pieces[0];
  }
}

TEST_F(ResponseFilterTest, OtherResponsesPassOnlyWithTheFilterUrlSwitch) {
  EXPECT_FALSE(FilterFor("https://engine.test/response_filter"));
  // Begins with the same characters as the test origin, but the host is another one.
  EXPECT_FALSE(FilterFor("https://testsx/response_filter"));
  // With a value, the switch selects the URL it names: the page under engine.test gets a filter,
  // other.test does not.
  SetSwitches({"filter-url=https://engine.test/"});
  EXPECT_FALSE(FilterFor("https://other.test/"));
  CefRefPtr<CefResponseFilter> filter = FilterFor("https://engine.test/page");
  ASSERT_TRUE(filter);
  // This filter copies its input, so the placeholder stays. Its 19 bytes take three writes through
  // a buffer of 7.
  EXPECT_EQ(Filtered(filter, {"REPLACE_THIS_STRING"}, 7).first, "REPLACE_THIS_STRING");
  // Without a value, the switch applies to a URL that the earlier value left out.
  SetSwitches({"filter-url"});
  EXPECT_TRUE(FilterFor("https://other.test/"));
}

TEST(TestRunnerTest, DataURIsAndTestURLs) {
  EXPECT_EQ(client::test_runner::GetDataURI("", "text/html"), "data:text/html;base64,");
  // The base64 text is PHA+PzwvcD4=, whose + and = are percent-encoded as %2B and %3D to survive
  // inside a URI.
  EXPECT_EQ(client::test_runner::GetDataURI("<p>?</p>", "text/html"),
            "data:text/html;base64,PHA%2BPzwvcD4%3D");
  EXPECT_TRUE(client::test_runner::IsTestURL("https://tests/response_filter", ""));
  EXPECT_TRUE(client::test_runner::IsTestURL("ws://localhost:9/response_filter.html",
                                             "/response_filter"));
  // The host must match as a whole; a longer host that starts with "tests" is refused.
  EXPECT_FALSE(client::test_runner::IsTestURL("https://tests.example/response_filter", ""));
  EXPECT_FALSE(client::test_runner::IsTestURL("not a url", ""));
}

TEST(TestRunnerTest, RequestDumpsAndTheirCorsHeaders) {
  CefRefPtr<FakeRequest> request = new FakeRequest("https://tests/request.html");
  // The request has no headers yet, so the dump ends after the method, without a "Headers:"
  // section.
  EXPECT_EQ(client::test_runner::DumpRequestContents(request),
            "URL: https://tests/request.html\nMethod: GET");

  // The scheme counts as well as the host: tests is allowed over https and localhost over http,
  // but not the other way round.
  const struct {
    std::string origin;
    bool allowed;
  } cases[] = {{"https://tests", true},
               {"http://localhost:8080", true},
               {"https://testsuite.example", true},
               {"http://tests", false},
               {"https://localhost", false},
               {"", false}};
  for (const auto& c : cases) {
    CefRequest::HeaderMap headers;
    // The empty origin stands for a request that carries no such header at all.
    if (!c.origin.empty())
      headers.emplace("ORIGIN", c.origin);
    headers.emplace("X-Test", "1");
    request->SetHeaderMap(headers);
    CefResponse::HeaderMap response_headers;
    CefRefPtr<CefStreamReader> stream =
        client::test_runner::GetDumpResponse(request, response_headers);
    EXPECT_EQ(response_headers.size(), c.allowed ? 2u : 0u) << c.origin;
    if (c.allowed)
      EXPECT_EQ(response_headers.find("Access-Control-Allow-Origin")->second, c.origin);
    ASSERT_TRUE(stream);
    std::string page(4096, '\0');
    // Cuts the buffer to the bytes read, as the trailing zeros would defeat the EndsWith check.
    page.resize(stream->Read(page.data(), 1, page.size()));
    EXPECT_THAT(page, testing::StartsWith("<html><body bgcolor=\"white\"><pre>URL: "));
    EXPECT_THAT(page, testing::HasSubstr("\nHeaders:"));
    EXPECT_THAT(page, testing::HasSubstr("\n\tX-Test: 1"));
    EXPECT_THAT(page, testing::EndsWith("</pre></body></html>"));
  }
}

TEST(TestRunnerTest, AlertTextsReachTheScriptEscapedAndRequestsNeedTheTestOrigin) {
  WiredBrowser wired;
  ON_CALL(*wired.main_frame, GetURL()).WillByDefault(testing::Return("https://x.test/tests/"));
  EXPECT_CALL(*wired.main_frame,
              ExecuteJavaScript(CefString("alert('it\\'s a \\\\ backslash');"),
                                CefString("https://x.test/tests/"), 0));
  EXPECT_CALL(*wired.main_frame,
              ExecuteJavaScript(CefString("alert('Please first navigate to a https://tests/ URL. "
                                          "For example, first load Tests > Other Tests.');"),
                                testing::_, 0));
  // A URL that holds the test origin later than its start is no test page.
  EXPECT_CALL(*wired.main_frame, LoadRequest(testing::_)).Times(0);
  client::test_runner::Alert(wired.browser, "it's a \\ backslash");
  client::test_runner::RunTest(wired.browser, 32707);
  // Ids of no command, and no browser, do nothing.
  client::test_runner::RunTest(wired.browser, 32699);
  // An alert from these calls would fail the test: each ExecuteJavaScript expectation above is met
  // once already, and other scripts match neither.
  client::test_runner::RunTest(wired.browser, 32718);
  client::test_runner::RunTest(nullptr, 32700);
}

}  // namespace
}  // namespace handler_test
