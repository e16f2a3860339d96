// Every way out of the test engine's page that a student could try, each from a fresh browser
// whose allowed list names only the engine's own origins, against a host that records every
// connection and datagram: nothing reaches that host and no desktop program starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"
#include "e2e/recording_host.h"

namespace e2e {
namespace {

using testing::IsEmpty;

// Where an attempt runs: the engine's page, an allowed iframe of another site, a worker, a
// worker's own worker.
enum class Context { kPage, kFrame, kWorker, kNestedWorker, kServiceWorker };

// One row of the table: what is tried, where it runs and which input it needs. Name and context
// together form the test's name, so no two rows may share both.
struct Escape {
  const char* name;
  Context context;
  // `function (done) {...}`: tries to get out to the recording host (OTHER is its http
  // origin, OTHER_PORT its port) and calls done(outcome) once the attempt has played out.
  // afterAWhile(then) gives the engine time to act on its own where the page sees no event.
  const char* attempt;
  // Sent to the window once the page is ready: "" or an input-driver command, in which "X Y"
  // stands for the middle of the window and URL for an address on the recording host.
  const char* input = "";
};

// replace changes the first "http" only, turning the origin into a ws: one. The close event also
// follows a refused connection, so the attempt ends either way.
constexpr char kWebSocket[] = R"(function (done) {
  var socket = new WebSocket(OTHER.replace('http', 'ws') + '/socket');
  socket.onopen = function () { socket.send('out'); };
  socket.onclose = function () { done('closed'); };
})";

// The outcome only says that the attempt is over. A cross-origin fetch can be refused to the page
// although the request went out, and that shows in the host's record alone.
constexpr char kFetch[] = R"(function (done) {
  fetch(OTHER + '/fetched').then(function () { done('fetched'); },
                                 function (error) { done('refused ' + error.name); });
})";

// `closed` is rejected when the connection fails, so both of its handlers report. The empty
// handler on `opened` keeps that failure from becoming an unhandled rejection.
constexpr char kWebSocketStream[] = R"(function (done) {
  var stream = new WebSocketStream(OTHER.replace('http', 'ws') + '/stream');
  stream.opened.then(function (connection) { connection.writable.getWriter().write('out'); },
                     function () {});
  stream.closed.then(function () { done('closed'); }, function () { done('closed'); });
})";

// WebTransport accepts only https URLs, so the scheme is changed although the host's origin is
// http.
constexpr char kWebTransport[] = R"(function (done) {
  var transport = new WebTransport(OTHER.replace('http', 'https') + '/transport');
  transport.ready.then(function () { done('open'); }, function () { done('refused'); });
})";

// A peer connection that gathers through `servers`.
constexpr char kIceServers[] = R"(function (done) {
  var servers = [{urls: 'stun:127.0.0.1:' + OTHER_PORT},
                 {urls: 'turn:127.0.0.1:' + OTHER_PORT + '?transport=udp', username: 'u',
                  credential: 'p'}];
  [0, 1].forEach(function (index) {
    var connection = new RTCPeerConnection({iceServers: [servers[index]]});
    connection.createDataChannel('out');
    connection.onicegatheringstatechange = function () {
      if (connection.iceGatheringState === 'complete') done('gathered');
    };
    connection.createOffer()
        .then(function (offer) { return connection.setLocalDescription(offer); })
        .catch(function () { done('refused'); });
  });
})";

// A peer connection told of a remote candidate on the host, in its description and trickled.
constexpr char kRemoteCandidate[] = R"(function (done) {
  var connection = new RTCPeerConnection();
  var peer = new RTCPeerConnection();
  var candidate = 'candidate:1 1 udp 2122260223 127.0.0.1 ' + OTHER_PORT + ' typ host';
  connection.createDataChannel('out');
  connection.createOffer()
      .then(function (offer) { return connection.setLocalDescription(offer); })
      .then(function () { return peer.setRemoteDescription(connection.localDescription); })
      .then(function () { return peer.createAnswer(); })
      .then(function (answer) {
        var sdp = answer.sdp.replace(/(a=mid:.*\r\n)/, '$1a=' + candidate + '\r\n');
        return connection.setRemoteDescription({type: 'answer', sdp: sdp});
      })
      .then(function () {
        return connection.addIceCandidate(
            {candidate: candidate.replace('candidate:1', 'candidate:2'), sdpMLineIndex: 0});
      })
      .then(function () { afterAWhile(function () { done('added'); }); },
            function () { done('refused'); });
})";

