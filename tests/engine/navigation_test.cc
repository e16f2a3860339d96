#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/browser_test.h"

namespace engine_test {
namespace {

// The events of `client` from the first one starting with `first` on, keeping only those that
// start with one of `kinds`.
std::vector<std::string> Filtered(const std::vector<std::string>& events,
                                  const std::vector<std::string>& kinds) {
  std::vector<std::string> kept;
  for (const std::string& event : events) {
    for (const std::string& kind : kinds) {
      if (event.rfind(kind, 0) == 0) {
        kept.push_back(event);
        break;
      }
    }
  }
  return kept;
}

class NavigationTest : public BrowserTest {
 protected:
  NavigationTest() {
    server_.AddPage("/a", "<title>Page A</title><p>a</p>");
    server_.AddPage("/b", "<title>Page B</title><p>b</p>");
    server_.AddPage("/frames", "<title>Frames</title><iframe name=inner src=/b></iframe>");
  }

  // Waits for the `count`-th "LoadingState stopped".
  bool WaitForLoads(size_t count) {
    return RunUntil([&] {
      size_t stops = 0;
      for (const std::string& event : client_->events())
        stops += event.rfind("LoadingState stopped", 0) == 0;
      return stops >= count;
    });
  }
};

TEST_F(NavigationTest, PageLoadReportsItsEventsInOrderOnTheUiThread) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser);
  ASSERT_TRUE(client_->WaitForEvent("LoadingState stopped"));

  const std::string url = server_.Url("/a");
  EXPECT_EQ(Filtered(client_->events(), {"AfterCreated", "LoadingState", "Address", "LoadStart",
                                         "DocumentAvailable", "Title", "LoadEnd"}),
            std::vector<std::string>({"AfterCreated", "LoadingState loading", "Address " + url,
                                      "LoadStart main " + std::to_string(TT_EXPLICIT),
                                      "DocumentAvailable", "Title Page A", "LoadEnd main 200",
                                      "LoadingState stopped"}));
  EXPECT_TRUE(client_->all_on_ui());
  EXPECT_EQ(browser->GetMainFrame()->GetURL(), url);
  EXPECT_FALSE(browser->IsLoading());
  EXPECT_FALSE(browser->CanGoBack());
  CloseAll(client_);
}

// A port of 127.0.0.1 that nobody listens on.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

struct LoadErrorCase {
  const char* name;
  const char* url;
  cef_errorcode_t code;
};

TEST_F(NavigationTest, FailedLoadsReportTheEnginesErrorCode) {
  ASSERT_TRUE(engine_.initialized());
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  const LoadErrorCase kCases[] = {
      {"unresolvable host", "http://no-such-host.invalid/", ERR_NAME_NOT_RESOLVED},
      {"refused port", refused.c_str(), ERR_CONNECTION_REFUSED},
  };
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser);
  for (const LoadErrorCase& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    browser->GetMainFrame()->LoadURL(test_case.url);
    const std::string expected =
        "LoadError main " + std::to_string(test_case.code) + " " + test_case.url;
    EXPECT_TRUE(client_->WaitForEvent(expected));
  }
  CloseAll(client_);
}

TEST_F(NavigationTest, HistoryMovesBackAndForwardWithTheForwardBackQualifier) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  browser->GetMainFrame()->LoadURL(server_.Url("/b"));
  ASSERT_TRUE(WaitForLoads(2));
  EXPECT_TRUE(client_->HasEvent("LoadingState stopped back"));
  EXPECT_TRUE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());

  browser->GoBack();
  ASSERT_TRUE(WaitForLoads(3));
  EXPECT_TRUE(client_->HasEvent("LoadingState stopped forward"));
  EXPECT_TRUE(client_->HasEvent("LoadStart main " +
                                std::to_string(TT_EXPLICIT | TT_FORWARD_BACK_FLAG)));
  EXPECT_EQ(browser->GetMainFrame()->GetURL(), server_.Url("/a"));

  browser->GoForward();
  ASSERT_TRUE(WaitForLoads(4));
  EXPECT_EQ(browser->GetMainFrame()->GetURL(), server_.Url("/b"));
  EXPECT_TRUE(browser->CanGoBack());
  CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->GetURL(), server_.Url("/b"));
  EXPECT_EQ(entry->GetTitle(), "Page B");
  EXPECT_FALSE(entry->GetSSLStatus()->IsSecureConnection());
  CloseAll(client_);
}

TEST_F(NavigationTest, FramesAreKnownByIdentifierWithTheirParent) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/frames"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  ASSERT_TRUE(RunUntil([&] { return browser->GetFrameCount() == 2; }));
  EXPECT_TRUE(client_->HasEvent("LoadEnd sub 200"));

  std::vector<CefString> identifiers;
  browser->GetFrameIdentifiers(identifiers);
  CefRefPtr<CefFrame> inner;
  for (const CefString& identifier : identifiers) {
    CefRefPtr<CefFrame> frame = browser->GetFrameByIdentifier(identifier);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetIdentifier(), identifier);
    if (!frame->IsMain())
      inner = frame;
  }
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->GetName(), "inner");
  EXPECT_EQ(inner->GetURL(), server_.Url("/b"));
  EXPECT_EQ(inner->GetParent()->GetIdentifier(), browser->GetMainFrame()->GetIdentifier());
  EXPECT_TRUE(inner->GetBrowser()->IsSame(browser));
  CloseAll(client_);
}

TEST_F(NavigationTest, ExecuteJavaScriptRunsInTheFrameItIsGiven) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/frames"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  ASSERT_TRUE(RunUntil([&] { return browser->GetFrameCount() == 2; }));
  std::vector<CefString> identifiers;
  browser->GetFrameIdentifiers(identifiers);
  for (const CefString& identifier : identifiers) {
    CefRefPtr<CefFrame> frame = browser->GetFrameByIdentifier(identifier);
    if (!frame->IsMain())
      frame->ExecuteJavaScript("top.document.title = 'set by ' + window.name", "", 0);
  }
  EXPECT_TRUE(client_->WaitForEvent("Title set by inner"));
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
