/*
 * Builds a MainContextImpl from a list of switches and checks what it answers and what it writes
 * into CEF's settings structures. The constructor settles contradictions between switches and logs
 * them; the getters and Populate methods then report the settled state. Resolve gathers that state
 * into one comparable value for the table test, while the other tests look at single settings.
 * Each context is destroyed before the next is made, since MainContext::Get answers with a single
 * current one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/main_context_impl.h"
#include "browser/osr_renderer_settings.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const cef_color_t kWhite = CefColorSetARGB(255, 255, 255, 255);
const cef_color_t kBlue = CefColorSetARGB(255, 0, 0, 255);

CefRefPtr<CefCommandLine> CommandLine(const std::vector<std::string>& switches) {
  // The first argument is the program name, so switches start at the second. The other pointers
  // borrow from the caller's strings, which live until this function returns.
  std::vector<const char*> argv = {"VEK TESSARY"};
  for (const std::string& name : switches)
    argv.push_back(name.c_str());
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return command_line;
}

// What the context answers once it has settled contradicting switches.
struct Resolution {
  bool windowless = false;
  bool views = false;
  bool chrome_runtime = false;
  // The colour the context itself reports. It can differ from browser_background: transparent
  // painting with off-screen rendering leaves this one white and makes the other 0.
  cef_color_t background = 0;
  // The colour written into the browser settings.
  cef_color_t browser_background = 0;
  int frame_rate = 30;
};

// EXPECT_EQ uses this, so a new field must be added here as well or a difference in it would pass
// unnoticed.
bool operator==(const Resolution& a, const Resolution& b) {
  return a.windowless == b.windowless && a.views == b.views &&
         a.chrome_runtime == b.chrome_runtime && a.background == b.background &&
         a.browser_background == b.browser_background && a.frame_rate == b.frame_rate;
}

// Lets a failed comparison print its fields by name. It must stay in the namespace of Resolution,
// where GoogleTest finds it by argument type. std::hex sticks to the stream, so std::dec is needed
// before the frame rate.
std::ostream& operator<<(std::ostream& out, const Resolution& r) {
  return out << "windowless " << r.windowless << ", views " << r.views << ", chrome runtime "
             << r.chrome_runtime << ", background " << std::hex << r.background
             << ", browser background " << r.browser_background << std::dec
             << ", frame rate " << r.frame_rate;
}

Resolution Resolve(client::MainContextImpl& context) {
  CefBrowserSettings browser_settings;
  context.PopulateBrowserSettings(&browser_settings);
  return {context.UseWindowlessRendering(), context.UseViews(), context.UseChromeRuntime(),
          context.GetBackgroundColor(), browser_settings.background_color,
          browser_settings.windowless_frame_rate};
}

// Off-screen rendering wins over both Views and the Chrome runtime. With all three switches given,
// both are turned off and two lines are logged, but not the one about Views being required,
// because no Chrome runtime is left to require it. The Chrome runtime alone turns Views on and
// logs that line. Colour names ignore case, and an unknown one gives white, or 0 with Views. A
// frame rate of 45 counts only with off-screen rendering; 0 gives 30, and "fast" with shared
// textures gives 60.
TEST(MainContextTest, ContradictingSwitchesResolveWithTheirLogLines) {
  const char kNoChromeRuntime[] = "Windowless rendering is not supported with the Chrome runtime.";
  const char kNoViews[] = "Windowless rendering is not supported by the Views framework.";
  const char kViewsForChrome[] = "Chrome runtime requires the Views framework.";
  struct Case {
    std::vector<std::string> switches;
    Resolution expected;
    // Must hold the arrays declared above, not equal literals, because the search below compares
    // addresses.
    std::vector<const char*> logged;
  } cases[] = {
      {{}, {false, false, false, kWhite, kWhite, 30}, {}},
      {{"--off-screen-rendering-enabled", "--use-views", "--enable-chrome-runtime"},
       {true, false, false, kWhite, kWhite, 30},
       {kNoChromeRuntime, kNoViews}},
      {{"--enable-chrome-runtime"}, {false, true, true, 0, 0, 30}, {kViewsForChrome}},
      {{"--background-color=Blue"}, {false, false, false, kBlue, kBlue, 30}, {}},
      {{"--background-color=purple"}, {false, false, false, kWhite, kWhite, 30}, {}},
      {{"--background-color=purple", "--use-views"}, {false, true, false, 0, 0, 30}, {}},
      {{"--off-screen-rendering-enabled", "--off-screen-frame-rate=0"},
       {true, false, false, kWhite, kWhite, 30},
       {}},
      {{"--off-screen-rendering-enabled", "--off-screen-frame-rate=fast",
        "--shared-texture-enabled"},
       {true, false, false, kWhite, kWhite, 60},
       {}},
      {{"--off-screen-rendering-enabled", "--off-screen-frame-rate=45"},
       {true, false, false, kWhite, kWhite, 45},
       {}},
      {{"--off-screen-frame-rate=45", "--shared-texture-enabled"},
       {false, false, false, kWhite, kWhite, 30},
       {}},
      {{"--off-screen-rendering-enabled", "--transparent-painting-enabled"},
       {true, false, false, kWhite, 0, 30},
       {}},
      {{"--transparent-painting-enabled"}, {false, false, false, kWhite, kWhite, 30}, {}},
  };
  for (const Case& c : cases) {
    const std::string name = testing::PrintToString(c.switches);
    // The contradictions are logged while the context is constructed, so the capture spans just
    // that line and leaves later output alone.
    testing::internal::CaptureStderr();
    client::MainContextImpl context(CommandLine(c.switches), true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Resolve(context), c.expected) << name;
    // The three lines are looked for in every case, so a message logged without cause fails as
    // well as a missing one.
    for (const char* line : {kNoChromeRuntime, kNoViews, kViewsForChrome}) {
      const bool expected = std::find(c.logged.begin(), c.logged.end(), line) != c.logged.end();
      EXPECT_EQ(log.find(line) != std::string::npos, expected) << name << ": " << line;
    }
  }
}

TEST(MainContextTest, SettingsComeFromTheCommandLine) {
  CefSettings settings;
  // A leftover value shows that PopulateSettings overwrites the path. The same structure is used
  // again below, where a context without the switch must leave the path empty.
  settings.cache_path = "left from before";
  {
    client::MainContextImpl context(
        CommandLine({"--cache-path=/var/cache/vek", "--external-message-pump", "--lang=de,en",
                     "--enable-chrome-policy", "--off-screen-rendering-enabled",
                     "--transparent-painting-enabled"}),
        true);
    context.PopulateSettings(&settings);
    EXPECT_EQ(settings.cache_path.ToString(), "/var/cache/vek");
    EXPECT_TRUE(settings.external_message_pump);
    EXPECT_EQ(settings.accept_language_list.ToString(), "de,en");
    EXPECT_EQ(settings.chrome_policy_id.ToString(), "com.google.Chrome");
    EXPECT_TRUE(settings.windowless_rendering_enabled);
    // Transparent painting together with off-screen rendering gives 0, which is fully transparent;
    // the plain context below puts white back.
    EXPECT_EQ(settings.background_color, 0u);
  }

  client::MainContextImpl plain(CommandLine({}), true);
  // Cleared by hand, so the check below tests only that a context without the switch does not turn
  // the pump on.
  settings.external_message_pump = false;
  plain.PopulateSettings(&settings);
  EXPECT_TRUE(settings.cache_path.empty());
  EXPECT_FALSE(settings.external_message_pump);
  EXPECT_EQ(settings.background_color, kWhite);
}

TEST(MainContextTest, MultiThreadedMessageLoopKeepsTheExternalPumpOff) {
  client::MainContextImpl context(CommandLine({"--external-message-pump"}), true);
  CefSettings settings;
  // This is an input: PopulateSettings reads it, so it must be set before the call. It then
  // outweighs the --external-message-pump switch.
  settings.multi_threaded_message_loop = true;
  context.PopulateSettings(&settings);
  EXPECT_FALSE(settings.external_message_pump);
}

TEST(MainContextTest, OffScreenRendererSettingsFollowTheSwitches) {
  client::MainContextImpl context(
      CommandLine({"--off-screen-rendering-enabled", "--shared-texture-enabled",
                   "--external-begin-frame-enabled", "--show-update-rect",
                   "--background-color=blue"}),
      true);
  client::OsrRendererSettings settings;
  context.PopulateOsrSettings(&settings);
  EXPECT_TRUE(settings.show_update_rect);
  EXPECT_TRUE(settings.shared_texture_enabled);
  EXPECT_TRUE(settings.external_begin_frame_enabled);
  // No frame rate is given here; 60 is what shared textures bring, as in the table of
  // contradicting switches.
  EXPECT_EQ(settings.begin_frame_rate, 60);
  EXPECT_EQ(settings.background_color, kBlue);
}

// Without the Chrome runtime the switch has no effect and both settings keep STATE_DEFAULT.
TEST(MainContextTest, HideChromeBubblesTurnsBothBubblesOffWithTheChromeRuntimeOnly) {
  for (const bool chrome_runtime : {false, true}) {
    std::vector<std::string> switches = {"--hide-chrome-bubbles"};
    if (chrome_runtime)
      switches.push_back("--enable-chrome-runtime");
    client::MainContextImpl context(CommandLine(switches), true);
    CefBrowserSettings settings;
    context.PopulateBrowserSettings(&settings);
    const cef_state_t expected = chrome_runtime ? STATE_DISABLED : STATE_DEFAULT;
    EXPECT_EQ(settings.chrome_status_bubble, expected) << chrome_runtime;
    EXPECT_EQ(settings.chrome_zoom_bubble, expected) << chrome_runtime;
  }
}

// An empty --url counts as given and yields an empty address, not the default page. The draggable
// page needs both --use-views and --hide-frame. The value of --touch-events must be exactly
// "enabled", so "Enabled" leaves it off, unlike the colour names. Off-screen rendering cancels
// --use-default-popup.
TEST(MainContextTest, MainUrlAndPerCallSwitches) {
  struct Case {
    std::vector<std::string> switches;
    std::string main_url;
    bool touch_events;
    bool default_popup;
  } cases[] = {
      {{"--url=https://tests.example/start"}, "https://tests.example/start", false, false},
      {{"--url="}, "", false, false},
      {{"--use-views", "--hide-frame"}, "https://tests/draggable", false, false},
      {{"--hide-frame"}, "https://www.example.com/", false, false},
      {{"--touch-events=enabled"}, "https://www.example.com/", true, false},
      {{"--touch-events=Enabled"}, "https://www.example.com/", false, false},
      {{"--use-default-popup"}, "https://www.example.com/", false, true},
      {{"--use-default-popup", "--off-screen-rendering-enabled"},
       "https://www.example.com/",
       false,
       false},
  };
  for (const Case& c : cases) {
    client::MainContextImpl context(CommandLine(c.switches), true);
    const std::string name = testing::PrintToString(c.switches);
    // No command line is passed, so the address comes from the switches the context was built
    // with.
    EXPECT_EQ(context.GetMainURL(nullptr), c.main_url) << name;
    EXPECT_EQ(context.TouchEventsEnabled(), c.touch_events) << name;
    EXPECT_EQ(context.UseDefaultPopup(), c.default_popup) << name;
  }
}

TEST(MainContextTest, WindowManagerExistsOnlyWhileCefRuns) {
  // The context is current as soon as it is constructed, but it has not been initialized, so it
  // has no window manager yet.
  client::MainContextImpl context(CommandLine({}), true);
  EXPECT_EQ(client::MainContext::Get(), &context);
  EXPECT_EQ(context.GetRootWindowManager(), nullptr);
}

}  // namespace
