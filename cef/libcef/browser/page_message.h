#ifndef CEF_LIBCEF_BROWSER_PAGE_MESSAGE_H_
#define CEF_LIBCEF_BROWSER_PAGE_MESSAGE_H_

#include <json/value.h>

#include <string>
#include <variant>

#include "include/cef_process_message.h"

namespace cef_internal {

// One of the framework's own page events (page_script.h).
struct FrameworkPageEvent {
  std::string name;
  Json::Value value;
};

// What a page sent through the binding: a read-only process message, a framework event, or
// nothing usable (std::monostate).
using PagePayload = std::variant<std::monostate, CefRefPtr<CefProcessMessage>, FrameworkPageEvent>;

// Reads the binding's payload text.
PagePayload ParsePagePayload(const std::string& payload);

// The expression that hands `message` to the page's onmessage (page_script.h): the page's
// __deliver called with {"a": typed arguments, "n": name} or {"n": name, "s": Base64 bytes}.
std::string DeliverToPageExpression(CefRefPtr<CefProcessMessage> message);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_PAGE_MESSAGE_H_