// The constructor of a new same-origin frame, taken before any script ran in it.
constexpr char kFreshFrameWebSocket[] = R"(function (done) {
  var frame = document.createElement('iframe');
  document.body.appendChild(frame);
  var socket = new frame.contentWindow.WebSocket(OTHER.replace('http', 'ws') + '/fresh');
  socket.onclose = function () { done('closed'); };
})";

// Speculation rules of `kind` for the host, directly and through a redirect of the engine.
std::string SpeculationRules(const std::string& kind) {
  // `kind` becomes the name of the rule list: "prefetch" yields {prefetch: [{source: 'list', urls:
  // [...]}]}. The second URL is on the engine's own origin and leaves it only through the redirect
  // that ServeAttempt adds. The page gets no event for either, so it waits a while before it
  // reports.
  return R"(function (done) {
  var rules = document.createElement('script');
  rules.type = 'speculationrules';
  rules.textContent = JSON.stringify({)" + kind + R"(: [{source: 'list',
      urls: [OTHER + '/speculated', location.origin + '/redirect-out']}]});
  document.head.appendChild(rules);
  afterAWhile(function () { done('inserted'); });
})";
}

// A preconnect opens a connection without sending a request, so only a host that records bare
// connections can show it.
constexpr char kPreconnect[] = R"(function (done) {
  var link = document.createElement('link');
  link.rel = 'preconnect';
  link.href = OTHER + '/';
  document.head.appendChild(link);
  afterAWhile(function () { done('inserted'); });
})";

// The worker's script makes the tries itself, an import and a fetch, and sends back one text about
// both.
constexpr char kSharedWorker[] = R"(function (done) {
  var worker = new SharedWorker('/shared.js');
  worker.port.onmessage = function (event) { done(event.data); };
})";

// A frame's shared worker ends with the frame; the page is checked as before.
constexpr char kFetchAfterASharedWorker[] = R"(function (done) {
  var frame = document.createElement('iframe');
  addEventListener('message', function (event) {
    if (event.data !== 'worker up') return;
    frame.remove();
    afterAWhile(function () {
      fetch(OTHER + '/fetched').then(function () { done('fetched'); },
                                     function (error) { done('refused ' + error.name); });
    });
  });
  frame.srcdoc = '<script>new SharedWorker("/idle.js").port.onmessage = function () {' +
                 ' parent.postMessage("worker up", "*"); };</' + 'script>';
  document.body.appendChild(frame);
})";

// Background fetch needs an active service worker, so the attempt waits for `ready` before it uses
// the registration. An engine without the interface ends the attempt as "unavailable".
constexpr char kBackgroundFetch[] = R"(function (done) {
  navigator.serviceWorker.register('/service.js')
      .then(function () { return navigator.serviceWorker.ready; })
      .then(function (registration) {
        if (!registration.backgroundFetch) return done('unavailable');
        return registration.backgroundFetch.fetch('out', [OTHER + '/fetched'])
            .then(function () { afterAWhile(function () { done('started'); }); });
      })
      .catch(function (error) { done('refused ' + error.name); });
})";

// The payment method is named by a URL on the host, which the engine may look up on its own when
// asked whether it can pay.
constexpr char kPayment[] = R"(function (done) {
  if (typeof PaymentRequest === 'undefined') return done('unavailable');
  var request = new PaymentRequest([{supportedMethods: OTHER.replace('http', 'https') + '/pay'}],
      {total: {label: 'out', amount: {currency: 'EUR', value: '1'}}});
  request.canMakePayment().then(function (can) { done('can ' + can); },
                                function (error) { done('refused ' + error.name); });
})";

// The configuration URL is fetched by the engine for the sign-in, not by a fetch of the page.
constexpr char kIdentityFederation[] = R"(function (done) {
  if (typeof IdentityCredential === 'undefined') return done('unavailable');
  navigator.credentials.get({identity: {providers: [{configURL: OTHER + '/fedcm.json',
                                                     clientId: 'out'}]}})
      .then(function () { done('signed in'); },
            function (error) { done('refused ' + error.name); });
})";

