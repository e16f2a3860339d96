/*
 * Drives the configuration window with synthetic clicks and keys and checks what a user's choice
 * leads to: alerts, the JSON file, the browser's start and the application's termination. The
 * fixture lays out a temporary bundle, puts a shell script in the browser's place and opens the
 * window through AppDelegate. Alerts are answered by a handler that records them, and the script
 * reports its arguments through a FIFO that LaunchedArguments reads. A last test checks only how
 * paths are worked out from the tool's location, without a window.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include "platform/alert.h"
#include "platform/bundle.h"
#include "platform/button.h"
#include "platform/test_input.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"
#include "tools/mox-configure/app_delegate.h"
#include "tools/mox-configure/main_window.h"
#include "tools/tools_test_support.h"

// The assistant's window under the platform's test input, in a browser bundle of its own
// whose "browser" reports the arguments it was started with.
namespace {

using tools_test::TempFolder;

struct ShownAlert {
  std::string message;
  std::string informative;
  platform::AlertStyle style;
  std::vector<std::string> buttons;
};

class AssistantWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    application_ = tools_test::RecordingApplication::Get();
    ASSERT_NE(application_, nullptr);
    // Zeroed so that each test counts only its own terminations.
    application_->terminations = 0;
    // Answers every alert at once with its first button, so no test waits on a modal dialog; the
    // contents are kept for checking.
    platform::Alert::SetModalHandlerForTesting([this](const platform::Alert& alert) {
      alerts_.push_back(
          {alert.MessageText(), alert.InformativeText(), alert.Style(), alert.ButtonTitles()});
      return platform::kAlertFirstButtonReturn;
    });
    const std::string browser = folder_ / "X.app/Contents/MacOS/VEK TESSARY";
    // Writes one argument per line. Started without arguments, printf would still write an empty
    // line, so LaunchedArguments would return one empty string and not an empty list.
    tools_test::WriteFile(browser,
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + launched_ + "'\n", 0755);
    // A FIFO lets the test wait for the browser's start instead of polling for a file. The script
    // blocks opening it until LaunchedArguments opens the other end, so a Save that waited for the
    // browser to exit would hang the test.
    ASSERT_EQ(mkfifo(launched_.c_str(), 0600), 0);
    delegate_ = std::make_unique<AppDelegate>(platform::Bundle(tool_bundle_ + "/Contents/MacOS/mox-configure"));
    LoadMainWindow(delegate_.get());
    delegate_->ApplicationDidFinishLaunching(application_);
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is.
    platform::Alert::SetModalHandlerForTesting(nullptr);
    // This copy keeps the window alive past the delegate, so that it can still be closed.
    std::shared_ptr<platform::Window> window = delegate_->outlets().window;
    delegate_.reset();
    window->Close();
  }

  const AppDelegate::Outlets& outlets() const { return delegate_->outlets(); }
  platform::Window& window() const { return *outlets().window; }

  // Searches only the direct children of the content view and returns the first match. A missing
  // title records a test failure and gives null.
  platform::View* ButtonTitled(const std::string& title) const {
    for (const auto& view : window().ContentView()->Subviews()) {
      auto* button = dynamic_cast<platform::Button*>(view.get());
      if (button && button->Title() == title)
        return button;
    }
    ADD_FAILURE() << "no button " << title;
    return nullptr;
  }
  // Presses and releases at the centre of the view's frame: x 20 and width 80 give 60. The point
  // goes to the window unconverted, which suits views placed directly in its content view.
  void Click(const platform::View* view) {
    const platform::Rect frame = view->Frame();
    const platform::Point center{frame.x + frame.width / 2, frame.y + frame.height / 2};
    platform::testing::SendMouse(window(), platform::testing::MouseAction::kPress, center);
    platform::testing::SendMouse(window(), platform::testing::MouseAction::kRelease, center);
  }
  // Keys are sent to the window, not to a given field, so the focus decides where the text lands;
  // click a field first to choose it. Each byte is sent as a key of its own, so the text must be
  // ASCII. A failed key ends only this helper, not the calling test.
  void Type(const std::string& text) {
    for (char character : text)
      ASSERT_TRUE(platform::testing::SendKey(window(), std::string(1, character))) << character;
  }

  // The lines the browser was started with; fails when it is not started within a minute.
  std::vector<std::string> LaunchedArguments() {
    // Opening a FIFO for reading would normally block until a writer comes; O_NONBLOCK returns at
    // once and leaves the waiting to poll, which has a time limit.
    const int fd = open(launched_.c_str(), O_RDONLY | O_NONBLOCK);
    pollfd readable = {fd, POLLIN, 0};
    EXPECT_EQ(poll(&readable, 1, 60000), 1) << "the browser was not started";
    // Back to blocking reads, so that the loop runs until the writer closes and does not stop
    // early when the pipe is briefly empty.
    fcntl(fd, F_SETFL, 0);
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(count));
    close(fd);
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
      lines.push_back(line);
    return lines;
  }
  Json::Value WrittenConfiguration() const {
    Json::Value value;
    // When parsing fails, the test is marked failed but goes on to its comparison.
    EXPECT_TRUE(Json::Reader().parse(tools_test::ReadFile(target_), value));
    return value;
  }

  // Must stay ahead of the paths below: members are initialised in order of declaration, and those
  // are built from this folder.
  TempFolder folder_;
  const std::string tool_bundle_ = folder_ / "X.app/Contents/Frameworks/mox-configure.app";
  const std::string target_ = folder_ / "X.app/VekConfiguration.json";
  const std::string launched_ = folder_ / "launched";
  tools_test::RecordingApplication* application_ = nullptr;
  std::vector<ShownAlert> alerts_;
  std::unique_ptr<AppDelegate> delegate_;
};

// The expected document. The update flag is the string "true" or "false", and a JSON boolean would
// not compare equal to it.
Json::Value Config(const std::string& moxurl, const std::string& httpsproxy,
                   const std::string& autoupdateflag) {
  Json::Value document;
  document["config"]["moxurl"] = moxurl;
  document["config"]["httpsproxy"] = httpsproxy;
  document["config"]["autoupdateflag"] = autoupdateflag;
  return document;
}

TEST_F(AssistantWindowTest, TheBoxOnWithAnEmptyAddressShowsTheWarningAndWritesNothing) {
  ASSERT_EQ(outlets().moxCheckbox->State(), platform::kControlStateValueOn);
  // Only the port field is filled, so the address is still empty when Save is clicked.
  Click(outlets().moxPortfield.get());
  Type("proxy.school:3128");
  Click(ButtonTitled("Save"));
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].message, "Warning");
  EXPECT_EQ(alerts_[0].informative, "You must set the MOX Server Name or uncheck the box.");
  EXPECT_EQ(alerts_[0].style, platform::AlertStyle::kCritical);
  EXPECT_EQ(alerts_[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_FALSE(tools_test::Exists(target_));
  EXPECT_TRUE(window().IsVisible());
  EXPECT_EQ(application_->terminations, 0);
}

TEST_F(AssistantWindowTest, ASaveWritesTheChoicesAsStringsAndStartsTheBrowserInReadinessMode) {
  // Nothing is clicked first, so this also relies on the address field having the focus when the
  // window opens.
  Type("mox.school");
  Click(outlets().moxPortfield.get());
  Type("proxy.school:3128");
  // The box starts ticked: one click gives "false" here, while the tests that leave it alone
  // expect "true".
  Click(outlets().autoUpdateCheckbox.get());
  Click(ButtonTitled("Save"));
  EXPECT_TRUE(alerts_.empty());
  EXPECT_EQ(WrittenConfiguration(), Config("mox.school", "proxy.school:3128", "false"));
  EXPECT_EQ(LaunchedArguments(), std::vector<std::string>{"--vek-readiness"});
  EXPECT_EQ(application_->terminations, 1);
}

TEST_F(AssistantWindowTest, WithTheBoxOffTheAddressIsEmptyWhateverTheFieldHolds) {
  Type("mox.school");
  // The typed address is still in the field when the box goes off, so the empty value expected
  // below has to come from the box.
  Click(outlets().moxCheckbox.get());
  EXPECT_FALSE(outlets().moxURLfield->IsEnabled());
  Click(ButtonTitled("Save"));
  EXPECT_EQ(WrittenConfiguration(), Config("", "", "true"));
  EXPECT_EQ(LaunchedArguments(), std::vector<std::string>{"--vek-readiness"});
}

TEST_F(AssistantWindowTest, CancelStartsTheBrowserWithoutWriting) {
  Type("mox.school");
  Click(outlets().cancelButton.get());
  EXPECT_EQ(LaunchedArguments(), std::vector<std::string>{"--vek-readiness"});
  EXPECT_FALSE(tools_test::Exists(target_));
  EXPECT_EQ(application_->terminations, 1);
}

TEST_F(AssistantWindowTest, WhenItCannotWriteTheFileTheFinishScriptGetsATemporaryCopy) {
  // A folder in the file's place: the direct write fails.
  mkdir(target_.c_str(), 0755);
  const std::string record = folder_ / "finish-record";
  // Records both arguments, a line each, followed by the contents of the file named by the first.
  // The contents have to be captured here because that file is expected to be gone after Save.
  tools_test::WriteFile(tool_bundle_ + "/Contents/Resources/finish.sh",
                        "{ printf '%s\\n' \"$1\" \"$2\"; cat \"$1\"; } > '" + record + "'\n", 0755);
  tools_test::UnprivilegedExecutor executor;
  Type("mox.school");
  Click(ButtonTitled("Save"));
  EXPECT_EQ(LaunchedArguments(), std::vector<std::string>{"--vek-readiness"});

  std::istringstream recorded(tools_test::ReadFile(record));
  std::string temporary, target;
  std::getline(recorded, temporary);
  std::getline(recorded, target);
  // An escaped dot and then six characters of any kind, as in /tmp/moxconfig.Ab12Cd.
  EXPECT_THAT(temporary, testing::MatchesRegex("/tmp/moxconfig\\.......")) << temporary;
  EXPECT_EQ(target, target_);
  Json::Value copied;
  // The two getline calls have used up the paths, so what remains in the stream is the copied
  // JSON.
  ASSERT_TRUE(Json::Reader().parse(recorded, copied));
  EXPECT_EQ(copied, Config("mox.school", "", "true"));
  EXPECT_FALSE(tools_test::Exists(temporary));
}

// The second case has an extra Contents folder higher up, which must not be mistaken for the
// bundle's own: the file belongs in /srv/Contents/X.app, not in /srv. In the third the tool lies
// in no browser bundle, and the two results part: the file goes inside the tool's own bundle,
// while the browser is looked for beside it, under /opt/tools/Contents/MacOS.
TEST(AssistantPathsTest, TheFileAndTheBrowserAreFoundFromTheToolsPlace) {
  struct Case {
    std::string bundle;
    std::string file;
    std::string browser;
  } cases[] = {
      {"/Applications/X.app/Contents/Frameworks/mox-configure.app",
       "/Applications/X.app/VekConfiguration.json", "/Applications/X.app/Contents/MacOS/VEK TESSARY"},
      {"/srv/Contents/X.app/Contents/Frameworks/mox-configure.app",
       "/srv/Contents/X.app/VekConfiguration.json", "/srv/Contents/X.app/Contents/MacOS/VEK TESSARY"},
      {"/opt/tools/mox-configure.app", "/opt/tools/mox-configure.app/VekConfiguration.json",
       "/opt/tools/Contents/MacOS/VEK TESSARY"},
  };
  for (const Case& c : cases) {
    const AppDelegate delegate{platform::Bundle(c.bundle + "/Contents/MacOS/mox-configure")};
    EXPECT_EQ(delegate.pathToConfigFile(), c.file);
    EXPECT_EQ(delegate.BrowserExecutablePath(), c.browser);
  }
}

}  // namespace
