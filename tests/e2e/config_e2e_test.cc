// The page's "UpdateConfig" event rewriting the configuration beside the real bundle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <json/reader.h>

#include <fstream>
#include <iterator>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

using testing::AnyOf;
using testing::Eq;

// A test-engine page that sends "UpdateConfig" with `message(round)` for round 1, and again
// for the next round after each "UpdateConfigDone" while `loop` is true.
std::string RewritingPage(const std::string& message, bool loop) {
  // `message` is pasted in as a JavaScript expression in which `round` is known: 'proxy-' + round
  // + ':3128' gives proxy-1:3128 in the first round and proxy-2:3128 in the second. The report
  // goes out before the round is raised, so it names the round just finished.
  return R"(<!DOCTYPE html><html><body><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value));
}
var round = 1;
function message(round) { return )" + message + R"(; }
function send() { VEK_native.emit({event: 'UpdateConfig', settings: message(round)}); }
window.VEK = {eventBridge: {receiver: {emit: function (name) {
  if (name !== 'UpdateConfigDone') return;
  report('done', String(round));
  round++;
  if ()" + (loop ? "true" : "false") + R"() send();
}}}};
send();
</script></body></html>)";
}

// A missing, empty or cut-off file leaves `valid` false, because its text does not parse as an
// object.
Json::Value ReadJson(const std::string& path, bool* valid) {
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Json::Value value;
  *valid = Json::Reader().parse(text, value) && value.isObject();
  return value;
}

TEST(ConfigE2ETest, UpdateConfigWritesOnlyTheWhitelistedKeysAndTheMessagesToolkitUrl) {
  LocalServer engine;
  const std::string base = engine.Url("/");
  engine.AddPage("/", RewritingPage(R"({config: {baseUrl: ')" + base +
                                        R"(', httpsProxy: 'proxy.school:3128', notListed: 'x'},
        toolkitUrl: ')" + base + R"(next', ouIds: ['ou-1', 'ou-2'], client: 'c'})",
                                    false));
  Browser browser(Configuration(engine.Url("")));
  browser.Start();
  ASSERT_EQ(engine.WaitForReport("done"), "1") << browser.Output();

  bool valid = false;
  const Json::Value written = ReadJson(browser.bundle().config_path(), &valid);
  ASSERT_TRUE(valid);
  EXPECT_EQ(written["toolkitUrl"].asString(), base + "next");
  // getMemberNames returns the names sorted, so the expected list is in alphabetical order;
  // notListed must be absent.
  EXPECT_EQ(written["config"].getMemberNames(), (std::vector<std::string>{"baseUrl", "httpsProxy"}));
  EXPECT_EQ(written["config"]["httpsProxy"].asString(), "proxy.school:3128");
  EXPECT_TRUE(written["ouIds"].isArray());
  EXPECT_FALSE(written.isMember("client"));
}

TEST(ConfigE2ETest, BrowserKilledDuringRewritesLeavesTheOldOrTheNewFile) {
  LocalServer engine;
  engine.AddPage("/", RewritingPage(R"({config: {baseUrl: ')" + engine.Url("/") +
                                        R"(', httpsProxy: 'proxy-' + round + ':3128'}})",
                                    true));
  // Stopping after different numbers of rewrites lets the kill fall at different moments of the
  // loop.
  for (const size_t rewrites : {1u, 3u, 8u, 20u}) {
    Browser browser(Configuration(engine.Url("")));
    browser.Start();
    // The browsers share one server and its reports add up: with 4 reports from before, the run
    // for 3 rewrites waits for the seventh.
    const size_t before = engine.Reports("done").size();
    engine.WaitForReports("done", before + rewrites);
    // The page keeps sending, so a rewrite may be under way at this moment.
    browser.Kill();

    bool valid = false;
    const Json::Value written = ReadJson(browser.bundle().config_path(), &valid);
    ASSERT_TRUE(valid) << "after " << rewrites << " rewrites";
    // Which round reached the file is open, so its number is not checked. The starting
    // configuration has no httpsProxy and would not match.
    EXPECT_THAT(written["config"]["httpsProxy"].asString(),
                testing::MatchesRegex("proxy-[0-9]+:3128"));
  }
}

}  // namespace
}  // namespace e2e