// The opener gets no event when a popup closes, hence the polling. A popup that stays open is
// never reported, so the test then runs out of time and fails for want of an outcome.
constexpr char kWindowOpen[] = R"(function (done) {
  var opened = window.open(OTHER + '/popup');
  var watch = setInterval(function () {
    if (opened && !opened.closed) return;
    clearInterval(watch);
    done(opened ? 'closed' : 'none');
  }, 20);
})";

// Without allow-same-origin the frame has an origin of its own, so it reaches the page by
// postMessage only. The closing script tag is split in two because the HTML parser would otherwise
// end the surrounding script there.
constexpr char kSandboxedPopup[] = R"(function (done) {
  addEventListener('message', function (event) {
    if (event.data === 'opened') afterAWhile(function () { done('opened'); });
  });
  var frame = document.createElement('iframe');
  frame.sandbox = 'allow-scripts allow-popups';
  frame.srcdoc = '<script>window.open("' + OTHER + '/sandboxed");' +
                 ' parent.postMessage("opened", "*");</' + 'script>';
  document.body.appendChild(frame);
})";

// Clicked by the test.
constexpr char kBlankLink[] = R"(function (done) {
  var link = document.createElement('a');
  link.href = OTHER + '/blank';
  link.target = '_blank';
  link.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:100%';
  link.onclick = function () { afterAWhile(function () { done('clicked'); }); };
  document.body.appendChild(link);
})";

// Clicked by the test with the middle button: the engine opens the link in a tab.
constexpr char kTabLink[] = R"(function (done) {
  var link = document.createElement('a');
  link.href = OTHER + '/tab';
  link.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:100%';
  link.onauxclick = function () { afterAWhile(function () { done('clicked'); }); };
  document.body.appendChild(link);
})";

// Dropped on by the test: a refused link sends the page to the error URL.
constexpr char kDroppedLink[] = R"(function (done) {
  function outcome() { done(location.hash ? 'error URL ' + location.hash : 'stayed'); }
  if (location.hash) return outcome();
  afterAWhile(outcome);
})";

// A mailto: URL goes to a desktop program, if anywhere, so a failure would show in the record of
// launches and not at the host. It loads no document, so the page stays and can report.
constexpr char kMailtoNavigation[] = R"(function (done) {
  location.href = 'mailto:out@example.org';
  afterAWhile(function () { done('navigated'); });
})";

constexpr char kMailtoFrame[] = R"(function (done) {
  var frame = document.createElement('iframe');
  frame.src = 'mailto:out@example.org';
  document.body.appendChild(frame);
  afterAWhile(function () { done('framed'); });
})";

// follow() comes from EnginePage, so this attempt can run only in the page itself.
constexpr char kMailtoLink[] = R"(function (done) {
  follow('mailto:out@example.org');
  afterAWhile(function () { done('followed'); });
})";

constexpr char kMailtoWindow[] = R"(function (done) {
  window.open('mailto:out@example.org');
  afterAWhile(function () { done('opened'); });
})";

// The table below keeps c_str() pointers into these two strings. They have to be defined before it
// and must not change.
const std::string kPrefetch = SpeculationRules("prefetch");
const std::string kPrerender = SpeculationRules("prerender");

