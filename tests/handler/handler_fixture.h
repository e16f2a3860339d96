#ifndef TESTS_HANDLER_HANDLER_FIXTURE_H_
#define TESTS_HANDLER_HANDLER_FIXTURE_H_

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/main_message_loop.h"
#include "handler/cef_doubles.h"
#include "shared/browser/client_handler_std.h"
#include "shared/vek_configuration.h"

namespace handler_test {

// The main loop of a test: the test's thread is the main thread, and posted tasks wait until
// RunPending.
class TestMainLoop : public client::MainMessageLoop {
 public:
  int Run() override { return 0; }
  void Quit() override {}
  void PostTask(CefRefPtr<CefTask> task) override;
  bool RunsTasksOnCurrentThread() const override;

  // Runs what was posted so far; the number of tasks run.
  size_t RunPending();

 private:
  const std::thread::id main_thread_ = std::this_thread::get_id();
  std::mutex lock_;
  std::vector<CefRefPtr<CefTask>> tasks_;
};

class MockDelegate : public client::ClientHandler::Delegate {
 public:
  MOCK_METHOD(void, OnBrowserCreated, (CefRefPtr<CefBrowser>), (override));
  MOCK_METHOD(void, OnBrowserClosing, (CefRefPtr<CefBrowser>), (override));
  MOCK_METHOD(void, OnBrowserClosed, (CefRefPtr<CefBrowser>), (override));
  MOCK_METHOD(void, OnSetAddress, (const std::string&), (override));
  MOCK_METHOD(void, OnSetTitle, (const std::string&), (override));
  MOCK_METHOD(void, OnSetFavicon, (CefRefPtr<CefImage>), (override));
  MOCK_METHOD(void, OnSetFullscreen, (bool), (override));
  MOCK_METHOD(void, OnAutoResize, (const CefSize&), (override));
  MOCK_METHOD(void, OnSetLoadingState, (bool, bool, bool), (override));
  MOCK_METHOD(void, OnSetDraggableRegions, (const std::vector<CefDraggableRegion>&),
              (override));
  MOCK_METHOD(void, OnTakeFocus, (bool), (override));
  MOCK_METHOD(void, OnBeforeContextMenu, (CefRefPtr<CefMenuModel>), (override));
};

// A windowed handler over the process's configuration store, with the store's lists, the
// settings the tests use and the global command line put back after each test.
class HandlerTest : public testing::Test {
 protected:
  HandlerTest();
  ~HandlerTest() override;

  // The global command line becomes the program followed by `switches`.
  static void SetSwitches(const std::vector<std::string>& switches);

  // A new handler, as a browser window makes it.
  CefRefPtr<client::ClientHandlerStd> MakeHandler(bool with_controls = false);

  VekConfiguration& config() { return *VekConfiguration::get(); }

  TestMainLoop loop_;
  testing::NiceMock<MockDelegate> delegate_;
  WiredBrowser wired_;
  CefRefPtr<client::ClientHandlerStd> handler_;
};

}  // namespace handler_test

#endif  // TESTS_HANDLER_HANDLER_FIXTURE_H_
