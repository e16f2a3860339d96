/*
 * Tests how the engine starts, survives the loss of its processes and shuts down. Most tests start
 * a ScopedEngine in the test body rather than in the fixture, so that each can choose its settings
 * and the moment of shutdown. They drive a browser against the local server and judge the outcome
 * by the lines the client recorded, by whether the browser is still valid and by the Chromium
 * processes found in /proc.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_test_util.h"
#include "include/cef_values.h"

namespace engine_test {
namespace {

// The processes this process started whose program is Chromium.
std::vector<pid_t> ChromiumChildren() {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    // Entries that are not processes, such as "self", give 0 and are skipped below.
    const pid_t pid = atoi(entry->d_name);
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are read from after the last one.
    const size_t end = text.rfind(')');
    if (pid <= 0 || end == std::string::npos)
      continue;
    char state = 0;
    pid_t parent = 0;
    // The state is read only to reach the parent's id, so a child that has exited but was not yet
    // reaped still counts. Processes started by Chromium itself have another parent and do not.
    if (sscanf(text.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == getpid() &&
        text.find("chromium") != std::string::npos)
      children.push_back(pid);
  }
  if (proc)
    closedir(proc);
  return children;
}

TEST(EngineStartTest, ChromiumThatCannotStartFailsInitialize) {
  // One program does not exist; the other starts but exits at once with a failure.
  for (const char* program : {"/nonexistent/chromium", "/bin/false"}) {
    SCOPED_TRACE(program);
    CefSettings settings;
    settings.browser_subprocess_path = program;
    ScopedEngine engine(settings);
    EXPECT_FALSE(engine.initialized());
    EXPECT_NE(CefGetExitCode(), 0);
    EXPECT_FALSE(CefRequestContext::GetGlobalContext());
  }
}

class EngineLifetimeTest : public testing::Test {
 protected:
  EngineLifetimeTest() { server_.AddPage("/page", "<title>Page</title>"); }

  TestServer server_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
};

TEST_F(EngineLifetimeTest, CrashedRendererIsReportedAndTheBrowserLoadsAgain) {
  ScopedEngine engine;
  ASSERT_TRUE(engine.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/page"));
  ASSERT_TRUE(browser && client_->WaitForEvent("Title Page"));
  EXPECT_NE(browser->GetHost()->ExecuteDevToolsMethod(0, "Page.crash", nullptr), 0);
  ASSERT_TRUE(client_->WaitForEvent("Terminated " + std::to_string(TS_PROCESS_CRASHED)));
  EXPECT_TRUE(browser->IsValid());

  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'lost'", "", 0);
  // The server looks pages up by path without the query, so this is served the same body as
  // "/page".
  browser->GetMainFrame()->LoadURL(server_.Url("/page?again"));
  EXPECT_TRUE(client_->WaitForEvent("LoadEnd main 200"));
  CloseAll(client_);
}

TEST_F(EngineLifetimeTest, KilledChromiumClosesEveryBrowserWithoutHangingTheUiThread) {
  ScopedEngine engine;
  ASSERT_TRUE(engine.initialized());
  CefRefPtr<CefBrowser> browser = CreateBrowser(client_, server_.Url("/page"));
  ASSERT_TRUE(browser && client_->WaitForEvent("Title Page"));
  const std::vector<pid_t> chromium = ChromiumChildren();
  // With exactly one direct child, the signal below is sure to hit the Chromium this engine
  // started.
  ASSERT_EQ(chromium.size(), 1u);
  ASSERT_EQ(kill(chromium.front(), SIGKILL), 0);

  // BeforeClose is the last event awaited, so the termination must have been recorded by then and
  // is checked without waiting.
  ASSERT_TRUE(client_->WaitForEvent("BeforeClose " + std::to_string(browser->GetIdentifier())));
  EXPECT_TRUE(client_->HasEvent("Terminated " + std::to_string(TS_PROCESS_WAS_KILLED)));
  EXPECT_FALSE(browser->IsValid());
  EXPECT_FALSE(CefBrowserHost::CreateBrowserSync(CefWindowInfo(), client_, server_.Url("/page"),
                                                 CefBrowserSettings(), nullptr, nullptr));
}

TEST_F(EngineLifetimeTest, ShutdownWithOpenBrowsersEndsThemWithoutCallbacks) {
  {
    // The inner scope shuts the engine down while the browser is still open; the client belongs to
    // the fixture and outlives it.
    ScopedEngine engine;
    ASSERT_TRUE(engine.initialized());
    ASSERT_TRUE(CreateBrowser(client_, server_.Url("/page")));
  }
  EXPECT_FALSE(client_->browser()->IsValid());
  EXPECT_FALSE(client_->HasEvent("DoClose"));
  EXPECT_TRUE(ChromiumChildren().empty());
}

TEST_F(EngineLifetimeTest, RendererScriptRunsAfterThePrimitivesAndBeforeThePage) {
  CefScopedTempDir folder;
  ASSERT_TRUE(folder.CreateUniqueTempDir());
  const std::string script = folder.GetPath().ToString() + "/bridge.js";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the engine starts.
  std::ofstream(script) << "window.appScript = typeof window.__cefRenderer.send;";
  // The inline script reads the variable while the page is parsed. Had the renderer script run
  // later, the title would end in "undefined"; had it run before the primitives, it could not have
  // found `send`.
  server_.AddPage("/reads", "<script>document.title = 'app script ' + window.appScript;</script>");
  CefSettings settings;
  settings.renderer_script_path = script;
  ScopedEngine engine(settings);
  ASSERT_TRUE(engine.initialized());
  ASSERT_TRUE(CreateBrowser(client_, server_.Url("/reads")));
  EXPECT_TRUE(client_->WaitForEvent("Title app script function"));
  CloseAll(client_);
}

}  // namespace
}  // namespace engine_test
