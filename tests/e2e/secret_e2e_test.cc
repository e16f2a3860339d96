// The device secret and the header credential never reach the disk: not in the run's
// temporary folder (the root cache folder the engine keeps its profile in), not in the logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Distinctive text, so that a match in a file or in the output can hardly be chance. It enters
// through the configuration and comes back in the loader URL.
constexpr char kSecret[] = "Zq8SecretTok3n";
constexpr char kCredential[] = "dmQgBfUlx0MrY8QtKIRfkAltuV==";

// The page the loader URL (which carries the secret) shows: it keeps its address in every
// store a page has, has the header added to its API, and reports once the API answered.
constexpr char kEnginePage[] = R"(<!DOCTYPE html><html><body><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value));
}
// The browser answers the settings once it has applied them; only then is the API asked.
window.VEK = {eventBridge: {receiver: {emit: function (name) {
  if (name !== 'SecurityDetailsBT')
    return;
  fetch('/api/items?from=' + encodeURIComponent(location.href))
      .then(function () { report('stored', 'yes'); });
}}}};
localStorage.setItem('address', location.href);
sessionStorage.setItem('address', location.href);
document.cookie = 'address=' + encodeURIComponent(location.href);
history.pushState({}, '', location.href + '#asked');
document.title = location.href;
VEK_native.securityUpdate(JSON.stringify({AuthorizedHeaderPrefix: [location.origin + '/api/']}));
</script></body></html>)";

// The files under `folder` that hold `text`, as bytes anywhere in them.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(
           folder, fs::directory_options::skip_permission_denied)) {
    // Skips folders, sockets and pipes; opening a named pipe for reading could block the test.
    if (!entry.is_regular_file())
      continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

// Whether an API request carried the credential. Without this check the searches for it could pass
// merely because the browser never used it.
bool SawTheHeader(const LocalServer& engine) {
  for (const Request& request : engine.Requests()) {
    auto header = request.headers.find("Authorization");
    if (request.path == "/api/items" && header != request.headers.end() &&
        header->second == std::string("Basic ") + kCredential) {
      return true;
    }
  }
  return false;
}

TEST(SecretE2ETest, NeitherSecretNorCredentialReachTheCacheFolderOrTheLogsHoweverTheRunEnds) {
  enum class End { kTerminationRequest, kControlQ, kKill };
  // Each way of ending gets its own server, browser and driver, so nothing left by one run can
  // satisfy or spoil the next.
  for (const End end : {End::kTerminationRequest, End::kControlQ, End::kKill}) {
    LocalServer engine;
    // The loader URL carries the secret in its path, so the page is set as the fallback and not
    // under a fixed path.
    engine.SetFallback(kEnginePage);
    Browser browser("{\"toolkitUrl\": \"" + engine.Url("/engine/") +
                    "\", \"ouIds\": [\"7\"], \"deviceId\": \"device-1\", \"secret\": \"" +
                    kSecret + "\", \"config\": {\"baseUrl\": \"" + engine.Url("/") + "\"}}");
    browser.AddResource("headerCredential", kCredential);
    InputDriver driver(browser.bundle().folder());
    browser.Start({}, driver.environment());
    // The page sends this report last: it fills its stores, sends the settings, waits for their
    // answer and then for the API's. Once it arrives, the address has been handed to each store
    // and the API request has been made.
    ASSERT_EQ(engine.WaitForReport("stored"), "yes") << browser.Output();
    ASSERT_TRUE(SawTheHeader(engine));
    // Shows that the page's address really held the secret, so the stores were given something to
    // leak.
    ASSERT_THAT(engine.Requests().front().path, HasSubstr(kSecret));

    switch (end) {
      case End::kTerminationRequest:
        browser.Signal(SIGTERM);
        EXPECT_EQ(browser.WaitForExit(), 0);
        break;
      case End::kControlQ:
        // The key press needs a window to receive it.
        ASSERT_TRUE(driver.WaitForWindow());
        EXPECT_TRUE(driver.Send("key Ctrl+Q"));
        EXPECT_EQ(browser.WaitForExit(), 0);
        break;
      case End::kKill:
        // No exit status is expected here, unlike in the two orderly endings.
        browser.Kill();
        break;
    }
    // The search must wait for every process, not just the main one, since a process still running
    // could write to the folder during or after it.
    ASSERT_TRUE(browser.WaitUntilAllProcessesEnded());
    // Names the failing run in the messages: 0 for the termination request, 1 for Control-Q, 2 for
    // the kill.
    const int way = static_cast<int>(end);
    EXPECT_THAT(FilesHolding(browser.temp_folder(), kSecret), IsEmpty()) << way;
    EXPECT_THAT(FilesHolding(browser.temp_folder(), kCredential), IsEmpty()) << way;
    const std::string output = browser.Output();
    // The output must contain a mask, so an empty log cannot pass the two checks that follow.
    EXPECT_THAT(output, HasSubstr("********")) << way;
    EXPECT_THAT(output, Not(HasSubstr(kSecret))) << way;
    EXPECT_THAT(output, Not(HasSubstr(kCredential))) << way;
  }
}

}  // namespace
}  // namespace e2e
