/*
 * Exercises starting, pumping and stopping CEF: the callbacks CefInitialize makes into the
 * application, the exit code after a refused start, and the external message pump. Two application
 * classes record their callbacks in their own fields, and the tests read these afterwards through
 * a reference they keep. CEF must be down again when a test ends, through CefShutdown or a
 * ScopedCefRuntime leaving scope, because a CefInitialize while CEF runs is refused.
 */
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cef/test_message_loop.h"
#include "include/cef_app.h"
#include "include/cef_parser.h"
#include "include/wrapper/cef_closure_task.h"

namespace {

// Records what CefInitialize asks of the application, in order.
class RecordingApp : public CefApp, public CefBrowserProcessHandler {
 public:
  std::vector<std::string> calls;
  bool second_registration_refused = false;
  bool context_initialized_on_ui = false;

  // CefApp methods:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override {
    // The process type is empty for the browser process, so the entry becomes
    // "OnBeforeCommandLineProcessing()", which the test compares literally.
    calls.push_back("OnBeforeCommandLineProcessing(" + process_type.ToString() + ")");
    // The test looks this switch up in the global command line, so the change made here has to
    // reach the object that CEF goes on using.
    command_line->AppendSwitchWithValue("added-by-app", "yes");
  }
  void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) override {
    calls.push_back("OnRegisterCustomSchemes");
    registrar->AddCustomScheme("client",
                               CEF_SCHEME_OPTION_STANDARD | CEF_SCHEME_OPTION_CORS_ENABLED);
    // The name was taken by the call above, so this one must return false; the negation stores
    // that refusal as true.
    second_registration_refused = !registrar->AddCustomScheme("client", 0);
  }
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  // CefBrowserProcessHandler methods:
  void OnContextInitialized() override {
    calls.push_back("OnContextInitialized");
    context_initialized_on_ui = CefCurrentlyOn(TID_UI);
    // Lets RunMessageLoop in the test return, as nothing else there asks the loop to quit.
    CefQuitMessageLoop();
  }

 private:
  IMPLEMENT_REFCOUNTING(RecordingApp);
};

TEST(AppTest, InitializeAsksTheApplicationThenReportsTheContextOnTheUiThread) {
  char program[] = "browser";
  char url_switch[] = "--url=http://example.com/";
  char argument[] = "file.txt";
  // Shaped like the array main receives: three entries and a closing null that the count of 3
  // leaves out.
  char* argv[] = {program, url_switch, argument, nullptr};
  CefRefPtr<RecordingApp> app = new RecordingApp();

  ASSERT_TRUE(CefInitialize(CefMainArgs(3, argv), CefSettings(), app, nullptr));
  EXPECT_EQ(CefGetExitCode(), 0);
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  EXPECT_EQ(command_line->GetProgram(), "browser");
  EXPECT_EQ(command_line->GetSwitchValue("url"), "http://example.com/");
  EXPECT_EQ(command_line->GetSwitchValue("added-by-app"), "yes");
  CefURLParts parts;
  // The application registered "client" as a standard scheme, so the text after the two slashes is
  // split into a host, "tests", and a path.
  ASSERT_TRUE(CefParseURL("client://tests/page.html", parts));
  EXPECT_EQ(parts.host, "tests");
  EXPECT_TRUE(app->second_registration_refused);
  // Accepted before the message loop runs; the same call after CefShutdown at the end of the test
  // must return false.
  EXPECT_TRUE(CefPostTask(TID_IO, base::BindOnce([] {})));

  RunMessageLoop();
  CefShutdown();

  // Compares the whole list, so a missing, repeated or reordered callback fails. Schemes are
  // registered before the command line is processed, and the context is reported last.
  EXPECT_EQ(app->calls, (std::vector<std::string>{"OnRegisterCustomSchemes",
                                                  "OnBeforeCommandLineProcessing()",
                                                  "OnContextInitialized"}));
  EXPECT_TRUE(app->context_initialized_on_ui);
  EXPECT_FALSE(CefPostTask(TID_IO, base::BindOnce([] {})));
}

