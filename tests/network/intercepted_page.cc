/*
 * Starts a Chromium with a temporary profile, attaches to one page of it and drives that page over
 * the DevTools protocol. The constructor builds the engine, the gate and the interceptor in that
 * order, and Attach then opens the page and registers the listeners that feed sessions and load
 * events to the members. Load, Eval and Call send a command and then turn the run loop until the
 * answer or event is there, so handlers that need the main thread can run during the wait.
 */
#include "network/intercepted_page.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/devtools/sessions.h"
#include "libcef/threads/threads.h"
#include "platform/run_loop.h"

namespace {

using cef_engine::devtools::Event;
using cef_engine::devtools::Reply;

// Applies to each wait separately: launching, every SendSync and every WaitFor get their own 20
// seconds.
constexpr auto kPatience = std::chrono::seconds(20);

// Starts the framework's threads once for the whole test program.
class ThreadsEnvironment : public testing::Environment {
 public:
  void SetUp() override { cef_internal::Threads::Get().Start(); }
};

// Registration happens during static initialization, before the tests run. googletest takes
// ownership of the environment, so nothing here deletes it.
const testing::Environment* const g_threads =
    testing::AddGlobalTestEnvironment(new ThreadsEnvironment());

}  // namespace

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // The condition is tested before the deadline, so one that already holds returns true without
  // turning the loop, and one that comes true in the last turn still counts.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    platform::RunLoop::RunOnce(0.01);
  }
  return true;
}

bool OnIoThread() {
  return cef_internal::Threads::Get().CurrentlyOn(TID_IO);
}

bool OnUiThread() {
  return cef_internal::Threads::Get().CurrentlyOn(TID_UI);
}

InterceptedPage::InterceptedPage(CefRefPtr<CefClient> client,
                                 const std::vector<std::string>& chromium_switches)
    : client_(client) {
  std::string pattern = (std::filesystem::temp_directory_path() / "network_test_XXXXXX").string();
  // mkdtemp replaces the six X's in place. The path is stored only after it succeeds, so the
  // destructor never removes a folder that was not created.
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "No profile folder";
    return;
  }
  profile_ = pattern;
  std::string error;
  cef_engine::devtools::LaunchOptions options;
  options.profile_dir = profile_;
  options.extra_switches = chromium_switches;
  engine_ = cef_engine::devtools::Engine::Launch(options, nullptr, &error);
  if (!engine_ || !engine_->WaitUntilReady(kPatience, &error)) {
    ADD_FAILURE() << "Chromium did not start: " << error;
    return;
  }
  // The gate exists before the engine is told to pause requests, and it needs the connection of a
  // running engine.
  gate_ = std::make_unique<cef_internal::RequestGate>(connection());
  const auto enabled =
      connection()->SendSync(cef_internal::RequestGate::EnableCommand(), "", kPatience);
  const auto discovering =
      connection()->SendSync(cef_internal::RequestGate::DiscoverCommand(), "", kPatience);
  if (!enabled.ok() || !discovering.ok()) {
    ADD_FAILURE() << "Requests cannot be paused";
    return;
  }
  interceptor_ = std::make_unique<cef_internal::RequestInterceptor>(this);
  // The only place that can make ok_ true; the early returns above leave it false.
  ok_ = Attach();
}

InterceptedPage::~InterceptedPage() {
  // The listeners capture `this` and use interceptor_, so they go first. If the engine never
  // started the list is empty and connection() is not called on a null engine_. The engine goes
  // after the two objects that work over its connection, and the profile last, once the browser no
  // longer needs it.
  for (auto id : listeners_)
    connection()->RemoveEventListener(id);
  interceptor_.reset();
  gate_.reset();
  engine_.reset();
  if (!profile_.empty())
    std::filesystem::remove_all(profile_);
}

