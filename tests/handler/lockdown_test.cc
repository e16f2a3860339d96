/*
 * Checks what the handler refuses: resource loads and addresses outside the allowed list, going
 * back to linked pages, popups, downloads, drags, focus, media access, certificates and external
 * protocols. The tests set the configuration or switches, call a CEF callback directly and compare
 * its return value with what reached the mock frame, delegate or callback object. In many of these
 * callbacks true means that the default action is cancelled, so the expected values need reading
 * one callback at a time.
 */
#include <filesystem>
#include <fstream>

#include "handler/handler_fixture.h"
#include "include/cef_drag_data.h"
#include "include/cef_x509_certificate.h"

namespace handler_test {
namespace {

using testing::_;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Return;

const char kBaseUrl[] = "https://engine.test/app/";
// The base URL followed by a fragment. The allowed list applies to this URL too, so a list that
// does not cover the base URL also refuses the error page.
const char kErrorUrl[] = "https://engine.test/app/#network-error/client_bad_url";
// Base64 of "user:password1234".
const char kCredential[] = "dXAqbwjxKRGri29sLXBuBuN=";

class LockdownTest : public HandlerTest {
 protected:
  LockdownTest() {
    // The error URL is built from baseUrl, so the tests that expect it depend on this setting.
    config().SetStringConfig("baseUrl", kBaseUrl);
    MakeHandler();
  }

