/*
 * Asks for request contexts under different switches and checks what comes back: whether contexts
 * are the same or share storage, where their cache lies and which extensions they load. The
 * context tests make a RootWindowManager and call it through its RootWindow::Delegate side; the
 * last test goes to the global context directly. Callbacks arrive only while RunUntil turns the
 * loop, and what the framework says about extensions is read from captured stderr.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "include/cef_extension_handler.h"
#include "include/cef_task.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::RootWindow;
using client::RootWindowManager;

// Window tests of one suite share a real engine; a parameter's `switches` are the global
// command line.
class EngineWindowTest : public WindowTest {
 protected:
  using WindowTest::WindowTest;

  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }
};

template <typename Case>
class EngineWindowCaseTest : public EngineWindowTest, public testing::WithParamInterface<Case> {
 protected:
  // The parameter is static and set before the fixture is built, so it can be read here for the
  // base class. `this->` is needed because GetParam comes from a base that depends on `Case`.
  EngineWindowCaseTest() : EngineWindowTest(this->GetParam().switches) {}
};

struct CacheCase {
  const char* name;
  std::vector<const char*> switches;
  // The cache path of both contexts, without the creation time's part.
  std::string cache_path;
  // When true, the path is `cache_path`, a slash and the creation time in seconds.
  bool with_creation_time;
};

using PerBrowserContextTest = EngineWindowCaseTest<CacheCase>;

TEST_P(PerBrowserContextTest, EveryBrowserGetsAContextOfItsOwn) {
  RootWindowManager manager(true);
  RootWindow::Delegate& delegate = manager;
  // The clock is read on both sides of the two requests, so each creation time must lie between
  // the readings even if a second passes in the middle.
  const std::time_t before = std::time(nullptr);
  CefRefPtr<CefRequestContext> first = delegate.GetRequestContext();
  CefRefPtr<CefRequestContext> second = delegate.GetRequestContext();
  const std::time_t after = std::time(nullptr);

  ASSERT_TRUE(first && second);
  // IsSame compares the contexts themselves and IsSharingWith their storage. Neither may hold,
  // even in the row where both have the same cache path.
  EXPECT_FALSE(first->IsSame(second));
  EXPECT_FALSE(first->IsSharingWith(second));
  for (CefRefPtr<CefRequestContext> context : {first, second}) {
    const std::string path = context->GetCachePath();
    if (!GetParam().with_creation_time) {
      EXPECT_EQ(path, GetParam().cache_path);
      continue;
    }
    const std::string prefix = GetParam().cache_path + "/";
    ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0) << path;
    // For "/tmp/vek-cache/1700000000" the prefix is 15 characters long and the rest reads as
    // 1700000000. The assertion above has to come first, as the cut makes sense only behind that
    // prefix.
    const std::time_t seconds = std::stoll(path.substr(prefix.size()));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
  }

  // A context asked for with a callback is handed over once ready, after those before it.
  bool ready = false;
  delegate.GetRequestContext(
      base::BindOnce([](bool* ready, CefRefPtr<CefRequestContext>) { *ready = true; }, &ready));
  EXPECT_TRUE(RunUntil([&ready] { return ready; }));
}

INSTANTIATE_TEST_SUITE_P(
    CachePaths,
    PerBrowserContextTest,
    testing::Values(
        CacheCase{"OwnCache",
                  {"--request-context-per-browser", "--cache-path=/tmp/vek-cache"},
                  "/tmp/vek-cache",
                  true},
        CacheCase{"SharedCache",
                  {"--request-context-per-browser", "--request-context-shared-cache",
                   "--cache-path=/tmp/vek-cache"},
                  "/tmp/vek-cache",
                  false},
        CacheCase{"InMemory", {"--request-context-per-browser"}, "", false}),
    CaseName<CacheCase>);

using SharedContextTest = EngineWindowTest;

TEST_F(SharedContextTest, AllBrowsersShareOneContextThatSharesTheGlobalStorage) {
  RootWindowManager manager(true);
  RootWindow::Delegate& delegate = manager;
  // Filled in step by `record`: entry n of `on_ui` tells where the callback that handed over
  // context n ran.
  std::vector<CefRefPtr<CefRequestContext>> handed;
  std::vector<bool> on_ui;
  auto record = [&handed, &on_ui](CefRefPtr<CefRequestContext> context) {
    handed.push_back(context);
    on_ui.push_back(CefCurrentlyOn(TID_UI));
  };

  // The first request makes the context; its callback runs once the context is ready.
  delegate.GetRequestContext(base::BindOnce(record));
  // Without a callback the context is returned at once, though the first callback may still be
  // waiting for its turn.
  CefRefPtr<CefRequestContext> shared = delegate.GetRequestContext();
  ASSERT_TRUE(shared);
  // Shares the global context's storage and yet is a context of its own, so both checks are
  // needed.
  EXPECT_TRUE(shared->IsSharingWith(CefRequestContext::GetGlobalContext()));
  EXPECT_FALSE(shared->IsGlobal());
  ASSERT_TRUE(RunUntil([&handed] { return handed.size() == 1; }));

  // A later request with a callback is answered later, on the UI thread, with the same one.
  delegate.GetRequestContext(base::BindOnce(record));
  // The loop has not turned since the request, so a second entry here would mean the callback ran
  // inside the call, even though the context was ready.
  EXPECT_EQ(handed.size(), 1u);
  ASSERT_TRUE(RunUntil([&handed] { return handed.size() == 2; }));
  for (const CefRefPtr<CefRequestContext>& context : handed)
    EXPECT_TRUE(context->IsSame(shared));
  EXPECT_EQ(on_ui, (std::vector<bool>{true, true}));
}

struct ExtensionCase {
  const char* name;
  std::vector<const char*> switches;
  // The folders the framework was handed, in that order.
  std::vector<std::string> loaded;
  bool refused_with_contexts_per_browser;
};

using LoadExtensionTest = EngineWindowCaseTest<ExtensionCase>;

TEST_P(LoadExtensionTest, ReadyContextLoadsEveryNamedExtension) {
  RootWindowManager manager(true);
  context_.manager = &manager;
  RootWindow::Delegate& delegate = manager;
  bool ready = false;
  // Capture begins before the request, because the extensions are loaded on the way to the ready
  // callback and their messages would otherwise be missed.
  testing::internal::CaptureStderr();
  delegate.GetRequestContext(
      base::BindOnce([](bool* ready, CefRefPtr<CefRequestContext>) { *ready = true; }, &ready));
  const bool got_ready = RunUntil([&ready] { return ready; });
  // Taken before the assertion, so that a timeout does not leave the capture open for the next
  // test; only one can be active at a time.
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(got_ready);

  // None of the folders exists; the framework names each one it is handed.
  std::vector<std::string> loaded;
  const std::string marker = "The extension in ";
  // Cuts the path out of each message: "The extension in /x/a has no readable manifest" gives
  // "/x/a". "/x/a;;/x/b" has three pieces, of which the empty middle one must leave no message, so
  // two paths remain. The search goes on one character behind the last hit, or it would find the
  // same one for ever.
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    const size_t start = at + marker.size();
    loaded.push_back(log.substr(start, log.find(" has no readable manifest", start) - start));
  }
  EXPECT_EQ(loaded, GetParam().loaded);
  // The refusal is checked both ways: the message must be there in the mixed row and absent in the
  // other.
  EXPECT_EQ(log.find("Cannot mix --load-extension and --request-context-per-browser") !=
                std::string::npos,
            GetParam().refused_with_contexts_per_browser);
  context_.manager = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Switches,
    LoadExtensionTest,
    testing::Values(
        ExtensionCase{"EmptyPiecesSkipped", {"--load-extension=/x/a;;/x/b"}, {"/x/a", "/x/b"}, false},
        ExtensionCase{"NotWithContextsPerBrowser",
                      {"--load-extension=/x/a", "--request-context-per-browser"},
                      {},
                      true}),
    CaseName<ExtensionCase>);

// Hears how loading an extension went.
class LoadRecorder : public CefExtensionHandler {
 public:
  void OnExtensionLoadFailed(cef_errorcode_t result) override { failures.push_back(result); }
  void OnExtensionLoaded(CefRefPtr<CefExtension> extension) override { loaded = extension; }

  // In the order the callbacks ran; its size also tells how many loads have failed so far.
  std::vector<cef_errorcode_t> failures;
  CefRefPtr<CefExtension> loaded;

 private:
  IMPLEMENT_REFCOUNTING(LoadRecorder);
};

TEST_F(EngineWindowTest, TheEngineRefusesAnExtensionOfManifestVersion2AndAFolderWithoutOne) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vek_mv2_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "manifest.json")
      << R"({"manifest_version": 2, "name": "old", "version": "1.0"})";
  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  CefRefPtr<LoadRecorder> recorder = new LoadRecorder();
  testing::internal::CaptureStderr();
  context->LoadExtension(folder.string(), nullptr, recorder);
  // The parent exists and only the last part is missing, so this failure is about the extension's
  // folder itself.
  context->LoadExtension((folder / "missing").string(), nullptr, recorder);
  const bool answered = RunUntil([&] { return recorder->failures.size() == 2; });
  const std::string log = testing::internal::GetCapturedStderr();
  // Removed before the assertions, so that a failing test leaves no folder behind.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(recorder->loaded);
  // The whole list is compared, so the order in which the two failures arrive is fixed as well as
  // their codes.
  EXPECT_EQ(recorder->failures, (std::vector<cef_errorcode_t>{ERR_FILE_NOT_FOUND, ERR_FAILED}));
  EXPECT_NE(log.find("unsupported manifest version"), std::string::npos) << log;
}

}  // namespace
