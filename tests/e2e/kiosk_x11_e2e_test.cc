// The kiosk window on a real X server (Xvfb), bare and with a window manager (openbox): it
// holds the keyboard grab, stays above another program's window, refuses the window system's
// close requests, and the keys the window manager and the engine would act on change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "e2e/e2e_support.h"

extern char** environ;

namespace e2e {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs `command` through the shell on `display`; its standard output.
std::string Run(const std::string& display, const std::string& command) {
  FILE* pipe = popen(("export DISPLAY=" + display + "; " + command + " 2>/dev/null").c_str(), "r");
  std::string output;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe))
    output.append(chunk, n);
  pclose(pipe);
  return output;
}

// Polls `done` until it holds or the step timeout passed.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A process started with `arguments` in a process group of its own, ended with the object.
class Child {
 public:
  Child(const std::vector<std::string>& arguments, const std::string& display = "") {
    std::vector<std::string> variables = {"DISPLAY=" + display};
    for (char** variable = environ; *variable; ++variable) {
      if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
        variables.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnp(&pid_, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
  }
  ~Child() {
    if (pid_ <= 0)
      return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
};

// An Xvfb of its own on a free display number.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    server_ = std::make_unique<Child>(std::vector<std::string>{
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
        "-nolisten", "tcp"});
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = read(fds[0], number, sizeof(number) - 1);
    close(fds[0]);
    if (got > 0)
      display_ = ":" + std::to_string(std::strtol(number, nullptr, 10));
  }

  const std::string& display() const { return display_; }
  std::string Run(const std::string& command) const { return e2e::Run(display_, command); }

  // The colour 0xRRGGBB of the screen at (x, y), origin top left.
  uint32_t Pixel(int x, int y) const {
    const std::string image = Run("xwd -root -silent | xwdtopnm");
    std::istringstream header(image);
    std::string magic;
    int width = 0, height = 0, max = 0;
    header >> magic >> width >> height >> max;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t at = start + 3 * (static_cast<size_t>(y) * width + x);
    if (magic != "P6" || image.size() < at + 3)
      return 0;
    return uint8_t(image[at]) << 16 | uint8_t(image[at + 1]) << 8 | uint8_t(image[at + 2]);
  }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

bool IsKioskRed(uint32_t rgb) {
  return std::abs(int(rgb >> 16) - 200) < 16 && std::abs(int(rgb >> 8 & 0xff) - 30) < 16 &&
         std::abs(int(rgb & 0xff) - 40) < 16;
}

class KioskX11Test : public testing::TestWithParam<bool> {};

TEST_P(KioskX11Test, GrabbedKioskStaysAboveRefusesCloseRequestsAndIgnoresTheShortcuts) {
  const bool window_manager = GetParam();
  XServer x;
  ASSERT_FALSE(x.display().empty());
  std::unique_ptr<Child> openbox;
  if (window_manager) {
    openbox = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                      x.display());
    ASSERT_TRUE(Eventually(
        [&] { return !x.Run("xprop -root _NET_SUPPORTING_WM_CHECK | grep window").empty(); }));
  }
  // Another program's window, as large as the screen, behind which the kiosk starts.
  Child other({"xmessage", "-geometry", "1024x768+0+0", "-bg", "green", "other"}, x.display());
  ASSERT_TRUE(Eventually([&] { return !x.Run("xdotool search --class xmessage").empty(); }));

  LocalServer engine;
  engine.AddPage("/", KeyPage());
  Browser browser(Configuration(engine.Url("")));
  browser.Start({}, {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb"});
  ASSERT_EQ(engine.WaitForReport("shown"), "/") << browser.Output();
  ASSERT_TRUE(Eventually([&] {
    return browser.Output().find("Keyboard grabbed for the kiosk window") != std::string::npos;
  })) << browser.Output();
  EXPECT_THAT(browser.Output(), testing::Not(HasSubstr("Could not grab keyboard")));
  ASSERT_TRUE(Eventually([&] { return IsKioskRed(x.Pixel(512, 384)); }));

  x.Run("xdotool key alt+Tab alt+F4 F5 F11 F12 x");
  ASSERT_THAT(engine.WaitForReports("keys", 1),
              ElementsAre(HasSubstr("tab alt f4 f5 f11 f12 x")))
      << browser.Output();
  if (window_manager) {
    // The window manager's close request, then a change that it makes only after handling
    // it, so that the request reached the browser before the next key.
    x.Run("wmctrl -i -c $(xdotool search --class 'VEK TESSARY' | tail -1); wmctrl -n 3");
    ASSERT_TRUE(Eventually([&] {
      return x.Run("xprop -root _NET_NUMBER_OF_DESKTOPS").find("= 3") != std::string::npos;
    }));
    x.Run("xdotool key x");
    ASSERT_EQ(engine.WaitForReports("keys", 2).size(), 2u) << browser.Output();
  }
  EXPECT_TRUE(IsKioskRed(x.Pixel(512, 384)));
  EXPECT_THAT(engine.Reports("shown"), ElementsAre("/"));
  EXPECT_FALSE(browser.WaitForExit(std::chrono::seconds(0))) << browser.Output();

  x.Run("xdotool key ctrl+q");
  EXPECT_EQ(browser.WaitForExit(), 0) << browser.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, KioskX11Test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Openbox" : "BareXvfb";
                         });

}  // namespace
}  // namespace e2e