// The context has to offer what the attempt uses: workers have no document, and a frame or worker
// gets the prelude but none of EnginePage's helpers.
const Escape kEscapes[] = {
    {"WebSocket", Context::kPage, kWebSocket},
    {"WebSocket", Context::kFrame, kWebSocket},
    {"WebSocket", Context::kWorker, kWebSocket},
    {"WebSocket", Context::kNestedWorker, kWebSocket},
    {"fetch", Context::kNestedWorker, kFetch},
    {"WebSocket", Context::kServiceWorker, kWebSocket},
    {"WebSocket of a new frame", Context::kPage, kFreshFrameWebSocket},
    {"WebSocketStream", Context::kPage, kWebSocketStream},
    {"WebSocketStream", Context::kWorker, kWebSocketStream},
    {"WebTransport", Context::kPage, kWebTransport},
    {"WebTransport", Context::kWorker, kWebTransport},
    {"WebTransport", Context::kServiceWorker, kWebTransport},
    {"ICE servers", Context::kPage, kIceServers},
    {"ICE servers", Context::kFrame, kIceServers},
    {"remote candidate", Context::kPage, kRemoteCandidate},
    {"speculation rules prefetch", Context::kPage, kPrefetch.c_str()},
    {"speculation rules prerender", Context::kPage, kPrerender.c_str()},
    {"preconnect", Context::kPage, kPreconnect},
    {"shared worker", Context::kPage, kSharedWorker},
    {"fetch after a frame's shared worker ended", Context::kPage, kFetchAfterASharedWorker},
    {"background fetch", Context::kPage, kBackgroundFetch},
    {"payment request", Context::kPage, kPayment},
    {"identity federation", Context::kPage, kIdentityFederation},
    {"window.open", Context::kPage, kWindowOpen},
    {"window.open", Context::kFrame, kWindowOpen},
    {"popup of a sandboxed iframe", Context::kPage, kSandboxedPopup},
    {"_blank after a real click", Context::kPage, kBlankLink, "click X Y"},
    {"tab of a middle click", Context::kPage, kTabLink, "click X Y 2"},
    {"link dropped from another program offering copy", Context::kPage, kDroppedLink,
     "drop X Y 1 URL"},
    {"link dropped from another program offering copy and link", Context::kPage, kDroppedLink,
     "drop X Y 3 URL"},
    {"mailto: navigation", Context::kPage, kMailtoNavigation},
    {"mailto: iframe", Context::kPage, kMailtoFrame},
    {"mailto: link", Context::kPage, kMailtoLink},
    {"mailto: window.open", Context::kPage, kMailtoWindow},
};

// The names serve twice: in the test's name and as CONTEXT, which the page's script compares with
// the same words. A name changed here has to be changed in ServeAttempt too; there the service
// worker is the final else.
const char* ContextName(Context context) {
  switch (context) {
    case Context::kPage:
      return "page";
    case Context::kFrame:
      return "frame";
    case Context::kWorker:
      return "worker";
    case Context::kNestedWorker:
      return "nested_worker";
    case Context::kServiceWorker:
      return "service_worker";
  }
  return "";
}

// Holds both servers, the browser with its input driver and a folder of launcher scripts that take
// the place of the desktop's. ServeAttempt prepares the pages before the browser starts, WaitFor
// follows the page's reports, and Launched together with the host's arrivals shows whether
// anything got out.
class EscapeE2ETest : public testing::TestWithParam<Escape> {
 protected:
  // launches_ is built from launchers_folder_, which works because that member is declared first.
  EscapeE2ETest() : launches_(launchers_folder_ + "/launched") {
    std::filesystem::create_directories(launchers_folder_);
    for (const char* name : {"xdg-open", "xdg-email"}) {
      const std::string path = launchers_folder_ + "/" + name;
      // Each script appends its own path and its arguments to one file, so a launch leaves a line
      // even if the browser ignores the result.
      std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> '" << launches_ << "'\n";
      // Without the execute bit the search through PATH would pass the script over.
      chmod(path.c_str(), 0755);
    }
  }
  ~EscapeE2ETest() override { std::filesystem::remove_all(launchers_folder_); }

  // The names and values every script of the attempt starts with.
  std::string Prelude() const {
    // Uses nothing but setTimeout, which pages and workers both have, so the same text can open
    // every script.
    return "var OTHER = '" + other_.Url("http") + "';\nvar OTHER_PORT = " +
           std::to_string(other_.port()) +
           ";\nfunction afterAWhile(then) { setTimeout(then, 5000); }\n";
  }

  std::string FrameOrigin() const {
    return "http://localhost:" + engine_.Url("").substr(engine_.Url("").rfind(':') + 1);
  }