  // Loads `credential` as the installation's credential file would hold it.
  void LoadCredential(const std::string& credential) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "handler_test_credential";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the store reads it.
    std::ofstream(path) << credential;
    // An empty credential points the store at a path that does not exist, which stands for an
    // installation without the file.
    config().LoadHeaderCredential(credential.empty() ? "/nonexistent/credential" : path);
    // The tests send their requests after the file is gone, so the store has to keep what it read.
    std::filesystem::remove(path);
  }
};

TEST_F(LockdownTest, ResourceLoadsFollowTheAllowedAndHeaderPrefixes) {
  const std::string basic = std::string("Authorization: Basic ") + kCredential;
  // One request with the two lists in force. An empty allowed list permits any URL, while an empty
  // header list adds no header.
  struct Case {
    const char* name;
    std::vector<std::string> allowed;
    std::vector<std::string> header_prefixes;
    std::string url;
    bool from_frame;
    std::vector<std::pair<std::string, std::string>> headers;
    cef_return_value_t result;
    bool loads_error_url;
    // Compared by position as well as content. In the lower-case case the existing header is not
    // recognised, so the credential is added and stands first.
    std::vector<std::string> headers_after;
  } cases[] = {
      {"empty list allows every URL", {}, {}, "https://other.test/x.png", true, {},
       RV_CONTINUE, false, {}},
      {"refused sub-resource sends its frame to the error URL", {"https://engine.test/"}, {},
       "https://other.test/x.png", true, {}, RV_CANCEL, true, {}},
      {"refused request without a frame is only cancelled", {"https://engine.test/"}, {},
       "https://other.test/x.png", false, {}, RV_CANCEL, false, {}},
      {"refused error URL is not loaded again", {"https://other.test/"}, {},
       "https://third.test/", true, {}, RV_CANCEL, false, {}},
      {"prefix matches anywhere, ignoring case", {"ENGINE.TEST/APP"}, {},
       "https://engine.test/app/x.js", true, {}, RV_CONTINUE, false, {}},
      {"header prefix adds the credential", {}, {"https://Engine.test/api"},
       "https://engine.test/api/items", true, {}, RV_CONTINUE, false, {basic}},
      {"an existing Authorization header stays", {}, {"https://engine.test/api"},
       "https://engine.test/api/items", true, {{"Authorization", "Bearer t"}}, RV_CONTINUE,
       false, {"Authorization: Bearer t"}},
      {"a lower-case authorization header gets a second one", {}, {"https://engine.test/api"},
       "https://engine.test/api/items", true, {{"authorization", "x"}}, RV_CONTINUE, false,
       {basic, "authorization: x"}},
      {"no header outside the header prefixes", {}, {"https://engine.test/api"},
       "https://engine.test/app/", true, {}, RV_CONTINUE, false, {}},
      {"a refused URL gets no header", {"https://engine.test/"}, {"https://other.test/"},
       "https://other.test/", true, {}, RV_CANCEL, true, {}},
  };
  // The credential is present for all cases, so where no header is added it is the prefixes, an
  // existing header or the refusal that keeps it out.
  LoadCredential(kCredential);
  for (const Case& c : cases) {
    // Both lists are replaced for each case, so nothing carries over from the one before.
    config().SetValidURLPrefix(c.allowed);
    config().SetAuthorizedHeaderPrefix(c.header_prefixes);
    CefRefPtr<FakeRequest> request = new FakeRequest(c.url);
    CefRequest::HeaderMap headers;
    for (const auto& [name, value] : c.headers)
      headers.emplace(name, value);
    request->SetHeaderMap(headers);
    // A frame of its own for each case keeps one case's loads out of the next one's count.
    CefRefPtr<testing::NiceMock<MockFrame>> frame = new testing::NiceMock<MockFrame>();
    EXPECT_CALL(*frame, LoadURL(CefString(kErrorUrl))).Times(c.loads_error_url ? 1 : 0);

    // Without a frame there is nothing to send to the error URL, so the handler must cope with a
    // null frame and still cancel.
    EXPECT_EQ(handler_->OnBeforeResourceLoad(wired_.browser,
                                             c.from_frame ? frame : nullptr, request, nullptr),
              c.result)
        << c.name;
    EXPECT_THAT(request->HeaderLines(), ElementsAreArray(c.headers_after)) << c.name;
    testing::Mock::VerifyAndClearExpectations(frame.get());
  }
}

// The error page may itself ask for a refused resource, here a logo. Loading the error URL again
// would repeat that request endlessly, so the resource is cancelled and the frame left alone.
TEST_F(LockdownTest, AFrameShowingTheErrorURLIsNotSentThereAgain) {
  config().SetValidURLPrefix({"https://engine.test/"});
  ON_CALL(*wired_.main_frame, GetURL()).WillByDefault(Return(CefString(kErrorUrl)));
  EXPECT_CALL(*wired_.main_frame, LoadURL(_)).Times(0);
  EXPECT_EQ(handler_->OnBeforeResourceLoad(wired_.browser, wired_.main_frame,
                                           new FakeRequest("https://other.test/logo.png"),
                                           nullptr),
            RV_CANCEL);
}

// The header prefix matches the URL, so nothing but the missing credential can keep the header
// out.
TEST_F(LockdownTest, WithoutACredentialNoHeaderIsAdded) {
  LoadCredential("");
  config().SetAuthorizedHeaderPrefix({"https://engine.test/"});
  CefRefPtr<FakeRequest> request = new FakeRequest("https://engine.test/api");
  EXPECT_EQ(handler_->OnBeforeResourceLoad(wired_.browser, wired_.main_frame, request, nullptr),
            RV_CONTINUE);
  EXPECT_THAT(request->HeaderLines(), IsEmpty());
}

// The core transition type is combined with qualifier flags. TT_LINK is zero in CEF, so the first
// case is the bare back-or-forward flag. Adding the redirect flag to it lets the navigation
// through, so the whole value has to match, not just that one bit.
TEST_F(LockdownTest, OnlyBackOrForwardToALinkedPageIsCancelled) {
  const struct {
    int transition;
    bool cancelled;
  } cases[] = {
      {TT_LINK | TT_FORWARD_BACK_FLAG, true},
      {TT_LINK, false},
      {TT_EXPLICIT | TT_FORWARD_BACK_FLAG, false},
      {TT_LINK | TT_FORWARD_BACK_FLAG | TT_SERVER_REDIRECT_FLAG, false},
      {TT_FORM_SUBMIT | TT_FORWARD_BACK_FLAG, false},
  };
  for (const auto& c : cases) {
    CefRefPtr<FakeRequest> request =
        new FakeRequest("https://engine.test/", static_cast<cef_transition_type_t>(c.transition));
    EXPECT_EQ(handler_->OnBeforeBrowse(wired_.browser, wired_.main_frame, request, true, false),
              c.cancelled)
        << std::hex << c.transition;
  }
}

TEST_F(LockdownTest, RefusedMainFrameAddressGoesToTheErrorURL) {
  config().SetValidURLPrefix({"https://engine.test/"});
  // Once this expectation exists, a report with another address fails the test, even on a
  // NiceMock. This shows that the refused address does not reach the delegate.
  EXPECT_CALL(delegate_, OnSetAddress("https://engine.test/app/"));
  EXPECT_CALL(*wired_.main_frame, LoadURL(CefString(kErrorUrl)));
  handler_->OnAddressChange(wired_.browser, wired_.main_frame, "https://engine.test/app/");
  handler_->OnAddressChange(wired_.browser, wired_.main_frame, "https://other.test/");

  // Frames other than the main frame are not checked.
  CefRefPtr<testing::NiceMock<MockFrame>> sub_frame = new testing::NiceMock<MockFrame>();
  EXPECT_CALL(*sub_frame, LoadURL(_)).Times(0);
  handler_->OnAddressChange(wired_.browser, sub_frame, "https://other.test/");
}

// The allowed list covers neither the address nor the error URL. Sending the frame to the error
// URL would lead to another refusal, so nothing is loaded and the address is not reported.
TEST_F(LockdownTest, RefusedAddressWithARefusedErrorURLStaysPut) {
  config().SetValidURLPrefix({"https://other.test/"});
  EXPECT_CALL(*wired_.main_frame, LoadURL(_)).Times(0);
  EXPECT_CALL(delegate_, OnSetAddress(_)).Times(0);
  handler_->OnAddressChange(wired_.browser, wired_.main_frame, "https://third.test/");
}

TEST_F(LockdownTest, OnlyPictureInPicturePopupsOpenAndWithoutThisClient) {
  // Goes through the dispositions by number, so the kinds between the two named ones are tried
  // without being listed.
  for (int disposition = CEF_WOD_UNKNOWN; disposition <= CEF_WOD_NEW_PICTURE_IN_PICTURE;
       ++disposition) {
    CefWindowInfo window_info;
    // Passed by reference, so the handler can replace it. It is set anew in each round, because a
    // picture-in-picture popup clears it.
    CefRefPtr<CefClient> client = handler_;
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extra_info;
    bool no_javascript_access = false;
    const bool refused = handler_->OnBeforePopup(
        wired_.browser, wired_.main_frame, "https://engine.test/popup", "",
        static_cast<cef_window_open_disposition_t>(disposition), true, CefPopupFeatures(),
        window_info, client, settings, extra_info, &no_javascript_access);
    // A refused popup leaves the client as it was. The one that may open gets a null client, so
    // this handler's callbacks do not serve it.
    const bool pip = disposition == CEF_WOD_NEW_PICTURE_IN_PICTURE;
    EXPECT_EQ(refused, !pip) << disposition;
    EXPECT_EQ(client == nullptr, pip) << disposition;
  }
}

class MockDownloadItem : public CefDownloadItem {
 public:
  MOCK_METHOD(bool, IsValid, (), (override));
  MOCK_METHOD(bool, IsInProgress, (), (override));
  MOCK_METHOD(bool, IsComplete, (), (override));
  MOCK_METHOD(bool, IsCanceled, (), (override));
  MOCK_METHOD(int, GetPercentComplete, (), (override));
  MOCK_METHOD(int64_t, GetTotalBytes, (), (override));
  MOCK_METHOD(int64_t, GetReceivedBytes, (), (override));
  MOCK_METHOD(CefString, GetFullPath, (), (override));
  MOCK_METHOD(uint32_t, GetId, (), (override));
  MOCK_METHOD(CefString, GetURL, (), (override));
  MOCK_METHOD(CefString, GetSuggestedFileName, (), (override));
  // Not every version of the interface has it.
  MOCK_METHOD(CefString, GetMimeType, ());
  // Supplies the reference counting that CEF interfaces leave to the implementing class; the
  // object deletes itself when its last reference goes.
  IMPLEMENT_REFCOUNTING(MockDownloadItem);
};

class MockBeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  MOCK_METHOD(void, Continue, (const CefString&, bool), (override));
  IMPLEMENT_REFCOUNTING(MockBeforeDownloadCallback);
};

