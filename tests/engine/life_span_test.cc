/*
 * Drives browsers against pages of a test server to check how they open and close and how page
 * dialogs are answered. The fixture registers the pages; a test adjusts switches on the recording
 * client where it needs to, creates a browser, waits for the events the client notes down as text,
 * and compares them with the requests the server saw. A switch has to be set before the step that
 * makes the client consult it. Tests end with their browsers closed, through CloseAll or through
 * the very close they examine.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/browser_test.h"
#include "include/cef_values.h"
#include "platform/alert.h"

namespace engine_test {
namespace {

class LifeSpanTest : public BrowserTest {
 protected:
  LifeSpanTest() {
    // /after is fetched only once window.open has returned, so a request for it tells a test that
    // the popup has already been asked for.
    server_.AddPage("/opener",
                    "<script>onload = () => { window.open('/popup', 'p', 'popup');"
                    " fetch('/after'); };</script>");
    server_.AddPage("/popup", "<title>Popup</title>");
    // The link spans the page's width and 400 pixels of its height, so the fixed point (20, 20)
    // that Click uses falls inside it.
    server_.AddPage("/link",
                    "<a href='/popup' style='display:block;width:100%;height:400px'>tab</a>");
    server_.AddPage("/after", "");
    // sendBeacon outlives the page, where an ordinary fetch begun on pagehide may be cancelled
    // with it.
    server_.AddPage("/unload",
                    "<script>addEventListener('pagehide', () => navigator.sendBeacon('/gone'));"
                    "</script>");
    server_.AddPage("/stay",
                    "<script>onbeforeunload = (event) => { event.preventDefault();"
                    " event.returnValue = ''; };</script>");
    // confirm and prompt block and run left to right, so the title is set once, after both: true
    // and "typed" give "answers true typed".
    server_.AddPage("/dialogs",
                    "<script>onload = () => { document.title = 'answers ' + confirm('sure?') +"
                    " ' ' + prompt('name', 'default'); };</script>");
  }
};

TEST_F(LifeSpanTest, RefusedPopupNeverLoads) {
  ASSERT_TRUE(engine_.initialized());
  ASSERT_TRUE(CreateBrowser(client_, server_.Url("/opener")));
  ASSERT_TRUE(RunUntil([&] { return server_.WasRequested("/after"); }));
  EXPECT_TRUE(client_->HasEvent("BeforePopup " + server_.Url("/popup") + " " +
                                std::to_string(CEF_WOD_NEW_POPUP)));
  EXPECT_FALSE(server_.WasRequested("/popup"));
  EXPECT_EQ(client_->browsers().size(), 1u);
  CloseAll(client_);
}

TEST_F(LifeSpanTest, AllowedPopupOpensAsABrowserOfItsOwn) {
  ASSERT_TRUE(engine_.initialized());
  // Needed because the client refuses popups unless told otherwise, which the test above relies
  // on.
  client_->refuse_popups = false;
  ASSERT_TRUE(CreateBrowser(client_, server_.Url("/opener")));
  ASSERT_TRUE(client_->WaitForEvent("AfterCreated popup"));
  EXPECT_TRUE(client_->WaitForEvent("Title Popup"));
  EXPECT_TRUE(server_.WasRequested("/popup"));
  // Asserted, not just expected, as the lines below index the second browser. The opener comes
  // first, the popup second.
  ASSERT_EQ(client_->browsers().size(), 2u);
  EXPECT_TRUE(client_->browsers()[1]->IsPopup());
  EXPECT_NE(client_->browsers()[0]->GetIdentifier(), client_->browsers()[1]->GetIdentifier());
  CloseAll(client_);
}

// A click that has the engine open the link in a tab or window of its own.
struct TabClick {
  const char* button;
  int modifiers;  // the page's bits: Ctrl 2, Shift 8
  // The disposition the engine is expected to report; its number ends the OpenURLFromTab event
  // text.
  cef_window_open_disposition_t disposition;
};

constexpr TabClick kTabClicks[] = {
    {"middle", 0, CEF_WOD_NEW_BACKGROUND_TAB},
    {"left", 2, CEF_WOD_NEW_BACKGROUND_TAB},
    {"left", 8, CEF_WOD_NEW_WINDOW},
};

// Sends a press and a release at the same point, which together make one click. Both carry the
// same button, modifiers and click count, so the page sees a matching pair.
void Click(CefRefPtr<CefBrowser> browser, const TabClick& click) {
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    event->SetString("type", type);
    event->SetDouble("x", 20);
    event->SetDouble("y", 20);
    event->SetString("button", click.button);
    event->SetInt("modifiers", click.modifiers);
    event->SetInt("clickCount", 1);
    browser->GetHost()->ExecuteDevToolsMethod(0, "Input.dispatchMouseEvent", event);
  }
}

TEST_F(LifeSpanTest, LinksOpenedInANewTabGoToOpenURLFromTabAndNeverLoad) {
  ASSERT_TRUE(engine_.initialized());
  for (const TabClick& click : kTabClicks) {
    SCOPED_TRACE(std::string(click.button) + " " + std::to_string(click.modifiers));
    // A new client per click keeps the records apart. The middle click and the Ctrl click yield
    // the same URL and disposition, so with a shared client the first one's event would satisfy
    // the wait for the second.
    CefRefPtr<RecordingClient> client = new RecordingClient();
    CefRefPtr<CefBrowser> browser = CreateBrowser(client, server_.Url("/link"));
    ASSERT_TRUE(browser && client->WaitForEvent("LoadingState stopped"));
    Click(browser, click);
    EXPECT_TRUE(client->WaitForEvent("OpenURLFromTab " + server_.Url("/popup") + " " +
                                     std::to_string(click.disposition)));
    // Taken by the handler: no popup is asked for and none opens.
    for (const std::string& event : client->events())
      EXPECT_NE(event.rfind("BeforePopup", 0), 0u) << event;
    EXPECT_EQ(client->browsers().size(), 1u);
    CloseAll(client);
  }
  // The engine starts a tab's navigation before the framework hears of the tab.
  EXPECT_FALSE(server_.WasRequested("/popup"));
}

TEST_F(LifeSpanTest, ATabTheClientLetsOpenLoadsThroughItsRequestHandler) {
  ASSERT_TRUE(engine_.initialized());
  // Both switches matter: with the first the client no longer takes the tab, which then goes the
  // way of a popup, and the second lets that popup open.
  client_->take_tabs = false;
  client_->refuse_popups = false;
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/link"));
  ASSERT_TRUE(browser && client_->WaitForEvent("LoadingState stopped"));
  Click(browser, kTabClicks[0]);
  ASSERT_TRUE(client_->WaitForEvent("AfterCreated popup"));
  EXPECT_TRUE(client_->WaitForEvent("Title Popup"));
  EXPECT_TRUE(client_->HasEvent("BeforeBrowse popup " + server_.Url("/popup")));
  CloseAll(client_);
}

TEST_F(LifeSpanTest, CloseRunsTheUnloadHandlersThenTheLifeSpanEnd) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/unload"));
  ASSERT_TRUE(browser && client_->WaitForEvent("LoadingState stopped"));
  // False here because the close has only begun; the page's handlers and the client's callbacks
  // run while the test waits below. Once BeforeClose has come, the same call returns true.
  EXPECT_FALSE(browser->GetHost()->TryCloseBrowser());
  ASSERT_TRUE(client_->WaitForEvent("BeforeClose " + std::to_string(browser->GetIdentifier())));
  EXPECT_TRUE(client_->HasEvent("DoClose"));
  // The beacon travels separately from the close, so it may reach the server after BeforeClose and
  // has to be waited for.
  EXPECT_TRUE(RunUntil([&] { return server_.WasRequested("/gone"); }));
  EXPECT_FALSE(browser->IsValid());
  EXPECT_TRUE(browser->GetHost()->TryCloseBrowser());
}

TEST_F(LifeSpanTest, PageThatRefusesToLeaveStaysUntilClosedByForce) {
  ASSERT_TRUE(engine_.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/stay"));
  ASSERT_TRUE(browser && client_->WaitForEvent("LoadingState stopped"));
  // The engine asks before leaving only pages the user has interacted with.
  CefRefPtr<CefDictionaryValue> gesture = CefDictionaryValue::Create();
  // The expression itself does nothing; it is evaluated for the userGesture flag, which counts as
  // interaction.
  gesture->SetString("expression", "0");
  gesture->SetBool("userGesture", true);
  EXPECT_NE(browser->GetHost()->ExecuteDevToolsMethod(0, "Runtime.evaluate", gesture), 0);
  // Has the handler answer the leave question with a refusal. It must be set before CloseBrowser,
  // which raises that question.
  client_->dialog_accept = false;
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(client_->WaitForEvent("BeforeUnload"));
  // A title set by script after the refusal shows that the page still runs, and puts a round trip
  // through the page before the check that DoClose did not come.
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'still here'", "", 0);
  ASSERT_TRUE(client_->WaitForEvent("Title still here"));
  EXPECT_FALSE(client_->HasEvent("DoClose"));
  EXPECT_TRUE(browser->IsValid());

  // The page's handler is still installed and the client still refuses, so only the force flag
  // lets this close go through.
  browser->GetHost()->CloseBrowser(true);
  EXPECT_TRUE(client_->WaitForEvent("BeforeClose " + std::to_string(browser->GetIdentifier())));
}

TEST_F(LifeSpanTest, DialogAnswersOfTheHandlerReachThePage) {
  ASSERT_TRUE(engine_.initialized());
  client_->dialog_text = "typed";
  ASSERT_TRUE(CreateBrowser(client_, server_.Url("/dialogs")));
  EXPECT_TRUE(client_->WaitForEvent("Title answers true typed"));
  EXPECT_TRUE(client_->HasEvent("Dialog " + std::to_string(JSDIALOGTYPE_CONFIRM) + " sure?"));
  EXPECT_TRUE(client_->HasEvent("Dialog " + std::to_string(JSDIALOGTYPE_PROMPT) + " name"));
  CloseAll(client_);
}

TEST_F(LifeSpanTest, DialogsWithoutAnAnswerOfTheHandlerAskThroughPlatformAlerts) {
  ASSERT_TRUE(engine_.initialized());
  client_->answer_dialogs = false;
  std::vector<std::string> asked;
  // The text is pushed before the choice, so the size is 1 for the confirm and 2 for the prompt.
  // OK gives the page true and Cancel gives it null, hence "answers true null".
  platform::Alert::SetModalHandlerForTesting([&](const platform::Alert& alert) {
    asked.push_back(alert.MessageText());
    // OK for the confirm, Cancel for the prompt.
    return asked.size() == 1 ? platform::kAlertFirstButtonReturn
                             : platform::kAlertSecondButtonReturn;
  });
  ASSERT_TRUE(CreateBrowser(client_, server_.Url("/dialogs")));
  EXPECT_TRUE(client_->WaitForEvent("Title answers true null"));
  EXPECT_EQ(asked, std::vector<std::string>({"sure?", "name"}));
  // The handler refers to the local list, so it is removed before that list goes out of scope.
  platform::Alert::SetModalHandlerForTesting(nullptr);
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