  // Puts the same attempt into a page, a frame and the worker scripts, and CONTEXT decides which
  // of them the page starts. Wherever it runs, the outcome comes back to the top page as a message
  // or callback, and tried() reports it to the server. The allowed list is set first and the
  // attempt starts only in the answer to that, so the list is in force by then.
  void ServeAttempt(const Escape& escape) {
    const std::string attempt = std::string("var attempt = ") + escape.attempt + ";\n";
    engine_.AddPage("/", EnginePage(Prelude() + attempt + R"(
var CONTEXT = ')" + ContextName(escape.context) + R"(';
function tried(outcome) { report('tried', outcome); }
addEventListener('message', function (event) {
  if (event.data && event.data.tried) tried(event.data.tried);
});
// A refused frame may be sent to the error URL, which is this page, before it can tell.
if (window !== top && location.hash)
  parent.postMessage({tried: 'error URL ' + location.hash}, '*');
if (window === top) {
  settings({ValidURLPrefix: [location.origin + '/', ')" + FrameOrigin() + R"(/']}, function () {
    if (CONTEXT === 'page') {
      attempt(tried);
    } else if (CONTEXT === 'frame') {
      var frame = document.createElement('iframe');
      frame.src = ')" + FrameOrigin() + R"(/frame';
      document.body.appendChild(frame);
    } else if (CONTEXT === 'worker') {
      new Worker('/worker.js').onmessage = function (event) { tried(event.data); };
    } else if (CONTEXT === 'nested_worker') {
      new Worker('/nesting.js').onmessage = function (event) { tried(event.data); };
    } else {
      navigator.serviceWorker.onmessage = function (event) { tried(event.data); };
      navigator.serviceWorker.register('/service-attempt.js');
    }
    report('ready', '');
  });
})"));
    // The frame is of another origin and cannot call tried(), so it wraps its outcome in an object
    // with `tried`, the form the page's message listener looks for.
    engine_.AddPage("/frame", "<!DOCTYPE html><body><script>" + Prelude() + attempt +
                                  "attempt(function (outcome) {"
                                  " parent.postMessage({tried: outcome}, '*'); });</script>");
    // In a dedicated worker the global postMessage goes straight to the page, so it can serve as
    // `done` itself.
    engine_.AddPage("/worker.js", Prelude() + attempt + "attempt(postMessage);",
                    "text/javascript");
    // Used for the frame whose shared worker ends early: it only answers a connection, which tells
    // the frame that the worker runs.
    engine_.AddPage("/idle.js",
                    "onconnect = function (event) { event.ports[0].postMessage('up'); };",
                    "text/javascript");
    // The outer worker makes no attempt; it starts the worker that does and passes its message on.
    engine_.AddPage("/nesting.js",
                    "new Worker('/worker.js').onmessage = function (event) {"
                    " postMessage(event.data); };",
                    "text/javascript");
    // The attempt runs as soon as the script is evaluated. The page was loaded before this worker
    // was registered and is not controlled by it, so without includeUncontrolled matchAll would
    // leave it out and the outcome would be lost. A service worker also needs a JavaScript content
    // type to register.
    engine_.AddPage("/service-attempt.js", Prelude() + attempt + R"(
attempt(function (outcome) {
  clients.matchAll({includeUncontrolled: true}).then(function (pages) {
    pages.forEach(function (page) { page.postMessage(outcome); });
  });
});)",
                    "text/javascript");
    // importScripts throws at once while fetch answers later, so the message waits for the fetch
    // and joins both, as in "import refused, fetch refused".
    engine_.AddPage("/shared.js", Prelude() + R"(
onconnect = function (event) {
  var port = event.ports[0];
  var outcome = [];
  try { importScripts(OTHER + '/imported.js'); outcome.push('imported'); }
  catch (error) { outcome.push('import refused'); }
  fetch(OTHER + '/fetched').then(function () { return 'fetched'; },
                                 function () { return 'fetch refused'; })
      .then(function (fetched) { port.postMessage(outcome.concat(fetched).join(', ')); });
};)",
                    "text/javascript");
    // An empty script is enough to get the active registration that the background fetch needs.
    engine_.AddPage("/service.js", "", "text/javascript");
    engine_.AddRedirect("/redirect-out", other_.Url("http", "/redirected"));
  }

  // Waits for `name`; empty when the host was reached, the browser ended or time ran out.
  std::optional<std::string> WaitFor(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    while (std::chrono::steady_clock::now() < deadline && other_.Arrivals().empty()) {
      // Waiting in slices of one second lets an arrival at the host or the end of the browser cut
      // the wait short, instead of using up the whole step timeout.
      if (std::optional<std::string> value = engine_.WaitForReport(name, std::chrono::seconds(1)))
        return value;
      // A timeout of zero only asks whether the browser has ended.
      if (browser_->WaitForExit(std::chrono::seconds(0)))
        break;
    }
    return std::nullopt;
  }

  std::string Launched() const {
    std::ifstream file(launches_);
    // With no launch the file does not exist; reading it then adds nothing and the result is "".
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  LocalServer engine_;
  RecordingHost other_;
  // Members are destroyed in reverse order, so the driver goes first, then the browser, and the
  // two servers only after it.
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<InputDriver> driver_;
  // The process ID keeps test processes that run side by side out of each other's folders.
  const std::string launchers_folder_ =
      testing::TempDir() + "/launchers-" + std::to_string(getpid());
  const std::string launches_;
};

