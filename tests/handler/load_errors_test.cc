/*
 * Drives the handler's load-error, address-change and renderer-crash callbacks and looks at what
 * the main frame is told to load as a result. Loaded captures that URL, and DataURIDocument turns
 * a built-in error page back into HTML so its text can be matched. The fixture's three settings
 * make up the loader URL, whose last part is a secret that must not show on an error page.
 */
#include <openssl/evp.h>

#include "handler/handler_fixture.h"

namespace handler_test {
namespace {

using testing::_;
using testing::HasSubstr;
using testing::Not;
using testing::Return;
using testing::SaveArg;
using testing::StartsWith;

// The fixture's toolkitUrl, deviceId and secret joined by slashes. The tests expect the handler to
// treat this as its start URL.
const char kLoaderUrl[] = "https://engine.test/loader/dev-1/S3cr3t";
const char kMaskedLoaderUrl[] = "https://engine.test/loader/dev-1/********";

// The document behind a "data:text/html;base64," URI whose Base64 text is URI-escaped.
std::string DataURIDocument(const std::string& uri) {
  const std::string prefix = "data:text/html;base64,";
  // Other input comes back with a marker in front, so a failed match prints the URL that was
  // loaded instead of decoding garbage.
  if (uri.compare(0, prefix.size(), prefix) != 0)
    return "not a data URI: " + uri;
  std::string base64;
  for (size_t i = prefix.size(); i < uri.size(); ++i) {
    // An escape such as "%3D" becomes "=". The index moves on by two here and by one in the loop
    // header, which passes all three characters.
    if (uri[i] == '%' && i + 2 < uri.size()) {
      base64 += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      base64 += uri[i];
    }
  }
  // Decoding yields three bytes for four characters, so a buffer as long as the Base64 text is
  // large enough.
  std::string document(base64.size(), '\0');
  const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(document.data()),
                                   reinterpret_cast<const unsigned char*>(base64.data()),
                                   static_cast<int>(base64.size()));
  document.resize(size < 0 ? 0 : size);
  // EVP_DecodeBlock counts padding as zero bytes. "YQ==" gives three bytes, and dropping one for
  // each "=" leaves "a".
  while (!base64.empty() && base64.back() == '=') {
    base64.pop_back();
    document.pop_back();
  }
  return document;
}

class LoadErrorsTest : public HandlerTest {
 protected:
  // The settings come before MakeHandler, so the handler is built with them in place.
  LoadErrorsTest() {
    config().SetStringConfig("toolkitUrl", "https://engine.test/loader");
    config().SetStringConfig("deviceId", "dev-1");
    config().SetStringConfig("secret", "S3cr3t");
    MakeHandler();
  }

  // What `frame` loads while `call` runs; empty when nothing.
  std::string Loaded(MockFrame& frame, const std::function<void()>& call) {
    CefString url;
    // A second load within one call fails the test, and no load leaves the URL empty.
    EXPECT_CALL(frame, LoadURL(_)).Times(testing::AtMost(1)).WillRepeatedly(SaveArg<0>(&url));
    call();
    // Checking here, not when the frame is destroyed, lets one test call Loaded several times.
    // Defaults set with ON_CALL, such as GetURL, stay in force.
    testing::Mock::VerifyAndClearExpectations(&frame);
    return url.ToString();
  }