TEST(AppTest, InitializeFailsWhileCefRunsAndOffTheMainThread) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  EXPECT_FALSE(CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr));
  // The refused start sets a nonzero exit code although the first start is still in force and
  // needs its CefShutdown.
  EXPECT_NE(CefGetExitCode(), 0);
  CefShutdown();

  // Starts as true so that only a refusal on the other thread can make the check below pass. The
  // join comes before the read, so no lock is needed.
  bool initialized_elsewhere = true;
  // CEF has already been shut down here, so this refusal is about the calling thread and not about
  // a running instance.
  std::thread([&] {
    initialized_elsewhere = CefInitialize(CefMainArgs(), CefSettings(), nullptr, nullptr);
  }).join();
  EXPECT_FALSE(initialized_elsewhere);
  EXPECT_NE(CefGetExitCode(), 0);

  // Starts again after both refusals.
  ScopedCefRuntime again;
  EXPECT_TRUE(again.initialized());
  // A successful start sets the exit code back to 0 after the earlier failures.
  EXPECT_EQ(CefGetExitCode(), 0);
}

// Counts the pump requests of the external message pump, with the thread each came from.
class PumpApp : public CefApp, public CefBrowserProcessHandler {
 public:
  struct Request {
    int64_t delay_ms;
    bool on_io;
  };

  // Swaps the list for an empty one under the lock, so each call returns just the requests made
  // since the previous call.
  std::vector<Request> TakeRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(requests_, {});
  }

  // CefApp methods:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  // CefBrowserProcessHandler methods:
  void OnScheduleMessagePumpWork(int64_t delay_ms) override {
    // Requests come in on the thread that posts, here the IO thread, while the test empties the
    // list on its own thread. Both sides therefore take the mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({delay_ms, CefCurrentlyOn(TID_IO)});
  }

 private:
  std::mutex mutex_;
  std::vector<Request> requests_;

  IMPLEMENT_REFCOUNTING(PumpApp);
};

TEST(AppTest, ExternalPumpRunsUiTasksOnlyInDoMessageLoopWork) {
  CefRefPtr<PumpApp> app = new PumpApp();
  CefSettings settings;
  settings.external_message_pump = true;
  ScopedCefRuntime runtime(settings, app);
  ASSERT_TRUE(runtime.initialized());
  CefDoMessageLoopWork();  // OnContextInitialized.
  // Drops the requests made during startup, so the counts below cover only the tasks this test
  // posts.
  app->TakeRequests();

  std::vector<int> ran;
  std::promise<void> posted;
  // Posts to the UI thread from the IO thread, so that the pump is asked for work from outside the
  // UI thread. Both requests have to be recorded before set_value, since the test counts them as
  // soon as the wait ends.
  CefPostTask(TID_IO, base::BindOnce(
                          [](std::vector<int>* ran, std::promise<void>* posted) {
                            CefPostTask(TID_UI, base::BindOnce([](std::vector<int>* ran) {
                                          ran->push_back(1);
                                        }, ran));
                            CefPostDelayedTask(TID_UI, base::BindOnce([](std::vector<int>* ran) {
                                                 ran->push_back(2);
                                               }, ran),
                                               50);
                            posted->set_value();
                          },
                          &ran, &posted));
  // Blocks without pumping, so no UI task can run meanwhile. It also keeps the locals `ran` and
  // `posted` alive while the IO task uses their addresses.
  posted.get_future().wait();

  const std::vector<PumpApp::Request> requests = app->TakeRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].delay_ms, 0);
  EXPECT_EQ(requests[1].delay_ms, 50);
  EXPECT_TRUE(requests[0].on_io && requests[1].on_io);
  // The UI tasks run inside CefDoMessageLoopWork on this thread, so `ran` can be read here without
  // a lock.
  EXPECT_TRUE(ran.empty());

  CefDoMessageLoopWork();
  EXPECT_EQ(ran, std::vector<int>{1});
  // The delayed task is still pending, so the pump is asked again for when it is due.
  const std::vector<PumpApp::Request> again = app->TakeRequests();
  ASSERT_EQ(again.size(), 1u);
  // The new request carries the time left, not the original delay: if 10 ms of the 50 have passed,
  // about 40 is asked for.
  EXPECT_GT(again[0].delay_ms, 0);
  EXPECT_LE(again[0].delay_ms, 50);

  // Sleeping 60 ms passes the 50 ms delay, so the next call finds the second task due.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  CefDoMessageLoopWork();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
