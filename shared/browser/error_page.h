#ifndef SHARED_BROWSER_ERROR_PAGE_H_
#define SHARED_BROWSER_ERROR_PAGE_H_

#include <string>

// The built-in network error page: one fixed HTML document (CR LF lines) whose OK button
// quits the browser through the page bridge.
namespace client::error_page {

// The document with its placeholders "{{errorText}}" (twice) and "{{url}}" (once).
const std::string& Template();

// The document with `error_text` and `url` put in for the placeholders, both escaped for
// HTML (& < > " ' become character references).
std::string Fill(const std::string& error_text, const std::string& url);

}  // namespace client::error_page

#endif  // SHARED_BROWSER_ERROR_PAGE_H_
