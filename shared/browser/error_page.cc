/*
 * Builds the network error document from a template compiled into the program. Fill walks the
 * shared string that Template returns, copies the fixed text, and puts the escaped error text or
 * URL where a placeholder stands. Nothing is kept between calls but the template, which does not
 * change once built.
 */
#include "shared/browser/error_page.h"

namespace client::error_page {

namespace {

// The error text stands in the title and in the first paragraph, the URL in the second. Fill looks
// at every "{{" in this text, so styles and script may hold single braces freely.
const char kPage[] =
    "<!DOCTYPE html>\r\n"
    "<html lang=\"en\">\r\n"
    "<head>\r\n"
    "  <meta charset=\"utf-8\">\r\n"
    "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
    "  <title>Network Error: {{errorText}}</title>\r\n"
    "  <style>\r\n"
    "    html {\r\n"
    "      height: 100%;\r\n"
    "    }\r\n"
    "    body {\r\n"
    "      font: 1.1em sans-serif;\r\n"
    "      background: #eee;\r\n"
    "      margin: 0;\r\n"
    "      height: 100%;\r\n"
    "    }\r\n"
    "    .page-container {\r\n"
    "      width: 100%;\r\n"
    "      height: 100%;\r\n"
    "      display: flex;\r\n"
    "      align-items: center;\r\n"
    "      justify-content: center;\r\n"
    "    }\r\n"
    "    .error-wrapper {\r\n"
    "      width: 760px;\r\n"
    "      height: 450px;\r\n"
    "      margin: 40px auto 0;\r\n"
    "      padding: 10px;\r\n"
    "      background: white;\r\n"
    "      border: 3px solid rgb(1, 51, 102);\r\n"
    "      text-align: center;\r\n"
    "    }\r\n"
    "    .vek-button-blue {\r\n"
    "      color: white;\r\n"
    "      background-color: rgb(221, 221, 221);\r\n"
    "      background-image: linear-gradient(to top, rgb(0, 113, 187) 9%, rgb(0, 64, 113) 100%);\r\n"
    "      width: 84px;\r\n"
    "      height: 51px;\r\n"
    "      border: 4px ridge rgb(226, 225, 224);\r\n"
    "      border-radius: 6px / 50%;\r\n"
    "      text-shadow: rgb(0, 0, 0) 4px 4px 8px;\r\n"
    "      padding: 10px 30px;\r\n"
    "      margin: 0 5px;\r\n"
    "      font-size: 1.1em;\r\n"
    "      cursor: pointer;\r\n"
    "    }\r\n"
    "    .label-underline {\r\n"
    "      text-decoration: underline;\r\n"
    "    }\r\n"
    "    .label-red {\r\n"
    "      color: rgb(190, 20, 20);\r\n"
    "      min-height: 1.5em;\r\n"
    "    }\r\n"
    "    .center-horizontally {\r\n"
    "      margin-left: auto;\r\n"
    "      margin-right: auto;\r\n"
    "    }\r\n"
    "    #error-container p {\r\n"
    "      line-height: 1.4em;\r\n"
    "    }\r\n"
    "    #network-error-buttons {\r\n"
    "      margin-top: 1.5em;\r\n"
    "    }\r\n"
    "    .vek-button-blue:focus {\r\n"
    "      outline: 2px dotted rgb(0, 113, 187);\r\n"
    "    }\r\n"
    "  </style>\r\n"
    "  <script>\r\n"
    "    document.addEventListener('click', function (event) {\r\n"
    "      var target = event.target;\r\n"
    "      if (!target || target.id !== 'error-ok') {\r\n"
    "        return;\r\n"
    "      }\r\n"
    "      if (typeof VEK_native === 'object' && VEK_native !== null &&\r\n"
    "          typeof VEK_native.quit === 'function') {\r\n"
    "        VEK_native.quit();\r\n"
    "      }\r\n"
    "    });\r\n"
    "  </script>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "  <div class=\"page-container\">\r\n"
    "    <div class=\"error-wrapper\">\r\n"
    "      <br>\r\n"
    "      <br>\r\n"
    "      <div id=\"error-container\" class=\"center-horizontally color-chooser tts-start\">\r\n"
    "        <p>Network Error: {{errorText}}</p>\r\n"
    "        <p>While Loading: {{url}}</p>\r\n"
    "        <p class=\"label-red\"></p>\r\n"
    "        <hr>\r\n"
    "        <p class=\"label-underline\">Message to Test Administrator:</p>\r\n"
    "        <p>The computer has experienced a network error. Please click OK to<br>\r\n"
    "          exit the secure browser.</p>\r\n"
    "        <p>Please contact your local IT staff to look into this network error. They can contact<br>\r\n"
    "          VEK Customer Support if they need additional help to resolve this matter.</p>\r\n"
    "        <div id=\"network-error-buttons\">\r\n"
    "          <button type=\"button\" id=\"error-ok\" class=\"vek-button-blue kb-focusable network-error-button\"\r\n"
    "                  title=\"OK\" alt=\"ok\" tabindex=\"2\" data-method=\"ok\">OK</button>\r\n"
    "        </div>\r\n"
    "      </div>\r\n"
    "    </div>\r\n"
    "  </div>\r\n"
    "</body>\r\n"
    "</html>\r\n";

// Both must match the spelling in kPage exactly; a placeholder that matches neither is left in the
// page as plain text.
const char kErrorTextPlaceholder[] = "{{errorText}}";
const char kUrlPlaceholder[] = "{{url}}";

// Works character by character on the input, so the ampersands it writes are not escaped again:
// "a&<b" becomes "a&amp;&lt;b".
void AppendEscaped(const std::string& text, std::string* out) {
  for (char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      case '\'': *out += "&#39;"; break;
      // The bytes of a multi-byte UTF-8 character are all above the ASCII range, so they come
      // through here unchanged and in order.
      default: *out += c;
    }
  }
}

}  // namespace