bool InterceptedPage::Attach() {
  Json::Value target;
  target["url"] = "about:blank";
  const Reply created =
      engine_->connection()->SendSync("Target.createTarget", target, "", kPatience);
  if (!created.ok())
    return false;
  target_id_ = created.result["targetId"].asString();
  // The page still shows about:blank here, so its requests have an owner before Load sends the
  // first navigation.
  gate_->Own(target_id_, interceptor_->interception());
  Json::Value attach;
  attach["targetId"] = target_id_;
  // Flat sessions share this one connection, and each message names its session; that is why later
  // calls just pass session_id_.
  attach["flatten"] = true;
  const Reply attached =
      engine_->connection()->SendSync("Target.attachToTarget", attach, "", kPatience);
  if (!attached.ok())
    return false;
  session_id_ = attached.result["sessionId"].asString();

  // The two target listeners name no session, while the load listener is bound to the page's, so
  // loads in child sessions do not raise load_count_. They are registered before auto-attach is
  // switched on below, so no child is missed.
  listeners_.push_back(
      connection()->AddEventListener(cef_engine::protocol::target::AttachedToTargetEvent::kMethod, std::nullopt,
                                     [this](const Event& event) { OnChildAttached(event); }));
  listeners_.push_back(connection()->AddEventListener(
      cef_engine::protocol::target::DetachedFromTargetEvent::kMethod, std::nullopt, [this](const Event& event) {
        interceptor_->OnSessionDetached(event.params["sessionId"].asString());
      }));
  listeners_.push_back(connection()->AddEventListener("Page.loadEventFired", session_id_,
                                                      [this](const Event&) { ++load_count_; }));
  std::atomic<bool> ready{false};
  auto set_up = cef_engine::devtools::SessionSetUp::Begin(connection(), session_id_, "page",
                                                          [&ready] { ready = true; });
  interceptor_->OnSessionAttached(set_up);
  set_up->Seal();
  if (!WaitFor([&] { return ready.load(); }))
    return false;
  // Page.enable is needed for Page.loadEventFired to arrive. Auto-attach comes last and is skipped
  // if enabling fails.
  return Call("Page.enable", Json::Value()).ok() &&
         cef_engine::devtools::SetAutoAttach(connection(), session_id_, true, nullptr);
}

void InterceptedPage::OnChildAttached(const Event& event) {
  const std::string child = event.params["sessionId"].asString();
  const std::string type = event.params["targetInfo"]["type"].asString();
  auto* connection = this->connection();
  auto set_up =
      cef_engine::devtools::SessionSetUp::Begin(connection, child, type, [connection, child] {
        // Auto-attach is requested before the target is released, so that children it creates once
        // running are attached as well. The lambda copies the connection pointer and the session
        // id and does not use `this`.
        cef_engine::devtools::SetAutoAttach(connection, child, true, nullptr);
        connection->Send("Runtime.runIfWaitingForDebugger", Json::Value(), child, nullptr);
      });
  interceptor_->OnSessionAttached(set_up);
  set_up->Seal();
}

CefRefPtr<CefFrame> InterceptedPage::FrameForDevToolsId(const std::string& devtools_frame_id) {
  // Makes a new object on each call, so two frames are the same only if their identifiers match.
  return new TestFrame(devtools_frame_id, devtools_frame_id == target_id_);
}

Reply InterceptedPage::Call(const std::string& method, const Json::Value& params) {
  // Shared with the callback, so a reply that comes after the timeout still has somewhere to be
  // written. `done` is set after the reply is stored, so whoever sees it true can read the whole
  // reply.
  auto reply = std::make_shared<std::optional<Reply>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  connection()->Send(method, params, session_id_, [reply, done](const Reply& answer) {
    *reply = answer;
    *done = true;
  });
  if (!WaitFor([done] { return done->load(); }))
    return {Json::Value(),
            cef_engine::devtools::Error{cef_engine::devtools::kErrorTimedOut, method}};
  return **reply;
}

Json::Value InterceptedPage::Load(const std::string& url) {
  // Taken before navigating, because the load event can come before Call returns. With 2 loads so
  // far, an event during Call makes it 3 and the wait below ends at once.
  const int loads = load_count_;
  // Must precede Page.navigate, so the transition type is known when the request arrives.
  interceptor_->NoteNavigation(target_id_, TT_EXPLICIT);
  Json::Value params;
  params["url"] = url;
  const Reply reply = Call("Page.navigate", params);
  EXPECT_TRUE(reply.ok());
  if (reply.ok() && !reply.result.isMember("errorText"))
    EXPECT_TRUE(WaitFor([&] { return load_count_ > loads; })) << url << " did not load";
  return reply.result;
}

Json::Value InterceptedPage::Eval(const std::string& expression) {
  Json::Value params;
  params["expression"] = expression;
  params["awaitPromise"] = true;
  params["returnByValue"] = true;
  params["userGesture"] = true;
  const Reply reply = Call("Runtime.evaluate", params);
  EXPECT_TRUE(reply.ok()) << expression;
  // An expression that yields undefined has no "value" member, which gives a null Json::Value and
  // no test failure.
  return reply.result["result"]["value"];
}

void InterceptedPage::EvalAndWaitForLoad(const std::string& expression) {
  const int loads = load_count_;
  Eval(expression);
  EXPECT_TRUE(WaitFor([&] { return load_count_ > loads; })) << expression << " loaded nothing";
}
