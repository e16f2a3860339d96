/*
 * Drives real browsers against a test server to check what request contexts share and what they
 * keep apart. Pages report their state through document.title, which RecordingClient records as
 * events such as "Title stored", and the tests wait for those events. One page writes localStorage
 * and another reads it, so the title of the second tells whether its context sees the value. The
 * other tests cover synchronous creation and the dark mode that contexts with shared storage have
 * in common.
 */
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_test_util.h"
#include "include/cef_request_context.h"
#include "include/cef_request_context_handler.h"
#include "include/cef_task.h"

namespace engine_test {
namespace {

class CountingContextHandler : public CefRequestContextHandler {
 public:
  // Atomic, so the count can be read from a thread other than the one that runs the callback.
  std::atomic<int> initialized{0};

  // CefRequestContextHandler methods:
  void OnRequestContextInitialized(CefRefPtr<CefRequestContext> request_context) override {
    // Calls on another thread are left out, so the count of 3 expected below also proves that they
    // came on the UI thread.
    if (CefCurrentlyOn(TID_UI))
      ++initialized;
  }

 private:
  IMPLEMENT_REFCOUNTING(CountingContextHandler);
};

class RequestContextTest : public testing::Test {
 protected:
  RequestContextTest() {
    // Both pages come from one server. localStorage is kept per origin, so a difference in what
    // /read finds is due to the context. getItem gives null for a missing key, which makes the
    // title "read null".
    server_.AddPage("/store", "<script>localStorage.setItem('v', 'a');"
                              " document.title = 'stored';</script>");
    server_.AddPage("/read", "<script>document.title = 'read ' + localStorage.getItem('v');"
                             "</script>");
  }

  // The title a page of /read gets in `context`.
  std::string ReadIn(CefRefPtr<CefRequestContext> context) {
    CefRefPtr<RecordingClient> client = new RecordingClient();
    if (!CreateBrowser(client, server_.Url("/read"), context))
      return "no browser";
    // Waits for either title, so that an isolated context ends the wait just as a sharing one
    // does.
    RunUntil([&] { return client->HasEvent("Title read a") || client->HasEvent("Title read null"); });
    const bool shared = client->HasEvent("Title read a");
    CloseAll(client);
    return shared ? "shared" : "isolated";
  }

  // Declared before engine_, so it is destroyed after it and the server outlives the engine.
  TestServer server_;
  ScopedEngine engine_;
};

TEST_F(RequestContextTest, ContextsKeepTheirStorageApartUnlessMadeToShareIt) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CountingContextHandler> handler = new CountingContextHandler();
  CefRefPtr<CefRequestContext> first =
      CefRequestContext::CreateContext(CefRequestContextSettings(), handler);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->IsGlobal());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  ASSERT_TRUE(CreateBrowser(client, server_.Url("/store"), first));
  ASSERT_TRUE(client->WaitForEvent("Title stored"));
  // The writing browser is closed first, so the later reads depend on the context's storage and
  // not on a live page.
  CloseAll(client);

  CefRefPtr<CefRequestContext> sharing = CefRequestContext::CreateContext(first, handler);
  CefRefPtr<CefRequestContext> second =
      CefRequestContext::CreateContext(CefRequestContextSettings(), handler);
  EXPECT_TRUE(sharing->IsSharingWith(first));
  EXPECT_FALSE(second->IsSharingWith(first));
  EXPECT_EQ(ReadIn(sharing), "shared");
  EXPECT_EQ(ReadIn(second), "isolated");
  EXPECT_EQ(ReadIn(CefRequestContext::GetGlobalContext()), "isolated");
  // first, sharing and second were made with this handler; the global context was not, so it adds
  // nothing.
  EXPECT_EQ(handler->initialized, 3);
}

TEST_F(RequestContextTest, BrowserMadeSynchronouslyExistsAtOnceAndLoadsOnceItsPageRuns) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
      CefWindowInfo(), client, server_.Url("/store"), CefBrowserSettings(), nullptr, nullptr);
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->IsValid());
  EXPECT_TRUE(browser->GetHost()->GetRequestContext()->IsGlobal());
  EXPECT_TRUE(browser->GetHost()->GetClient() == client);
  EXPECT_TRUE(client->WaitForEvent("Title stored"));
  ASSERT_EQ(client->browsers().size(), 1u);
  EXPECT_TRUE(client->browser()->IsSame(browser));
  CloseAll(client);
}

TEST_F(RequestContextTest, ColorSchemeModeReachesThePagesOfContextsSharingTheStorage) {
  ASSERT_TRUE(engine_.initialized());
  // onchange sets the title again when the mode changes, so an open page reports a new scheme
  // without a reload.
  server_.AddPage("/scheme",
                  "<script>const dark = matchMedia('(prefers-color-scheme: dark)');"
                  " const show = () => document.title = dark.matches ? 'dark' : 'not dark';"
                  " dark.onchange = show; show();</script>");
  CefRefPtr<CefRequestContext> first =
      CefRequestContext::CreateContext(CefRequestContextSettings(), nullptr);
  CefRefPtr<CefRequestContext> sharing = CefRequestContext::CreateContext(first, nullptr);
  CefRefPtr<CefRequestContext> other =
      CefRequestContext::CreateContext(CefRequestContextSettings(), nullptr);
  CefRefPtr<RecordingClient> before = new RecordingClient();
  CefRefPtr<RecordingClient> elsewhere = new RecordingClient();
  ASSERT_TRUE(CreateBrowser(before, server_.Url("/scheme"), first));
  ASSERT_TRUE(CreateBrowser(elsewhere, server_.Url("/scheme"), other));
  ASSERT_TRUE(before->WaitForEvent("Title not dark"));
  ASSERT_TRUE(elsewhere->WaitForEvent("Title not dark"));

  sharing->SetChromeColorScheme(CEF_COLOR_VARIANT_DARK, 0xFF0000FF);
  EXPECT_TRUE(before->WaitForEvent("Title dark"));
  // A browser made later, and a variant that only sets the colour, keep the mode.
  first->SetChromeColorScheme(CEF_COLOR_VARIANT_TONAL_SPOT, 0xFFFF0000);
  CefRefPtr<RecordingClient> after = new RecordingClient();
  ASSERT_TRUE(CreateBrowser(after, server_.Url("/scheme"), sharing));
  EXPECT_TRUE(after->WaitForEvent("Title dark"));
  // DARK was set on sharing and the colour on first, yet first reports both.
  EXPECT_EQ(first->GetChromeColorSchemeMode(), CEF_COLOR_VARIANT_DARK);
  EXPECT_EQ(first->GetChromeColorSchemeColor(), 0xFFFF0000u);
  EXPECT_EQ(other->GetChromeColorSchemeMode(), CEF_COLOR_VARIANT_SYSTEM);
  EXPECT_FALSE(elsewhere->HasEvent("Title dark"));
  // The mode was there before the page's first script ran.
  EXPECT_FALSE(after->HasEvent("Title not dark"));

  sharing->SetChromeColorScheme(CEF_COLOR_VARIANT_SYSTEM, 0);
  // Waited for on `after`, which has not had this title yet; `before` already recorded it at the
  // start.
  EXPECT_TRUE(after->WaitForEvent("Title not dark"));
  CloseAll(before);
  CloseAll(elsewhere);
  CloseAll(after);
}

}  // namespace
}  // namespace engine_test
