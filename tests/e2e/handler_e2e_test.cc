// The real bundle against a local server that plays the test engine (its page drives
// VEK_native) and a second local server that the page does not allow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <json/reader.h>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Base64 of "student:Pa55word".
constexpr char kCredential[] = "c3D5FSPmgXgHSNG9k84zBE==";
// The whole fragment is compared, so the tests pin the reason after the slash too, while the page
// scripts look only for the "#network-error/" prefix or for any fragment at all.
constexpr char kBadUrlHash[] = "#network-error/client_bad_url";

// Each test gets its own servers and browser. Tests that need a configuration other than the plain
// engine URL skip Start and set up browser_ themselves, after adding their pages.
class HandlerE2ETest : public testing::Test {
 protected:
  // Starts the browser on the engine's page `script`.
  void Start(const std::string& script, const std::vector<std::string>& arguments = {}) {
    // The page must be in place before the browser starts, since "/" is the first thing it loads.
    engine_.AddPage("/", EnginePage(script));
    browser_ = std::make_unique<Browser>(Configuration(engine_.Url("")));
    browser_->AddResource("headerCredential", kCredential);
    browser_->Start(arguments);
  }

  // The value the page reports as `name`; fails the test, with the browser's output once,
  // when it does not come or the browser ends first.
  std::string Report(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      // Waiting in slices of a second lets the loop notice a browser that has ended instead of
      // sitting out the whole timeout. The report is looked for first, so one that has already
      // come in counts even if the browser has since quit.
      if (std::optional<std::string> value = engine_.WaitForReport(name, std::chrono::seconds(1)))
        return *value;
      if (std::optional<int> status = browser_->WaitForExit(std::chrono::seconds(0))) {
        ADD_FAILURE() << "the browser ended (" << *status << ") before reporting " << name
                      << OutputOnce();
        // ADD_FAILURE does not stop the test, so the caller goes on with an empty value and its
        // own comparison usually fails as well.
        return "";
      }
    }
    ADD_FAILURE() << "no report " << name << OutputOnce();
    return "";
  }

  // The browser's output the first time, nothing later.
  std::string OutputOnce() {
    // The flag lasts for the whole test, so several missing reports in a row print the output only
    // with the first.
    if (output_shown_)
      return "";
    output_shown_ = true;
    return "\n" + browser_->Output();
  }

  LocalServer engine_;
  LocalServer other_;
  // Declared after the servers, so it is destroyed before them and the browser never outlives the
  // server it talks to.
  std::unique_ptr<Browser> browser_;
  bool output_shown_ = false;
};

TEST_F(HandlerE2ETest, QuitEndsTheBrowserWithThePagesExitCode) {
  // Each pass replaces browser_ with a new one. The second case pins the default: quit() without
  // an argument ends with 0.
  for (const auto& [call, status] : {std::pair{"VEK_native.quit(3);", 3},
                                     std::pair{"VEK_native.quit();", 0}}) {
    Start(call);
    EXPECT_EQ(browser_->WaitForExit(), status) << call << "\n" << browser_->Output();
  }
}

TEST_F(HandlerE2ETest, CameraAndMicrophoneReachThePageThroughTheEnginesFakeDevices) {
  Start(R"(
settings({ValidURLPrefix: [location.origin + '/']}, function () {
  navigator.mediaDevices.getUserMedia({video: true, audio: true}).then(function (stream) {
    report('capture', stream.getVideoTracks().length + ' ' + stream.getAudioTracks().length);
  }, function (error) { report('capture', error.name); });
});
)",
        {"--use-fake-device-for-media-stream"});
  // One video track and one audio track. A refusal would report the error's name here instead of
  // leaving the test to time out.
  EXPECT_EQ(Report("capture"), "1 1");
}

