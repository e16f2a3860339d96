/*
 * Checks the transition type reported for navigations: a core type for how the page was first
 * reached, plus flags for history moves and server redirects. The first test walks one page
 * through a chain of navigations and compares the newest recorded call after each step. The second
 * follows a redirect and compares both of its calls.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "network/intercepted_page.h"
#include "network/recording_handler.h"
#include "network/test_server.h"

namespace {

// An int, so that it can be combined with the core types and compared as a plain number.
constexpr int kForwardBack = TT_FORWARD_BACK_FLAG;

// Goes one history entry forward the way the browser does: noted as a history navigation.
void GoForwardFromTheBrowser(InterceptedPage& page) {
  const Json::Value history = page.Call("Page.getNavigationHistory", Json::Value()).result;
  // Entries run from the oldest to the newest, so the next index is one step forward. The check
  // below fails if there is no such entry.
  const int next = history["currentIndex"].asInt() + 1;
  ASSERT_LT(next, static_cast<int>(history["entries"].size()));
  // Has to come before the navigation starts, so the note is in place when the request is seen.
  page.interceptor().NoteNavigation(page.main_frame_id(), TT_FORWARD_BACK_FLAG);
  Json::Value params;
  params["entryId"] = history["entries"][next]["id"];
  // Taken before the navigation, so a load that finishes quickly still counts as new.
  const int loads = page.load_count();
  page.Call("Page.navigateToHistoryEntry", params);
  EXPECT_TRUE(WaitFor([&] { return page.load_count() > loads; }));
}

TEST(TransitionTypeTest, EachNavigationCarriesHowItCameAbout) {
  TestServer server;
  server.Serve("/start", "<html><body><a id=link href='/linked'>go</a></body></html>");
  server.Serve("/linked",
               "<html><body><form id=form action='/posted'><input name=a value=b></form>"
               "</body></html>");
  server.Serve("/posted", "<html><body>posted</body></html>");
  server.server().Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/start");
  });
  server.Start();
  CefRefPtr<RecordingHandler> handler = new RecordingHandler();
  InterceptedPage page(handler);
  ASSERT_TRUE(page.ok());
  const std::string origin = server.origin();

  // The path may hold a query, as with "/posted?a=b", since it is compared with the full URL.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string path;
    int transition;
  };
  // The order matters, because each step starts from the page the last one left. The history grows
  // to start, linked, posted; the reload adds nothing, two steps back reach start, and the last
  // goes forward to linked. Going back or forward keeps the type that first led to the entry and
  // adds the flag, so linked gives TT_LINK with the flag.
  const Step steps[] = {
      {"typed load", [&] { page.Load(origin + "/start"); }, "/start", TT_EXPLICIT},
      {"link", [&] { page.EvalAndWaitForLoad("document.getElementById('link').click()"); },
       "/linked", TT_LINK},
      {"form submit", [&] { page.EvalAndWaitForLoad("document.getElementById('form').submit()"); },
       "/posted?a=b", TT_FORM_SUBMIT},
      {"reload from the page", [&] { page.EvalAndWaitForLoad("location.reload()"); }, "/posted?a=b",
       TT_RELOAD},
      {"history.back() to a page reached by a link",
       [&] { page.EvalAndWaitForLoad("history.back()"); }, "/linked", TT_LINK | kForwardBack},
      {"history.back() to a typed page", [&] { page.EvalAndWaitForLoad("history.back()"); },
       "/start", TT_EXPLICIT | kForwardBack},
      {"forward from the browser", [&] { GoForwardFromTheBrowser(page); }, "/linked",
       TT_LINK | kForwardBack},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The list grows over all steps, so each step is judged by its difference.
    const size_t before = handler->browses().size();
    step.act();
    const std::vector<SeenCall> browses = handler->browses();
    ASSERT_EQ(browses.size(), before + 1);
    EXPECT_EQ(browses.back().url, origin + step.path);
    EXPECT_EQ(browses.back().transition, step.transition);
    EXPECT_FALSE(browses.back().is_redirect);
    // The resource load of the navigation has the same type.
    const std::vector<SeenCall> loads = handler->LoadsOf(origin + step.path);
    // Earlier visits to the same URL are in this list too, so only the last entry belongs to this
    // step.
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().transition, step.transition);
  }
}

TEST(TransitionTypeTest, ServerRedirectKeepsTheTypeAndSaysItIsARedirect) {
  TestServer server;
  server.Serve("/start", "<html><body>start</body></html>");
  server.server().Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/start");
  });
  server.Start();
  CefRefPtr<RecordingHandler> handler = new RecordingHandler();
  InterceptedPage page(handler);
  ASSERT_TRUE(page.ok());

  page.Load(server.origin() + "/redirect");

  const std::vector<SeenCall> browses = handler->browses();
  // One call for the address that was asked for and one for the redirect's target, in that order.
  ASSERT_EQ(browses.size(), 2u);
  EXPECT_EQ(browses[0].transition, TT_EXPLICIT);
  EXPECT_FALSE(browses[0].is_redirect);
  EXPECT_EQ(browses[1].url, server.origin() + "/start");
  // The redirect keeps the core type of the navigation that led to it and adds its own flag.
  EXPECT_EQ(browses[1].transition, TT_EXPLICIT | TT_SERVER_REDIRECT_FLAG);
  EXPECT_TRUE(browses[1].is_redirect);
}

}  // namespace
