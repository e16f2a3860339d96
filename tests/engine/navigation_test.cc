/*
 * Checks navigation as a client sees it: event order, error codes, stopping, history, frames, and
 * scripts run in a chosen frame. Ordinary pages come from the fixture's server, while raw sockets
 * supply the failures: a port that refuses, a connection closed without an answer, and one left
 * hanging. Navigation is asynchronous, so tests start it, wait for the recorded events or the
 * server's requests, and only then read the browser's state.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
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
      // rfind with position 0 can match only at the start, so this is a prefix test: "LoadStart"
      // keeps "LoadStart main 200".
      if (event.rfind(kind, 0) == 0) {
        kept.push_back(event);
        // One matching kind is enough; without the break an event that fits two kinds would be
        // kept twice.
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
    // The frame's name is what the frame tests look for, both through GetName and through
    // window.name in a script.
    server_.AddPage("/frames", "<title>Frames</title><iframe name=inner src=/b></iframe>");
  }

  // Waits for the `count`-th "LoadingState stopped".
  bool WaitForLoads(size_t count) {
    // Counts from the start of the client's record, not from the call, so the argument grows
    // through a test: 1 after the first page, 2 after the next. The prefix test also counts stops
    // with a suffix, such as "LoadingState stopped back".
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
  // The client records other events too, so only these kinds are compared. The whole list has to
  // match, which makes a missing, repeated or misplaced event fail.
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

// A TCP socket bound to an ephemeral port of 127.0.0.1; its port goes to `port`.
int BoundSocket(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The address starts out zeroed and its port stays 0, which asks the system to pick a free one;
  // getsockname then reads back which port that was.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Goes in as the buffer's size and comes back as the size of the address written.
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// A port of 127.0.0.1 that nobody listens on.
int ClosedPort() {
  int port = 0;
  // The system has just handed out this port and it is given back without ever listening, so a
  // connection to it is refused as long as no other program takes it meanwhile.
  close(BoundSocket(&port));
  return port;
}

// A server on 127.0.0.1 that takes connections and never answers, or closes each once it
// has read the request.
class MuteServer {
 public:
  enum class Mode { kSilent, kClosing };

  explicit MuteServer(Mode mode) : fd_(BoundSocket(&port_)) {
    // In silent mode nothing accepts. The system still completes connections from the listen
    // queue, so a client connects, sends its request and waits for an answer.
    listen(fd_, 8);
    if (mode == Mode::kClosing)
      closing_ = std::thread([this] { CloseEach(); });
  }
  // The order matters. Setting stopped_ under the lock makes the thread drop a connection it
  // accepts from now on, and the shutdown of a current one wakes a blocked recv. Shutting down the
  // listening socket then wakes accept. The descriptor is closed only after the join, so the
  // thread can't call accept on a number that has been reused.
  ~MuteServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
      if (connection_ >= 0)
        shutdown(connection_, SHUT_RDWR);
    }
    shutdown(fd_, SHUT_RDWR);
    if (closing_.joinable())
      closing_.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void CloseEach() {
    // A failed accept, as after the destructor's shutdown, ends the loop and with it the thread.
    for (int connection; (connection = accept(fd_, nullptr, nullptr)) >= 0;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Covers a connection accepted just as the destructor ran: it found no connection_ to shut
        // down, so a recv here could block the join.
        if (stopped_) {
          close(connection);
          return;
        }
        connection_ = connection;
      }
      // Read first: unread bytes would make the close a reset.
      char request[4096];
      // Runs without the lock, since it may block and the destructor needs the lock to wake it.
      recv(connection, request, sizeof(request), 0);
      std::lock_guard<std::mutex> lock(mutex_);
      // Cleared and closed under one lock, so the destructor can't shut down a descriptor that is
      // already closed.
      connection_ = -1;
      close(connection);
    }
  }

  // Must be declared before fd_: members are initialized in this order, and fd_'s initializer
  // writes the port here. The other way round, the 0 would overwrite it.
  int port_ = 0;
  const int fd_;
  // Guards stopped_ and connection_, which the destructor and the thread share.
  std::mutex mutex_;
  bool stopped_ = false;
  // The connection being read, or -1 when there is none.
  int connection_ = -1;
  std::thread closing_;
};

struct LoadErrorCase {
  const char* name;
  // Not owned: the strings built in the test have to outlive the table that points into them.
  const char* url;
  cef_errorcode_t code;
};

TEST_F(NavigationTest, FailedLoadsReportTheEnginesErrorCode) {
  ASSERT_TRUE(engine_.initialized());
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  MuteServer closing(MuteServer::Mode::kClosing);
  const std::string empty = closing.Url("/");
  const LoadErrorCase kCases[] = {
      {"unresolvable host", "http://no-such-host.invalid/", ERR_NAME_NOT_RESOLVED},
      {"refused port", refused.c_str(), ERR_CONNECTION_REFUSED},
      // An error the engine's paused requests know no reason of their own for.
      {"empty response", empty.c_str(), ERR_EMPTY_RESPONSE},
  };
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser);
  for (const LoadErrorCase& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    browser->GetMainFrame()->LoadURL(test_case.url);
    // The text includes the URL, so an earlier case's error can't satisfy a later wait.
    const std::string expected =
        "LoadError main " + std::to_string(test_case.code) + " " + test_case.url;
    EXPECT_TRUE(client_->WaitForEvent(expected));
  }
  CloseAll(client_);
}

TEST_F(NavigationTest, StopLoadAbortsTheNavigationUnderWay) {
  ASSERT_TRUE(engine_.initialized());
  // The request is never answered, so the navigation can't finish before StopLoad.
  MuteServer silent(MuteServer::Mode::kSilent);
  const std::string url = silent.Url("/never");
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  browser->GetMainFrame()->ExecuteJavaScript("location.href = '" + url + "';", "", 0);
  // Makes sure the navigation is under way; a stop before that would have nothing to abort.
  ASSERT_TRUE(client_->WaitForEvent("BeforeBrowse " + url));
  browser->StopLoad();
  EXPECT_TRUE(client_->WaitForEvent("LoadError main " + std::to_string(ERR_ABORTED) + " " + url));
  // The aborted page never replaced the document, so the frame still shows the old URL.
  EXPECT_EQ(browser->GetMainFrame()->GetURL(), server_.Url("/a"));
  CloseAll(client_);
}

TEST_F(NavigationTest, HistoryMovesBackAndForwardWithTheForwardBackQualifier) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  browser->GetMainFrame()->LoadURL(server_.Url("/b"));
  ASSERT_TRUE(WaitForLoads(2));
  // The suffix tells which way history can move: after a second page only back is possible, as the
  // two checks below confirm.
  EXPECT_TRUE(client_->HasEvent("LoadingState stopped back"));
  EXPECT_TRUE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());

  browser->GoBack();
  ASSERT_TRUE(WaitForLoads(3));
  EXPECT_TRUE(client_->HasEvent("LoadingState stopped forward"));
  // The flag is combined with the type by bitwise or, and the event holds the decimal value of
  // both together.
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
  // The main frame and its one iframe.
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
  // Stays null if each frame found was a main frame, and the lines below dereference it.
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
    // Both pages come from the same server, so the inner frame may write to the top document. In
    // the main frame window.name would not be "inner" and the awaited title would not appear.
    if (!frame->IsMain())
      frame->ExecuteJavaScript("top.document.title = 'set by ' + window.name", "", 0);
  }
  EXPECT_TRUE(client_->WaitForEvent("Title set by inner"));
  CloseAll(client_);
}

// A script asked for as the frame's document is replaced, sent to the script context the
// engine has just destroyed (its events not handled yet): it runs in the new document.
TEST_F(NavigationTest, AScriptAskedForAsTheDocumentIsReplacedRunsInTheNewOne) {
  // The page reports to the server as soon as its script runs, so the test can learn of the new
  // document without handling browser events.
  server_.AddPage("/next", "<script>fetch('/next-runs')</script>");
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/a"));
  ASSERT_TRUE(browser && WaitForLoads(1));
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  frame->LoadURL(server_.Url("/next"));
  ASSERT_TRUE(RunUntil([&] { return server_.WasRequested("/next"); }));
  frame->ExecuteJavaScript("fetch('/ran-in' + location.pathname)", "", 0);
  // The UI thread hears of the new document only after it asked for the script.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Sleeps instead of calling RunUntil, which would let the UI thread handle the engine's events
  // and so remove the situation under test. The deadline keeps a failure from hanging.
  while (!server_.WasRequested("/next-runs") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The path names the document the script ran in: /ran-in/next for the new one, /ran-in/a for the
  // old.
  EXPECT_TRUE(RunUntil([&] { return server_.WasRequested("/ran-in/next"); }));
  EXPECT_FALSE(server_.WasRequested("/ran-in/a"));
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
