// Bridge messages that the framework cannot decode, sent by the page and by a frame of
// another origin inside it: each is dropped and the browser answers the next message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// Sends "event" with an array nested 500, 5,000 and 100,000 deep, each through the page
// primitive and through VEK_native, then asks for the test reply and reports it as `where`.
std::string DeepSender(const std::string& where) {
  return R"(<!DOCTYPE html><html><body><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value));
}
function nested(depth) {
  var value = [];
  for (var i = 0; i < depth; ++i) value = [value];
  return value;
}
var sent = [];
[500, 5000, 100000].forEach(function (depth) {
  var value = nested(depth);
  try {
    window.__cefRenderer.send('event', ['readiness_pass', value]);
    VEK_native.emit({event: 'readiness_fail', reason: value});
    sent.push(depth);
  } catch (error) {
    sent.push(depth + ' refused by the page');
  }
});
VEK_native.onmessage = function (name) {
  if (name === 'testSendProcessMessage') report('answered', ')" + where + R"(');
};
report('sent', ')" + where + R"(: ' + sent.join(', '));
VEK_native.testSendProcessMessage(1, 16);
</script>)" + (where == "page" ? "<iframe src='FRAME'></iframe>" : "") + "</body></html>";
}

TEST(PageInputE2ETest, DeeplyNestedMessagesAreDroppedAndTheNextOneIsAnswered) {
  LocalServer engine;
  LocalServer other;
  std::string page = DeepSender("page");
  page.replace(page.find("FRAME"), 5, other.Url("/frame"));
  engine.AddPage("/", page);
  other.AddPage("/frame", DeepSender("frame"));
  Browser browser(Configuration(engine.Url("")));
  browser.Start();

  EXPECT_THAT(engine.WaitForReports("answered", 1), testing::ElementsAre("page"))
      << browser.Output();
  EXPECT_THAT(other.WaitForReports("answered", 1), testing::ElementsAre("frame"))
      << browser.Output();
  // Sent before the answer, though it may reach the server after it.
  EXPECT_THAT(engine.WaitForReports("sent", 1),
              testing::ElementsAre(HasSubstr("page: 500, 5000")));
  EXPECT_FALSE(browser.WaitForExit(std::chrono::seconds(0))) << browser.Output();
  EXPECT_THAT(browser.Output(), HasSubstr("A page sent a message the framework cannot read"));
}

}  // namespace
}  // namespace e2e