class MockDownloadItemCallback : public CefDownloadItemCallback {
 public:
  MOCK_METHOD(void, Cancel, (), (override));
  // Not every version of the interface has them.
  MOCK_METHOD(void, Pause, ());
  MOCK_METHOD(void, Resume, ());
  IMPLEMENT_REFCOUNTING(MockDownloadItemCallback);
};

TEST_F(LockdownTest, DownloadsOnlyStartWithControlsAndAreCancelledAtEveryUpdate) {
  EXPECT_FALSE(handler_->CanDownload(wired_.browser, "https://engine.test/f.pdf", "GET"));
  // MakeHandler also replaces handler_, so the rest of the test runs against the handler with
  // controls.
  EXPECT_TRUE(MakeHandler(true)->CanDownload(wired_.browser, "https://engine.test/f", "GET"));

  CefRefPtr<testing::NiceMock<MockDownloadItem>> item = new testing::NiceMock<MockDownloadItem>();
  CefRefPtr<MockBeforeDownloadCallback> before = new MockBeforeDownloadCallback();
  // An empty path leaves the choice of the file's place to CEF, and false means no save dialog.
  EXPECT_CALL(*before, Continue(CefString(), false));
  handler_->OnBeforeDownload(wired_.browser, item, "f.pdf", before);

  CefRefPtr<MockDownloadItemCallback> update = new MockDownloadItemCallback();
  // The same item is updated twice and must be cancelled both times, so the handler may not take
  // one cancel as enough.
  EXPECT_CALL(*update, Cancel()).Times(2);
  handler_->OnDownloadUpdated(wired_.browser, item, update);
  handler_->OnDownloadUpdated(wired_.browser, item, update);
}

