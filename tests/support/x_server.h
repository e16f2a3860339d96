#ifndef TESTS_SUPPORT_X_SERVER_H_
#define TESTS_SUPPORT_X_SERVER_H_

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace x11_test {

// A process started with `arguments` (found on PATH) in a process group of its own, with
// DISPLAY set to `display`; the group is killed with the object.
class Child {
 public:
  explicit Child(const std::vector<std::string>& arguments, const std::string& display = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
};

// An X server of its own (Xvfb) on a free display number, ended with the object.
class XServer {
 public:
  // `screen` as Xvfb takes it: WIDTHxHEIGHTxDEPTH. With `end_with_last_client` the server
  // also ends when its last client disconnects (so a test that crashes leaves none behind);
  // without, it keeps running unchanged however its clients come and go.
  explicit XServer(const std::string& screen = "1024x768x24", bool end_with_last_client = false);

  // ":N"; empty when the server did not start.
  const std::string& display() const { return display_; }
  // Runs `command` through the shell on this display; its standard output.
  std::string Run(const std::string& command) const;
  // The colour 0xRRGGBB of the screen at (x, y), origin top left; 0 when unreadable.
  uint32_t Pixel(int x, int y) const;

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

// For test programs whose windows are real X windows: starts an X server before the first
// test, runs Qt on it (DISPLAY, QT_QPA_PLATFORM=xcb), and destroys the application object
// before the server ends.
class XServerEnvironment : public ::testing::Environment {
 public:
  explicit XServerEnvironment(const std::string& screen = "1280x1024x24") : screen_(screen) {}

  // ::testing::Environment methods:
  void SetUp() override;
  void TearDown() override;

 private:
  const std::string screen_;
  std::unique_ptr<XServer> server_;
};

}  // namespace x11_test

#endif  // TESTS_SUPPORT_X_SERVER_H_