const std::string& Template() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The length leaves out the literal's terminating null.
  static const std::string page(kPage, sizeof(kPage) - 1);
  return page;
}

std::string Fill(const std::string& error_text, const std::string& url) {
  const std::string& page = Template();
  std::string out;
  // Counts the error text twice because the template holds it twice. This is only an estimate:
  // escaping can make the values longer, and the string then grows by itself.
  out.reserve(page.size() + 2 * error_text.size() + url.size());
  // One pass over the template, so a value that holds a placeholder stays as it is.
  size_t pos = 0;
  while (pos < page.size()) {
    const size_t open = page.find("{{", pos);
    // No braces are left, so the rest of the template is copied and the loop ends.
    if (open == std::string::npos) {
      out.append(page, pos, std::string::npos);
      break;
    }
    // The fixed text up to the braces goes out first; pos is then moved past whatever stands
    // there.
    out.append(page, pos, open - pos);
    // The comparison covers just the placeholder's length, 13 characters here and 7 for the URL.
    // Near the end of the page it compares the shorter rest, which cannot be equal.
    if (page.compare(open, sizeof(kErrorTextPlaceholder) - 1, kErrorTextPlaceholder) == 0) {
      AppendEscaped(error_text, &out);
      // Moves on in the template, not in the output, so inserted text is not searched.
      pos = open + sizeof(kErrorTextPlaceholder) - 1;
    } else if (page.compare(open, sizeof(kUrlPlaceholder) - 1, kUrlPlaceholder) == 0) {
      AppendEscaped(url, &out);
      pos = open + sizeof(kUrlPlaceholder) - 1;
    } else {
      // Some other double brace: it is copied as it is, and stepping over both characters makes
      // sure the loop moves forward.
      out += "{{";
      pos = open + 2;
    }
  }
  return out;
}

}  // namespace client::error_page