class MockDragData : public CefDragData {
 public:
  MOCK_METHOD(bool, IsLink, (), (override));
  MOCK_METHOD(bool, IsFragment, (), (override));
  MOCK_METHOD(bool, IsFile, (), (override));
  MOCK_METHOD(CefString, GetLinkURL, (), (override));
  MOCK_METHOD(CefString, GetFragmentText, (), (override));
  MOCK_METHOD(CefString, GetFragmentHtml, (), (override));
  MOCK_METHOD(CefString, GetFileName, (), (override));
  MOCK_METHOD(CefRefPtr<CefDragData>, Clone, (), (override));
  MOCK_METHOD(CefString, GetLinkTitle, (), (override));
  MOCK_METHOD(size_t, GetFileContents, (CefRefPtr<CefStreamWriter>), (override));
  MOCK_METHOD(void, SetFragmentText, (const CefString&), (override));
  MOCK_METHOD(void, AddFile, (const CefString&, const CefString&), (override));
  MOCK_METHOD(void, ResetFileContents, (), (override));
  IMPLEMENT_REFCOUNTING(MockDragData);
};

TEST_F(LockdownTest, LinkAndFileDragsAreRefusedFragmentsAllowed) {
  // A drag is refused when its mask has the link bit and it carries no fragment.
  // DRAG_OPERATION_EVERY contains that bit and is refused, link with copy passes for a fragment,
  // and copy alone passes without one.
  const struct {
    int mask;
    bool fragment;
    bool refused;
  } cases[] = {
      {DRAG_OPERATION_LINK, false, true},
      {DRAG_OPERATION_EVERY, false, true},
      {DRAG_OPERATION_LINK | DRAG_OPERATION_COPY, true, false},
      {DRAG_OPERATION_COPY, false, false},
  };
  for (const auto& c : cases) {
    CefRefPtr<testing::NiceMock<MockDragData>> data = new testing::NiceMock<MockDragData>();
    // The other queries keep the mock's default of false, IsLink and IsFile included, so the
    // refusal has to come from the mask.
    ON_CALL(*data, IsFragment()).WillByDefault(Return(c.fragment));
    EXPECT_EQ(handler_->OnDragEnter(wired_.browser, data,
                                    static_cast<cef_drag_operations_mask_t>(c.mask)),
              c.refused)
        << c.mask << " " << c.fragment;
  }
}

TEST_F(LockdownTest, FocusIsRefusedDuringTheFirstNavigationWithNoActivate) {
  SetSwitches({"no-activate"});
  MakeHandler();
  // True means that focus is refused. This holds before loading starts and while it runs, whatever
  // the source of the focus.
  EXPECT_TRUE(handler_->OnSetFocus(wired_.browser, FOCUS_SOURCE_NAVIGATION));
  handler_->OnLoadingStateChange(wired_.browser, true, false, false);
  EXPECT_TRUE(handler_->OnSetFocus(wired_.browser, FOCUS_SOURCE_SYSTEM));
  // The end of loading completes the first navigation, and from then on focus is accepted.
  handler_->OnLoadingStateChange(wired_.browser, false, false, false);
  EXPECT_FALSE(handler_->OnSetFocus(wired_.browser, FOCUS_SOURCE_SYSTEM));

  SetSwitches({});
  // Without the switch a new handler accepts focus at once, even from a navigation.
  EXPECT_FALSE(MakeHandler()->OnSetFocus(wired_.browser, FOCUS_SOURCE_NAVIGATION));
}