// The attempts are chained. The frame is refused first, and the page that then runs in it reports
// its hash and posts 'sub-done'. Only then does the main page try the fetch and the script, and
// the script's onerror adds the image. The image comes last because the main frame itself is
// expected to end on the error URL, which would cut off later steps.
TEST_F(HandlerE2ETest, RefusedResourcesNeverReachTheOtherServerAndTheirFrameShowsTheErrorURL) {
  const std::string other = other_.Url("");
  Start(R"(
var frame_name = window.name || 'main';
function onErrorView() {
  if (location.hash.indexOf('#network-error/') !== 0) return false;
  report(frame_name, location.hash);
  if (frame_name === 'sub') parent.postMessage('sub-done', '*');
  return true;
}
addEventListener('hashchange', onErrorView);
if (!onErrorView() && frame_name === 'main') {
  addEventListener('message', function () {
    fetch(')" + other + R"(/fetched').catch(function () { report('fetch', 'refused'); });
    var script = document.createElement('script');
    script.src = ')" + other + R"(/script.js';
    script.onerror = function () {
      report('script', 'refused');
      var image = new Image();
      image.src = ')" + other + R"(/image.png';
      document.body.appendChild(image);
    };
    document.body.appendChild(script);
  });
  settings({ValidURLPrefix: [location.origin + '/']}, function () {
    var frame = document.createElement('iframe');
    frame.name = 'sub';
    frame.src = ')" + other + R"(/frame.html';
    document.body.appendChild(frame);
  });
}
)");
  EXPECT_EQ(Report("sub"), kBadUrlHash);
  EXPECT_EQ(Report("fetch"), "refused");
  EXPECT_EQ(Report("script"), "refused");
  EXPECT_EQ(Report("main"), kBadUrlHash);
  // Checked once the main frame has shown its error, when the frame, fetch, script and image have
  // all been tried.
  EXPECT_THAT(other_.Requests(), IsEmpty());
  // The text stops after the server's address, so a line about any one of the refused paths is
  // enough.
  EXPECT_THAT(browser_->Output(), HasSubstr("URL is not valid and resource blocked, [" + other));
}

TEST_F(HandlerE2ETest, ARefusedNavigationShowsTheErrorURL) {
  const std::string other = other_.Url("");
  // Both listeners are needed: the error may arrive as a hash change in the same document or as a
  // fresh load. Returning early when there is a hash keeps a reloaded page from navigating again
  // and looping.
  Start(R"(
addEventListener('hashchange', function () { report('main', location.hash); });
addEventListener('pageshow', function () {
  if (location.hash) { report('main', location.hash); return; }
  settings({ValidURLPrefix: [location.origin + '/']}, function () {
    location.href = ')" + other + R"(/elsewhere.html';
  });
});
)");
  EXPECT_EQ(Report("main"), kBadUrlHash);
  EXPECT_THAT(other_.Requests(), IsEmpty());
}

TEST_F(HandlerE2ETest, AuthorizationHeaderReachesTheEngineForHeaderPrefixesAndNoLog) {
  Start(R"(
settings({ValidURLPrefix: [location.origin + '/'],
          AuthorizedHeaderPrefix: [location.origin + '/api/']}, function () {
  fetch('/api/items').then(function () { report('fetched', 'yes'); });
});
)");
  EXPECT_EQ(Report("fetched"), "yes");
  // Without this flag the loop would pass even if the API request had never arrived.
  bool saw_api = false;
  for (const Request& request : engine_.Requests()) {
    auto header = request.headers.find("Authorization");
    if (request.path == "/api/items") {
      saw_api = true;
      // Must be fatal, because the next line dereferences the iterator.
      ASSERT_NE(header, request.headers.end());
      EXPECT_EQ(header->second, std::string("Basic ") + kCredential);
    } else {
      // Covers the page itself and its reports: they are under ValidURLPrefix but not under
      // AuthorizedHeaderPrefix, so being allowed is not enough to get the header.
      EXPECT_EQ(header, request.headers.end()) << request.path;
    }
  }
  EXPECT_TRUE(saw_api);
  EXPECT_THAT(browser_->Output(), Not(HasSubstr(kCredential)));
}

TEST_F(HandlerE2ETest, ReadinessReportsGiveTheirLogLines) {
  // The quit is put off to a later task, so the three events are emitted before it.
  Start(R"(
VEK_native.emit({event: 'readiness_pass'});
VEK_native.emit({event: 'readiness_fail', reason: 'slow network'});
VEK_native.emit({event: 'no such event'});
setTimeout(function () { VEK_native.quit(4); }, 0);
)");
  ASSERT_EQ(browser_->WaitForExit(), 4) << browser_->Output();
  const std::string output = browser_->Output();
  EXPECT_THAT(output, HasSubstr("Readiness Check Fail, reason = slow network"));
  EXPECT_THAT(output, HasSubstr("unrecognized event, name = no such event"));
  // A recognized event is told apart by the absence of the complaint that the made-up name gets.
  EXPECT_THAT(output, Not(HasSubstr("unrecognized event, name = readiness_pass")));
}

TEST_F(HandlerE2ETest, ThePageGetsTheConfigurationPlatformFactsAndTestRecordReplies) {
  // The handler is set before the requests so that no reply can be missed. The record arrives as
  // base64, and its decoded length is reported, which must equal the 40 asked for below.
  Start(R"(
VEK_native.onmessage = function (name, args) {
  if (name === 'SetVekConfiguration') report('configuration', args[0]);
  if (name === 'testSendProcessMessage') report('record', atob(args[0].__cef_binary).length);
};
VEK_native.getVekConfiguration();
VEK_native.sendPlatformInfo();
VEK_native.testSendProcessMessage(7, 40);
)");
  EXPECT_EQ(Report("configuration"), Configuration(engine_.Url("")));
  Json::Value facts;
  EXPECT_TRUE(Json::Reader().parse(Report("receiver:PlatformInfoResponse"), facts));
  // The facts depend on the machine, so only their shape is checked. An array would parse too,
  // hence the separate test for an object.
  EXPECT_TRUE(facts.isObject());
  EXPECT_EQ(Report("record"), "40");
}

