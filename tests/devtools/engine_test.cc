/*
 * Runs a real Chromium through the engine class, with a small local web server supplying the
 * pages. Each test launches the browser on a fresh profile folder, opens page targets with a
 * session attached to each, and sends commands either blocking or with a callback. Callbacks store
 * what they get in recorders owned by the fixture, on which the test thread waits. The cases cover
 * separate sessions, a killed browser, a crashed renderer, normal shutdown and failed launches.
 * The last test only checks how the command line is built and starts nothing.
 */
#include "libcef/devtools/engine.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "devtools/recorder.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/sessions.h"
#include "support/server_loop.h"

namespace cef_engine::devtools {
namespace {

LaunchOptions Options(const std::string& executable, const std::string& profile_dir,
                      std::vector<std::string> extra_switches = {}) {
  LaunchOptions options;
  options.executable = executable;
  options.profile_dir = profile_dir;
  options.extra_switches = std::move(extra_switches);
  return options;
}

constexpr std::chrono::seconds kReplyTimeout(20);

// mkdtemp replaces the X characters in place, so the pattern holds the real name afterwards. On
// failure the result is empty, which SetUp checks.
std::string MakeProfileFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "devtools_test_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

Json::Value Params(std::initializer_list<std::pair<const char*, Json::Value>> members) {
  // Starts as an object so that an empty list still gives {} and not null.
  Json::Value params(Json::objectValue);
  for (const auto& [name, value] : members)
    params[name] = value;
  return params;
}

// A local web server with one page per title, and a Chromium to talk to.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // The last part of the path becomes the title, so /page/First is a page titled "First".
    server_.Get(R"(/page/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("<html><head><title>" + request.matches[1].str() +
                               "</title></head><body></body></html>",
                           "text/html");
    });
    // Binding comes before the thread starts, so the port is already known when a test builds its
    // addresses. A failed bind gives a port that is not above 0.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    server_thread_ = std::thread([this] { server_.listen_after_bind(); });
    profile_ = MakeProfileFolder();
    ASSERT_FALSE(profile_.empty());
  }
  void TearDown() override {
    // The engine goes first, since Chromium uses both the server and the profile folder that are
    // taken down next.
    engine_.reset();
    test_support::StopServerLoop(server_, server_thread_, port_);
    std::filesystem::remove_all(profile_);
  }

  void StartEngine() {
    std::string error;
    engine_ = Engine::Launch(Options("", profile_),
                             [this](const ExitStatus& status) { exits_.Add(status); }, &error);
    ASSERT_TRUE(engine_) << error;
    ASSERT_TRUE(engine_->WaitUntilReady(kReplyTimeout, &error)) << error;
  }
  Reply Call(const std::string& method, const Json::Value& params,
             const std::string& session_id = "") {
    return engine_->connection()->SendSync(method, params, session_id, kReplyTimeout);
  }
  // A new page target with a flatten session attached to it; returns the session id.
  std::string OpenPage() {
    const Reply created = Call("Target.createTarget", Params({{"url", "about:blank"}}));
    EXPECT_TRUE(created.ok());
    // Shared with the callback, which may still run after this method has given up waiting and
    // returned.
    auto attached = std::make_shared<Recorder<std::string>>();
    AttachToTarget(engine_->connection(), created.result["targetId"].asString(),
                   [attached](const std::string& session_id, const Reply& reply) {
                     attached->Add(session_id);
                   });
    EXPECT_TRUE(attached->WaitForCount(1));
    // Empty when no session came in time or the attach gave none. Callers check for that.
    return attached->Items().empty() ? "" : attached->Items()[0];
  }
  std::string PageUrl(const std::string& title) {
    return "http://127.0.0.1:" + std::to_string(port_) + "/page/" + title;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread server_thread_;
  std::string profile_;
  // What the engine's callbacks record outlives the engine.
  Recorder<ExitStatus> exits_;
  EventRecorder session_events_[2];
  EventRecorder attach_events_;
  ReplyRecorder replies_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(EngineTest, EachSessionNavigatesAndReadsItsOwnPage) {
  StartEngine();
  engine_->connection()->AddEventListener(protocol::target::AttachedToTargetEvent::kMethod, std::string(),
                                          [this](const Event& event) { attach_events_.Add(event); });
  const std::string titles[] = {"First", "Second"};
  std::string sessions[2];
  EventRecorder* events = session_events_;
  for (int i = 0; i < 2; ++i) {
    sessions[i] = OpenPage();
    ASSERT_FALSE(sessions[i].empty());
    // The empty method name takes every event of the session. The listener is added before
    // Page.enable, so the first page events are not missed.
    engine_->connection()->AddEventListener("", sessions[i], [events, i](const Event& event) {
      events[i].Add(event);
    });
    ASSERT_TRUE(Call("Page.enable", Json::Value(), sessions[i]).ok());
  }
  // Both navigations are started before either is waited for, so events of the two pages can
  // arrive mixed.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(Call("Page.navigate", Params({{"url", PageUrl(titles[i])}}), sessions[i]).ok());

  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(events[i].WaitFor([&](const Event& event) {
      return event.method == "Page.frameNavigated" &&
             event.params["frame"]["url"] == PageUrl(titles[i]);
    }));
    ASSERT_TRUE(events[i].WaitFor(
        [&](const Event& event) { return event.method == "Page.loadEventFired"; }));
    for (const Event& event : events[i].Items()) {
      EXPECT_EQ(event.session_id, sessions[i]);
      // For session 0 this is the address of "Second", and for session 1 that of "First". An event
      // without a frame gives null here, which equals neither.
      EXPECT_NE(event.params["frame"]["url"], PageUrl(titles[1 - i]));
    }
    const Reply title = Call("Runtime.evaluate", Params({{"expression", "document.title"}}),
                             sessions[i]);
    ASSERT_TRUE(title.ok());
    EXPECT_EQ(title.result["result"]["value"], titles[i]);
    ASSERT_TRUE(attach_events_.WaitFor([&](const Event& event) {
      const std::optional<AttachedTarget> target = ParseAttachedToTarget(event);
      return target && target->session_id == sessions[i] && target->type == "page";
    }));
  }
}