class MockMediaAccessCallback : public CefMediaAccessCallback {
 public:
  MOCK_METHOD(void, Continue, (uint32_t), (override));
  MOCK_METHOD(void, Cancel, (), (override));
  IMPLEMENT_REFCOUNTING(MockMediaAccessCallback);
};

TEST_F(LockdownTest, MediaRequestsAreAnsweredWithNoPermission) {
  CefRefPtr<MockMediaAccessCallback> callback = new MockMediaAccessCallback();
  // The request is answered through the callback with an empty permission set, and true tells CEF
  // that the handler has taken charge of it. Returning true without an answer would leave the page
  // waiting.
  EXPECT_CALL(*callback, Continue(CEF_MEDIA_PERMISSION_NONE));
  EXPECT_TRUE(handler_->OnRequestMediaAccessPermission(
      wired_.browser, wired_.main_frame, "https://engine.test",
      CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE,
      callback));
}

// Counts the calls besides keeping the certificate, because a null certificate alone cannot tell
// an answer of "none" from no answer.
class RecordingCertificateCallback : public CefSelectClientCertificateCallback {
 public:
  void Select(CefRefPtr<CefX509Certificate> cert) override {
    ++calls;
    selected = cert;
  }
  int calls = 0;
  CefRefPtr<CefX509Certificate> selected;
  IMPLEMENT_REFCOUNTING(RecordingCertificateCallback);
};

TEST_F(LockdownTest, ClientCertificateFollowsTheSwitchAndIsAlwaysAnswered) {
  const CefRefPtr<CefX509Certificate> first = new FakeCertificate("Student A");
  const CefRefPtr<CefX509Certificate> second = new FakeCertificate("Student B");
  // The certificate to be matched by name stands second, so a handler that simply took the first
  // would fail.
  const CefRequestHandler::X509CertificateList offered = {first, second};
  const struct {
    const char* name;
    std::vector<std::string> switches;
    bool handled;
    CefRefPtr<CefX509Certificate> selected;
  } cases[] = {
      {"no switch: the engine chooses", {}, false, nullptr},
      {"empty value: none", {"ssl-client-certificate"}, true, nullptr},
      {"a matching name", {"ssl-client-certificate=Student B"}, true, second},
      {"a name that matches none: none", {"ssl-client-certificate=Teacher"}, true, nullptr},
  };
  for (const auto& c : cases) {
    // The handler was made before the switches change, so it must read them when the certificate
    // is asked for.
    SetSwitches(c.switches);
    CefRefPtr<RecordingCertificateCallback> callback = new RecordingCertificateCallback();
    EXPECT_EQ(handler_->OnSelectClientCertificate(wired_.browser, false, "engine.test", 443,
                                                  offered, callback),
              c.handled)
        << c.name;
    // When the handler declines, the engine makes the choice, so the callback must stay unused.
    // Otherwise exactly one answer is due, even if no name matches.
    EXPECT_EQ(callback->calls, c.handled ? 1 : 0) << c.name;
    EXPECT_EQ(callback->selected, c.selected) << c.name;
  }
}

TEST_F(LockdownTest, CredentialsCertificateErrorsAndProtocolHandlersAreRefused) {
  // The callbacks passed here and to the certificate check are null, so refusing must work without
  // using them.
  EXPECT_FALSE(handler_->GetAuthCredentials(wired_.browser, "https://engine.test", false,
                                            "engine.test", 443, "realm", "basic", nullptr));
  EXPECT_FALSE(handler_->OnCertificateError(wired_.browser, ERR_CERT_AUTHORITY_INVALID,
                                            "https://engine.test", nullptr, nullptr));
  // Starts as true, so the test passes only if the handler clears it.
  bool allow_os_execution = true;
  handler_->OnProtocolExecution(wired_.browser, wired_.main_frame,
                                new FakeRequest("spotify:track:1"), allow_os_execution);
  EXPECT_FALSE(allow_os_execution);
}

}  // namespace
}  // namespace handler_test
