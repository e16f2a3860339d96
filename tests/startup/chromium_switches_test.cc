/*
 * Compares, in exact order, the switches that ClientAppBrowser appends to a command line before
 * Chromium reads it. A test first writes the settings with Configure, then AppendedSwitches runs
 * the hook on a RecordingCommandLine that holds the given switches and returns what was added. The
 * settings live in the shared VekConfiguration store, so they must be written before the hook runs
 * and they stay there until the next Configure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/client_app_browser.h"
#include "shared/vek_configuration.h"
#include "tests/startup/recording_command_line.h"

namespace {

using Switches = std::vector<std::string>;

struct Configuration {
  std::string https_proxy;
  std::string mox_url;
  std::string content_cache;
  bool disable_gpu = false;
};

// Writes all four settings, empty ones too, so that nothing from the previous case carries over.
void Configure(const Configuration& configuration) {
  VekConfiguration* store = VekConfiguration::get();
  store->SaveConfigurationSetting("httpsProxy", configuration.https_proxy);
  store->SaveConfigurationSetting("moxUrl", configuration.mox_url);
  store->SaveConfigurationSetting("contentCache", configuration.content_cache);
  store->setSecurity("disablegpu", configuration.disable_gpu);
}

// What CEF's OnBeforeCommandLineProcessing appends for `process_type` to a command line that
// holds `switches`.
Switches AppendedSwitches(const std::string& process_type, std::set<std::string> switches) {
  CefRefPtr<RecordingCommandLine> command_line = new RecordingCommandLine(std::move(switches));
  // Held as CefApp, so the hook is called through the interface that CEF itself uses.
  CefRefPtr<CefApp> app = new client::ClientAppBrowser();
  app->OnBeforeCommandLineProcessing(process_type, command_line);
  return command_line->appended();
}

// Joins the parts in the order given and keeps repeats, which the comparison relies on.
Switches Concat(std::initializer_list<Switches> parts) {
  Switches all;
  for (const Switches& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ChromiumSwitchesTest, BrowserProcessGetsItsSwitchesInOrder) {
  const Switches kOwnSwitches = {"use-mock-keychain", "enable-media-stream",
                                 "enable-speech-input",
                                 "autoplay-policy=no-user-gesture-required"};
  const Switches kLast = {"disable-hang-monitor", "remote-debugging-port=-1"};
  const Switches kNoProxy = {"no-proxy-server"};
  const std::string kProxy = "http://proxy.school.local:3128";
  struct Case {
    const char* name;
    std::set<std::string> switches;
    Configuration configuration;
    Switches first;  // Before the browser's own switches.
    // Stands between the browser's own switches and kLast. In the disablegpu case "disable-gpu" is
    // expected twice, once in first and once here.
    Switches gpu_and_proxy;
  } cases[] = {
      {"no proxy", {}, {}, {}, kNoProxy},
      {"proxy that does not parse", {}, {"not a proxy", "", "", false}, {}, kNoProxy},
      {"proxy without bypass hosts", {}, {kProxy, "", "", false}, {}, {"proxy-server=" + kProxy}},
      {"proxy with bypass hosts",
       {},
       {kProxy, "https://mox.school.local:8443/app", "http://cache.school.local/"},
       {},
       {"proxy-server=" + kProxy, "proxy-bypass-list=mox.school.local;cache.school.local"}},
      {"bypass address that does not parse",
       {},
       {kProxy, "no address", "http://cache.school.local/"},
       {},
       {"proxy-server=" + kProxy, "proxy-bypass-list=cache.school.local"}},
      {"disablegpu with off-screen rendering",
       {"off-screen-rendering-enabled"},
       {"", "", "", true},
       {"disable-gpu", "disable-gpu-compositing"},
       {"disable-gpu", "no-proxy-server"}},
      {"off-screen rendering with enable-gpu",
       {"off-screen-rendering-enabled", "enable-gpu"},
       {},
       {},
       kNoProxy},
      {"off-screen rendering with shared textures",
       {"off-screen-rendering-enabled", "shared-texture-enabled"},
       {},
       {},
       kNoProxy},
      {"views", {"use-views"}, {}, {"top-chrome-md=non-material"}, kNoProxy},
      {"views with top-chrome-md given", {"use-views", "top-chrome-md"}, {}, {}, kNoProxy},
  };
  for (const Case& c : cases) {
    Configure(c.configuration);
    // An empty process type means the browser process. Whole lists are compared, so a missing,
    // extra or moved switch fails the case.
    EXPECT_EQ(AppendedSwitches("", c.switches),
              Concat({c.first, kOwnSwitches, c.gpu_and_proxy, kLast}))
        << c.name;
  }
}

TEST(ChromiumSwitchesTest, SubprocessCommandLineIsLeftUnchanged) {
  // These settings and the switches below would add several entries in the browser process, so an
  // empty result shows that the process type alone stops them.
  Configure({"http://proxy.school.local:3128", "", "", true});
  for (const char* type : {"renderer", "gpu-process"}) {
    EXPECT_EQ(AppendedSwitches(type, {"off-screen-rendering-enabled", "use-views"}), Switches())
        << type;
  }
}

}  // namespace
