#ifndef TESTS_ENGINE_BROWSER_TEST_H_
#define TESTS_ENGINE_BROWSER_TEST_H_

#include <gtest/gtest.h>

#include "engine/engine_test_util.h"

namespace engine_test {

// A test with a local server, the engine started for it and a recording client.
class BrowserTest : public testing::Test {
 protected:
  TestServer server_;
  ScopedEngine engine_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
};

}  // namespace engine_test

#endif  // TESTS_ENGINE_BROWSER_TEST_H_
