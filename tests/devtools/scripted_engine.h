#ifndef TESTS_DEVTOOLS_SCRIPTED_ENGINE_H_
#define TESTS_DEVTOOLS_SCRIPTED_ENGINE_H_

#include <json/value.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "libcef/devtools/connection.h"

namespace cef_engine::devtools {

// The engine's side of a connection, played by the test: a stream the real engine never
// sends (broken JSON, a session detaching while calls wait, replies in an order of the test's
// choosing) cannot come from Chromium.
class ScriptedEngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The next command the client wrote.
  Json::Value ReadCommand();
  void Write(const std::string& bytes);
  // Answers `command` with an empty result.
  void Answer(const Json::Value& command);

  std::unique_ptr<Connection> connection_;
  int commands_fd_ = -1;
  int messages_fd_ = -1;
};

}  // namespace cef_engine::devtools

#endif  // TESTS_DEVTOOLS_SCRIPTED_ENGINE_H_