  std::string LoadError(cef_errorcode_t code, const std::string& failed_url) {
    return Loaded(*wired_.main_frame, [&] {
      handler_->OnLoadError(wired_.browser, wired_.main_frame, code, "engine text", failed_url);
    });
  }
};

TEST_F(LoadErrorsTest, ErrorsShowTheBuiltInPageExceptAbortsAndSpotifyLinks) {
  EXPECT_EQ(LoadError(ERR_ABORTED, "https://engine.test/page"), "");

  // The failed link is the same in both checks; the frame's own URL decides. At a URL of the
  // link's scheme nothing loads, and at an https URL the page appears.
  ON_CALL(*wired_.main_frame, GetURL()).WillByDefault(Return(CefString("spotify:track:1")));
  EXPECT_EQ(LoadError(ERR_UNKNOWN_URL_SCHEME, "spotify:track:2"), "");
  ON_CALL(*wired_.main_frame, GetURL()).WillByDefault(Return(CefString("https://engine.test/")));
  EXPECT_THAT(DataURIDocument(LoadError(ERR_UNKNOWN_URL_SCHEME, "spotify:track:2")),
              HasSubstr("Network Error: UNKNOWN_URL_SCHEME"));

  const std::string page = DataURIDocument(LoadError(ERR_NAME_NOT_RESOLVED, "https://nowhere/"));
  EXPECT_THAT(page, HasSubstr("<p>Network Error: NAME_NOT_RESOLVED: The host name could not be "
                              "resolved. (-105)</p>"));
  EXPECT_THAT(page, HasSubstr("<p>While Loading: https://nowhere/</p>"));
  EXPECT_THAT(page, Not(HasSubstr("engine text")));

  // A code without a name is shown as its number, which is why -1000 appears twice.
  EXPECT_THAT(DataURIDocument(LoadError(static_cast<cef_errorcode_t>(-1000), "https://x/")),
              HasSubstr("Network Error: -1000 (-1000)</p>"));
}

TEST_F(LoadErrorsTest, FailedURLsAreMaskedAndEscaped) {
  // The host is not the loader's, so masking must go by the text of the secret wherever it stands
  // in the URL. The markup must be escaped or the page would run the script.
  const std::string page = DataURIDocument(
      LoadError(ERR_CONNECTION_REFUSED, "https://x.test/S3cr3t?<script>alert(1)</script>"));
  EXPECT_THAT(page, HasSubstr("While Loading: https://x.test/********?&lt;script&gt;alert(1)"
                              "&lt;/script&gt;</p>"));
  EXPECT_THAT(page, Not(HasSubstr("S3cr3t")));
}

TEST_F(LoadErrorsTest, FailedLoaderFallsBackToTheStoredStartURLOnce) {
  // The handler already exists when these are set, so it has to read the start URL when the load
  // fails.
  config().SetStringConfig("baseUrl", "https://engine.test/");
  config().SetStringConfig("startupUrl", "https://engine.test/start");
  EXPECT_EQ(LoadError(ERR_NAME_NOT_RESOLVED, kLoaderUrl), "https://engine.test/start");
  // The start URL itself failing shows the page.
  EXPECT_THAT(LoadError(ERR_NAME_NOT_RESOLVED, "https://engine.test/start"),
              StartsWith("data:text/html;base64,"));

  config().SetStringConfig("startupUrl", "");
  const std::string page = DataURIDocument(LoadError(ERR_NAME_NOT_RESOLVED, kLoaderUrl));
  EXPECT_THAT(page, HasSubstr(std::string("While Loading: ") + kMaskedLoaderUrl));
  EXPECT_THAT(page, Not(HasSubstr("S3cr3t")));
}

// The allowed list does not cover data: URLs. Were the error page checked against it, the frame
// would be sent away from the page it has just been given.
TEST_F(LoadErrorsTest, ErrorPageStaysWhenTheAllowedListDoesNotNameIt) {
  config().SetStringConfig("baseUrl", "https://engine.test/");
  config().SetValidURLPrefix({"https://engine.test/"});
  const std::string page_url = LoadError(ERR_CONNECTION_REFUSED, "https://engine.test/x");
  ASSERT_THAT(page_url, StartsWith("data:text/html;base64,"));
  EXPECT_CALL(delegate_, OnSetAddress(page_url));
  EXPECT_EQ(Loaded(*wired_.main_frame,
                   [&] {
                     handler_->OnAddressChange(wired_.browser, wired_.main_frame, page_url);
                   }),
            "");
}

TEST_F(LoadErrorsTest, CrashedRendererShowsThePageUnderTheStartURLElseReloadsIt) {
  const struct {
    const char* name;
    std::string frame_url;
    cef_termination_status_t status;
    // Empty for no load, the loader URL for a reload, else text expected in the decoded error
    // page. An unnamed status leaves a gap, hence the two spaces in its text.
    std::string loads;
  } cases[] = {
      {"under the start URL, any case", "https://ENGINE.test/loader/dev-1/S3cr3t#/test",
       TS_PROCESS_CRASHED, "PROCESS_CRASHED (renderer gone)"},
      {"an unnamed status", std::string(kLoaderUrl) + "/x",
       static_cast<cef_termination_status_t>(6), "Network Error:  (renderer gone)"},
      {"elsewhere", "https://other.test/", TS_PROCESS_WAS_KILLED, kLoaderUrl},
      {"no URL", "", TS_PROCESS_CRASHED, ""},
  };
  for (const auto& c : cases) {
    ON_CALL(*wired_.main_frame, GetURL()).WillByDefault(Return(CefString(c.frame_url)));
    const std::string loaded = Loaded(*wired_.main_frame, [&] {
      handler_->OnRenderProcessTerminated(wired_.browser, c.status, 11, "renderer gone");
    });
    if (c.loads.empty() || c.loads == kLoaderUrl)
      EXPECT_EQ(loaded, c.loads) << c.name;
    else
      EXPECT_THAT(DataURIDocument(loaded), HasSubstr(c.loads)) << c.name;
  }
}

// Reloading a start URL that crashes the renderer would crash it again without end. The frame is
// elsewhere, which in the table above leads to a reload, but here nothing may load.
TEST_F(LoadErrorsTest, ACrashStartURLNeverReloads) {
  config().SetStringConfig("toolkitUrl", "chrome://crash");
  config().SetStringConfig("deviceId", "");
  // The handler from the constructor was built while the settings still named the loader.
  MakeHandler();
  ON_CALL(*wired_.main_frame, GetURL()).WillByDefault(Return(CefString("https://other.test/")));
  EXPECT_EQ(Loaded(*wired_.main_frame,
                   [&] {
                     handler_->OnRenderProcessTerminated(wired_.browser, TS_PROCESS_CRASHED, 0,
                                                         "");
                   }),
            "");
}

}  // namespace
}  // namespace handler_test