TEST_F(EngineTest, KillingChromiumFailsPendingCallsAndReportsTheExit) {
  StartEngine();
  const std::string session = OpenPage();
  ReplyRecorder& pending = replies_;
  // The promise never settles and awaitPromise holds the reply back until it does, so the call is
  // still pending when Chromium is killed.
  engine_->connection()->Send(
      "Runtime.evaluate",
      Params({{"expression", "new Promise(() => {})"}, {"awaitPromise", true}}), session,
      [&](const Reply& reply) { pending.Add(reply); });

  ASSERT_EQ(kill(engine_->pid(), SIGKILL), 0);

  ASSERT_TRUE(pending.WaitForCount(1));
  EXPECT_EQ(pending.Items()[0].error->code, kErrorEngineGone);
  ASSERT_TRUE(exits_.WaitForCount(1));
  // The exit must be reported as death by this signal, not as an exit status.
  EXPECT_EQ(exits_.Items()[0].signal_number(), SIGKILL);
  bool answered_at_once = false;
  // On a closed connection Send returns false and also runs the callback before it returns, which
  // is why a plain local flag is enough here.
  EXPECT_FALSE(engine_->connection()->Send("Browser.getVersion", Json::Value(), "",
                                           [&](const Reply& reply) {
                                             answered_at_once = reply.error->code == kErrorEngineGone;
                                           }));
  EXPECT_TRUE(answered_at_once);
}

TEST_F(EngineTest, RendererCrashFailsTheSessionsPendingCallsAndTheSessionLivesOn) {
  StartEngine();
  const std::string session = OpenPage();
  // The evaluation goes first so that it is pending when the second command crashes the renderer.
  // Both calls must then end with the crash error, Page.crash included.
  for (const char* method : {"Runtime.evaluate", "Page.crash"}) {
    engine_->connection()->Send(
        method, Params({{"expression", "new Promise(() => {})"}, {"awaitPromise", true}}),
        session, [this](const Reply& reply) { replies_.Add(reply); });
  }

  ASSERT_TRUE(replies_.WaitForCount(2));
  for (const Reply& reply : replies_.Items())
    EXPECT_EQ(reply.error->code, kErrorTargetCrashed);
  // The same session id is used again: the crash ends the pending calls, not the session.
  EXPECT_TRUE(Call("Page.navigate", Params({{"url", PageUrl("Again")}}), session).ok());
}

TEST_F(EngineTest, ShutdownClosesChromiumNormallyAndLeavesItsLog) {
  StartEngine();
  engine_->Shutdown();

  // Read without waiting, as the exit must have been reported, once, by the time Shutdown returns.
  ASSERT_EQ(exits_.Items().size(), 1u);
  EXPECT_TRUE(exits_.Items()[0].success()) << exits_.Items()[0].ToString();
  EXPECT_TRUE(engine_->connection()->IsClosed());
  EXPECT_GT(std::filesystem::file_size(profile_ + "/" + kChromiumLogFileName), 0u);
}

TEST_F(EngineTest, ChromiumThatCannotStartIsReportedWithItsCause) {
  struct Case {
    const char* executable;
    const char* reason;
  };
  const Case cases[] = {
      {"/nonexistent/chromium", "cannot be run"},
      {"vek-no-such-chromium", "was not found on PATH"},
      {"/bin/false", "exited during start-up (exit status 1)"},
      {"chromium", "another Chromium uses the profile folder"},
  };
  // The last case needs this running Chromium, which holds the profile folder that the second one
  // is pointed at.
  StartEngine();
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.executable);
    std::string error;
    std::unique_ptr<Engine> engine =
        Engine::Launch(Options(test_case.executable, profile_), nullptr, &error);
    // A failure can show at two points. A program that cannot be found or run may be refused by
    // Launch, while /bin/false does start and is noticed only by its exit. Either way the reason
    // ends up in the same string.
    if (engine) {
      EXPECT_FALSE(engine->WaitUntilReady(kReplyTimeout, &error));
    }
    EXPECT_NE(error.find(test_case.reason), std::string::npos) << error;
  }
}

TEST(ChromiumArgumentsTest, ExtraSwitchesComeFirstSoTheFixedOnesWin) {
  const std::vector<std::string> arguments = BuildChromiumArguments(
      Options("", "/profile", {"--lang=de", "--user-data-dir=/elsewhere", "http://x/"}));

  EXPECT_EQ(arguments[0], "--lang=de");
  EXPECT_EQ(arguments[1], "--user-data-dir=/elsewhere");
  // An extra argument that is not a switch is dropped, since Chromium would open it as a page.
  EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "http://x/"), arguments.end());
  // The search starts after the two extra switches. Chromium uses the last value of a repeated
  // switch, so /profile wins over /elsewhere.
  EXPECT_NE(std::find(arguments.begin() + 2, arguments.end(), "--user-data-dir=/profile"),
            arguments.end());
  // Chromium refuses to run as root with its sandbox on, so the switch must be there for root and
  // for no other user.
  EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "--no-sandbox") != arguments.end(),
            geteuid() == 0);
}

}  // namespace
}  // namespace cef_engine::devtools