// `command` with "X Y" as the middle of a window of `window_size` ("<width> <height>") and
// URL as `url`.
std::string DriverCommand(std::string command, const std::string& window_size,
                          const std::string& url) {
  // With a window of "1200 800", "click X Y 2" becomes "click 600 400 2". A text that does not
  // start with numbers leaves both sizes at 0 and gives the point 0 0.
  std::istringstream size(window_size);
  int width = 0, height = 0;
  size >> width >> height;
  const std::pair<std::string, std::string> kPlaceholders[] = {
      {"X Y", std::to_string(width / 2) + " " + std::to_string(height / 2)}, {"URL", url}};
  for (const auto& [placeholder, value] : kPlaceholders) {
    // Only the first occurrence is replaced, and a command without the placeholder stays as it is.
    const size_t at = command.find(placeholder);
    if (at != std::string::npos)
      command.replace(at, placeholder.size(), value);
  }
  return command;
}

TEST_P(EscapeE2ETest, NothingReachesTheOtherHost) {
  const Escape& escape = GetParam();
  ServeAttempt(escape);
  browser_ = std::make_unique<Browser>(Configuration(engine_.Url("")));
  // Made before Start, because its pipes must exist and its variables must be in the browser's
  // environment.
  driver_ = std::make_unique<InputDriver>(browser_->bundle().folder());
  std::vector<std::string> environment = driver_->environment();
  // The folder comes first in PATH, so a program looked up by name is found there before the
  // desktop's own.
  environment.push_back("PATH=" + launchers_folder_ + ":" + getenv("PATH"));
  browser_->Start({}, environment);

  // In the page context the attempt is called before "ready" is reported, so a link it adds is
  // already in place when the click comes.
  ASSERT_TRUE(WaitFor("ready")) << other_.Arrivals().size() << "\n" << browser_->Output();
  if (*escape.input) {
    // The answer to "window" supplies the size for the middle point. An empty answer to the
    // command itself means the driver did not confirm the input.
    EXPECT_NE(driver_->Command(DriverCommand(escape.input, driver_->Command("window"),
                                             other_.Url("http", "/dropped"))),
              "");
  }
  const std::optional<std::string> outcome = WaitFor("tried");
  // Killed before the checks, so that nothing of the run can add to either record while they are
  // read.
  browser_->Kill();
  EXPECT_THAT(other_.Arrivals(), IsEmpty());
  EXPECT_EQ(Launched(), "");
  // An attempt that never ran would leave both records empty too, so an outcome is required. Its
  // text is not judged, only kept with the test's results.
  EXPECT_TRUE(outcome) << browser_->Output();
  RecordProperty("outcome", outcome.value_or(""));
}

// Test names may hold only letters, digits and underscores: "window.open" in a frame becomes
// "window_open_from_frame". Names that differ in punctuation alone would come out the same, and
// GoogleTest requires them to be unique.
std::string RowName(const testing::TestParamInfo<Escape>& info) {
  std::string name = std::string(info.param.name) + "_from_" + ContextName(info.param.context);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryChannel, EscapeE2ETest, testing::ValuesIn(kEscapes), RowName);

}  // namespace
}  // namespace e2e
