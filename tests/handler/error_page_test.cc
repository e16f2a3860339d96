/*
 * Pins down the built-in network error page: the exact size, line ends and wording of its
 * template, and how Fill puts an error text and an address into it without letting either bring in
 * markup or new placeholders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/browser/error_page.h"

namespace client::error_page {
namespace {

using testing::HasSubstr;
using testing::Not;

// Moves on by one character after a match, so overlapping matches count too: "aa" in "aaa" gives
// 2.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
    ++count;
  return count;
}

TEST(ErrorPageTest, TemplateIsTheFixedDocumentWithCrLfLines) {
  const std::string& page = Template();
  // The size is exact, so adding or removing even one character in the template has to be matched
  // here.
  EXPECT_EQ(page.size(), 2995u);
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(Count(page, "\n"), Count(page, "\r\n"));
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
  EXPECT_EQ(Count(page, "{{errorText}}"), 2u);
  EXPECT_EQ(Count(page, "{{url}}"), 1u);
  for (const char* fixed : {
           "<html lang=\"en\">",
           "<title>Network Error: {{errorText}}</title>",
           "<p>Network Error: {{errorText}}</p>",
           "<p>While Loading: {{url}}</p>",
           "<p class=\"label-red\"></p>",
           "<p class=\"label-underline\">Message to Test Administrator:</p>",
           "Please click OK to<br>\r\n          exit the secure browser.",
           "They can contact<br>\r\n          VEK Customer Support if they need additional "
           "help to resolve this matter.",
           "id=\"error-container\" class=\"center-horizontally color-chooser tts-start\"",
           "<div id=\"network-error-buttons\">",
           "type=\"button\" id=\"error-ok\" "
           "class=\"vek-button-blue kb-focusable network-error-button\"",
           "title=\"OK\" alt=\"ok\" tabindex=\"2\" data-method=\"ok\">OK</button>",
           "VEK_native.quit();",
       }) {
    EXPECT_THAT(page, HasSubstr(fixed));
  }
}

TEST(ErrorPageTest, FillEscapesMarkupAndLeavesPlaceholdersInValuesAlone) {
  const std::string page =
      Fill("A & <b>\"'", "https://x/?q=<script>alert('{{errorText}}')</script>");
  // The escaped text appears twice, in the title and in the paragraph.
  EXPECT_EQ(Count(page, "A &amp; &lt;b&gt;&quot;&#39;"), 2u);
  EXPECT_THAT(page, HasSubstr("While Loading: https://x/?q=&lt;script&gt;alert(&#39;"
                              "{{errorText}}&#39;)&lt;/script&gt;</p>"));
  EXPECT_THAT(page, Not(HasSubstr("<script>alert")));
  EXPECT_EQ(Count(page, "{{url}}"), 0u);
  // Had the inserted address been searched again, its placeholder would be gone and the count 0.
  EXPECT_EQ(Count(page, "{{errorText}}"), 1u);  // the one inside the URL
}

}  // namespace
}  // namespace client::error_page
