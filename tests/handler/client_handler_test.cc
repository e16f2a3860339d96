/*
 * Checks the handler against mocked browsers and a mocked delegate: what it builds from switches
 * and configuration, and what it passes on for which event. Switches and configuration are set
 * before MakeHandler, and the tests then call the handler as the framework would. Notifications
 * sent from a second thread only queue work, which loop_ runs on the test's own thread, so the
 * delegate hears nothing of them before RunPending.
 */
#include <thread>

#include "handler/handler_fixture.h"
#include "include/cef_image.h"

namespace handler_test {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::Field;
using testing::Return;
using testing::SaveArg;

const char kLoaderUrl[] = "https://engine.test/loader/dev-1/S3cr3t";

class ClientHandlerTest : public HandlerTest {
 protected:
  ClientHandlerTest() {
    config().SetStringConfig("toolkitUrl", "https://engine.test/loader");
    config().SetStringConfig("deviceId", "dev-1");
    config().SetStringConfig("secret", "S3cr3t");
  }

  // Runs `call` on a thread of its own and waits for it.
  static void OnOtherThread(const std::function<void()>& call) { std::thread(call).join(); }
};

TEST_F(ClientHandlerTest, StartURLIsTheLoaderURLWithTheModeSuffix) {
  // A bare preview switch still adds an empty "?preview=", so its presence counts and not its
  // value. With both switches given, readiness wins and the preview is left out.
  const struct {
    std::vector<std::string> switches;
    std::string start_url;
  } cases[] = {
      {{}, kLoaderUrl},
      {{"vek-readiness"}, std::string(kLoaderUrl) + "#readiness-check"},
      {{"vek-json-preview=abc"}, std::string(kLoaderUrl) + "?preview=abc"},
      {{"vek-json-preview"}, std::string(kLoaderUrl) + "?preview="},
      {{"vek-json-preview=abc", "vek-readiness"}, std::string(kLoaderUrl) + "#readiness-check"},
  };
  for (const auto& c : cases) {
    // Each call replaces the switches of the case before; otherwise readiness from the second case
    // would still win in the third.
    SetSwitches(c.switches);
    // The URL that the window passes in is not used.
    EXPECT_EQ(MakeHandler()->GetStartupURL(), c.start_url);
  }
}

TEST_F(ClientHandlerTest, NewBrowsersGetAccessibilityOnlyInReadinessMode) {
  for (bool readiness : {false, true}) {
    SetSwitches(readiness ? std::vector<std::string>{"vek-readiness"}
                          : std::vector<std::string>{});
    MakeHandler();
    // A fresh browser for each pass keeps the host expectations of one mode away from the other.
    // The delegate is shared, so its expectation has to be verified and cleared at the end of the
    // pass.
    WiredBrowser wired;
    EXPECT_CALL(*wired.host, SetAccessibilityState(readiness ? STATE_ENABLED : STATE_DISABLED));
    EXPECT_CALL(delegate_, OnBrowserCreated(CefRefPtr<CefBrowser>(wired.browser)));
    EXPECT_CALL(*wired.host, ExecuteDevToolsMethod(_, _, _)).Times(0);
    handler_->OnAfterCreated(wired.browser);
    testing::Mock::VerifyAndClearExpectations(&delegate_);
  }
}

TEST_F(ClientHandlerTest, OfflineSwitchEmulatesOfflineOnCreationAndEveryDocument) {
  SetSwitches({"offline"});
  MakeHandler();
  CefRefPtr<CefDictionaryValue> params;
  // One call comes from the creation and one from the new document. SaveArg overwrites params, so
  // the checks below see the arguments of the second call.
  EXPECT_CALL(*wired_.host, ExecuteDevToolsMethod(0, CefString("Network.emulateNetworkConditions"), _))
      .Times(2)
      .WillRepeatedly(testing::DoAll(SaveArg<2>(&params), Return(1)));
  handler_->OnAfterCreated(wired_.browser);
  handler_->OnDocumentAvailableInMainFrame(wired_.browser);
  ASSERT_TRUE(params);
  EXPECT_EQ(params->GetSize(), 4u);
  EXPECT_TRUE(params->GetBool("offline"));
  EXPECT_EQ(params->GetType("latency"), VTYPE_DOUBLE);
  EXPECT_EQ(params->GetDouble("latency"), 0.0);
  EXPECT_EQ(params->GetDouble("downloadThroughput"), 0.0);
  EXPECT_EQ(params->GetDouble("uploadThroughput"), 0.0);
}

TEST_F(ClientHandlerTest, FirstBrowserStaysUntilAnyBrowserStartsClosing) {
  config().SetStringConfig("baseUrl", "https://engine.test/");
  MakeHandler();
  WiredBrowser second;
  handler_->OnAfterCreated(wired_.browser);
  handler_->OnAfterCreated(second.browser);

  // The update goes through the first browser's main frame.
  EXPECT_CALL(*wired_.main_frame,
              LoadURL(CefString("https://engine.test/#network-error/upgrade_download_failed")));
  EXPECT_CALL(*second.main_frame, LoadURL(_)).Times(0);
  handler_->PerformUpdate();

  EXPECT_CALL(delegate_, OnBrowserClosing(CefRefPtr<CefBrowser>(second.browser)));
  // False lets the close go ahead. It is the second browser that closes, yet the handler gives up
  // the first, and the next update has no frame to load into.
  EXPECT_FALSE(handler_->DoClose(second.browser));
  testing::Mock::VerifyAndClearExpectations(wired_.main_frame.get());
  EXPECT_CALL(*wired_.main_frame, LoadURL(_)).Times(0);
  handler_->PerformUpdate();

  EXPECT_CALL(delegate_, OnBrowserClosed(CefRefPtr<CefBrowser>(second.browser)));
  handler_->OnBeforeClose(second.browser);
}

TEST_F(ClientHandlerTest, NotificationsFromOtherThreadsReachTheDelegateOnTheMainThread) {
  MakeHandler();
  const std::thread::id main_thread = std::this_thread::get_id();
  std::thread::id title_thread;
  EXPECT_CALL(delegate_, OnSetTitle("Prüfung"))
      .WillOnce([&](const std::string&) { title_thread = std::this_thread::get_id(); });
  EXPECT_CALL(delegate_, OnSetDraggableRegions(ElementsAre(
                             Field(&CefDraggableRegion::draggable, true))));
  EXPECT_CALL(delegate_, OnSetLoadingState(true, false, true));

  // The other thread has ended before the loop runs, and it cleared its regions after the call.
  // The delegate still gets one region, which takes a copy held for the queued task.
  OnOtherThread([&] {
    handler_->NotifyTitle(u"Prüfung");
    std::vector<CefDraggableRegion> regions(1);
    regions[0].draggable = true;
    handler_->NotifyDraggableRegions(regions);
    regions.clear();
    handler_->NotifyLoadingState(true, false, true);
  });
  EXPECT_EQ(loop_.RunPending(), 3u);
  EXPECT_EQ(title_thread, main_thread);
}

TEST_F(ClientHandlerTest, NothingReachesTheDelegateAfterDetachDelegate) {
  MakeHandler();
  EXPECT_CALL(delegate_, OnSetAddress(_)).Times(0);
  EXPECT_CALL(delegate_, OnSetTitle(_)).Times(0);
  OnOtherThread([&] {
    // The address follows the detaching on the same thread and must be dropped even after the loop
    // has run. The title sent later on the main thread covers the direct path.
    handler_->DetachDelegate();
    handler_->NotifyAddress("https://engine.test/");
  });
  loop_.RunPending();
  handler_->NotifyTitle("later");
}

// Serves by identity alone: the favicon test compares its pointer and sets nothing on its methods.
class MockImage : public CefImage {
 public:
  MOCK_METHOD(bool, IsEmpty, (), (override));
  MOCK_METHOD(size_t, GetWidth, (), (override));
  MOCK_METHOD(size_t, GetHeight, (), (override));
  MOCK_METHOD(bool, AddPNG, (float, const void*, size_t), (override));
  MOCK_METHOD(bool, AddJPEG, (float, const void*, size_t), (override));
  MOCK_METHOD(bool, HasRepresentation, (float), (override));
  IMPLEMENT_REFCOUNTING(MockImage);
};

TEST_F(ClientHandlerTest, FaviconIsDownloadedOnlyWhenEnabled) {
  MakeHandler();
  EXPECT_CALL(*wired_.host, DownloadImage(_, _, _, _, _)).Times(0);
  // Two reasons for no download are tried in turn: the feature is off until enabled, and an empty
  // list offers nothing.
  handler_->OnFaviconURLChange(wired_.browser, {"https://engine.test/a.ico"});
  handler_->EnableFaviconDownload(true);
  handler_->OnFaviconURLChange(wired_.browser, {});
  testing::Mock::VerifyAndClearExpectations(wired_.host.get());

  CefRefPtr<CefDownloadImageCallback> callback;
  // Of the two addresses offered next only the first is fetched, as a favicon of at most 16
  // pixels, with the cache allowed.
  EXPECT_CALL(*wired_.host,
              DownloadImage(CefString("https://engine.test/a.ico"), true, 16u, false, _))
      .WillOnce(SaveArg<4>(&callback));
  handler_->OnFaviconURLChange(wired_.browser,
                               {"https://engine.test/a.ico", "https://engine.test/b.ico"});
  ASSERT_TRUE(callback);

  CefRefPtr<CefImage> image = new MockImage();
  EXPECT_CALL(delegate_, OnSetFavicon(image));
  callback->OnDownloadImageFinished("https://engine.test/a.ico", 200, image);
  // A failed download brings a null image, which must not reach the delegate; a second
  // OnSetFavicon would break the expectation above.
  callback->OnDownloadImageFinished("https://engine.test/a.ico", 404, nullptr);
}

TEST_F(ClientHandlerTest, CursorChangesAreSwallowedOnlyWithTheSwitch) {
  EXPECT_FALSE(MakeHandler()->OnCursorChange(wired_.browser, nullptr, CT_POINTER, {}));
  SetSwitches({"mouse-cursor-change-disabled"});
  EXPECT_TRUE(MakeHandler()->OnCursorChange(wired_.browser, nullptr, CT_POINTER, {}));
}

}  // namespace
}  // namespace handler_test
