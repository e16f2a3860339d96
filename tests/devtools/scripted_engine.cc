/*
 * Plays the engine's side of a connection over two pipes, one for commands and one for messages.
 * SetUp hands the connection its two pipe ends and starts it, and the test reads and writes the
 * other two directly.
 */
#include "devtools/scripted_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

namespace cef_engine::devtools {

void ScriptedEngineTest::SetUp() {
  int commands[2];
  int messages[2];
  ASSERT_EQ(pipe2(commands, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(messages, O_CLOEXEC), 0);
  commands_fd_ = commands[0];
  messages_fd_ = messages[1];
  connection_ = std::make_unique<Connection>(
      std::make_unique<PipeTransport>(commands[1], messages[0]), nullptr);
  connection_->Start();
}

void ScriptedEngineTest::TearDown() {
  // The connection goes first, while the engine's ends of both pipes are still open.
  connection_.reset();
  close(commands_fd_);
  close(messages_fd_);
}

Json::Value ScriptedEngineTest::ReadCommand() {
  std::string text;
  char byte;
  // Reads one byte at a time so that nothing after the NUL is taken from the next command. It
  // blocks until a command comes.
  while (read(commands_fd_, &byte, 1) == 1 && byte != '\0')
    text.push_back(byte);
  Json::Value command;
  std::istringstream(text) >> command;
  return command;
}

void ScriptedEngineTest::Write(const std::string& bytes) {
  ASSERT_EQ(write(messages_fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

void ScriptedEngineTest::Answer(const Json::Value& command) {
  Write("{\"id\":" + command["id"].toStyledString() + ",\"result\":{}}" + std::string(1, '\0'));
}

}  // namespace cef_engine::devtools