TEST_F(HandlerE2ETest, FailedLoaderFallsBackToTheStoredStartURL) {
  engine_.AddPage("/start", EnginePage(""));
  // The .invalid domain is reserved and never resolves, so contact with the loader fails on any
  // network. "/start" appears only as startupUrl, so seeing it shown proves the fallback.
  browser_ = std::make_unique<Browser>(
      "{\"toolkitUrl\": \"http://vek-loader.invalid/\", \"config\": {\"baseUrl\": \"" +
      engine_.Url("/") + "\", \"startupUrl\": \"" + engine_.Url("/start") + "\"}}");
  browser_->Start();
  EXPECT_EQ(Report("shown"), "/start");
  EXPECT_THAT(browser_->Output(), HasSubstr("ZUK Loader contact FAILED. Using Cached StartupURL: " +
                                            engine_.Url("/start")));
}

TEST_F(HandlerE2ETest, SendLogsAsksThePageForItsLogsAndNoLineCarriesTheSecret) {
  const std::string secret = "Sup3rS3cret";
  // A fallback page is used because the start path is made from the device id and the secret. The
  // script wraps emit before asking for the logs, so it can report the lines gathered so far when
  // DoSendLogs passes through, and then hands the event on unchanged.
  engine_.SetFallback(EnginePage(R"(
var lines = [];
VEK_native.onmessage = function (name, args) {
  if (name === 'AddLogAppender') lines.push(args[0] + ' ' + args[1]);
};
var emit = VEK_native.emit;
VEK_native.emit = function (object) {
  if (object.event === 'DoSendLogs') report('logs', lines.join(''));
  return emit.call(VEK_native, object);
};
VEK_native.emit({event: 'SendLogs'});
)"));
  browser_ = std::make_unique<Browser>("{\"toolkitUrl\": \"" + engine_.Url("") +
                                       "\", \"deviceId\": \"dev-7\", \"secret\": \"" +
                                       secret + "\"}");
  browser_->Start();
  EXPECT_THAT(Report("logs"), Not(HasSubstr(secret)));
  // Shows that the secret really was in use, in the URL itself; otherwise its absence from the
  // logs would prove nothing.
  EXPECT_EQ(Report("shown"), "/dev-7/" + secret);
  EXPECT_THAT(browser_->Output(), Not(HasSubstr(secret)));
}

TEST_F(HandlerE2ETest, PopupsNewTabsDownloadsAndHistoryBackToALinkedPageNeverLeave) {
  const std::string other = other_.Url("");
  // Reached by a link, then left by a link: going back to it is refused.
  engine_.AddPage("/linked", EnginePage(R"(
addEventListener('pageshow', function () { setTimeout(function () { follow('/last'); }, 0); });
)"));
  // The session mark makes the page go back only once. Had going back worked, "/linked" would lead
  // here again, the mark would skip the script, and 'after-back' would never be reported.
  engine_.AddPage("/last", EnginePage(R"(
if (!sessionStorage.getItem('went back')) {
  sessionStorage.setItem('went back', 'yes');
  history.back();
  // Had the page gone back, it would be gone before this runs.
  setTimeout(function () { report('after-back', location.pathname); }, 1000);
}
)"));
  // The download comes from the engine, so the other server's request list cannot judge it; the
  // page still being at "/" afterwards does.
  engine_.AddPage("/file.bin", "binary", "application/octet-stream");
  Start(R"(
window.open(')" + other + R"(/popup.html');
var blank = document.createElement('a');
blank.href = ')" + other + R"(/blank.html';
blank.target = '_blank';
document.body.appendChild(blank);
blank.click();
var download = document.createElement('a');
download.href = '/file.bin';
download.download = 'file.bin';
document.body.appendChild(download);
download.click();
setTimeout(function () {
  report('after-popups', location.pathname);
  follow('/linked');
}, 500);
)");
  EXPECT_EQ(Report("after-popups"), "/");
  EXPECT_EQ(Report("after-back"), "/last");
  // The exact list also rules out a second "/linked" or "/last", which a successful step back
  // would add.
  EXPECT_THAT(engine_.WaitForReports("shown", 3), testing::ElementsAre("/", "/linked", "/last"));
  EXPECT_THAT(other_.Requests(), IsEmpty());
}

}  // namespace
}  // namespace e2e
