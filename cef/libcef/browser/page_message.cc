/*
 * Translates between the JSON text that a page's script exchanges with the browser and process
 * message objects. ParsePagePayload reads binding text into a message or a framework event, and
 * DeliverToPageExpression writes a message into a script call. In both directions the bytes decide
 * the kind of message: a string "s" in the JSON, or a region in the object, marks a shared one.
 */
#include "libcef/browser/page_message.h"

#include "libcef/browser/page_script.h"
#include "libcef/browser/process_message_impl.h"
#include "libcef/browser/value_json.h"
#include "libcef/devtools/json_writer.h"

namespace cef_internal {

PagePayload ParsePagePayload(const std::string& payload) {
  const std::optional<Json::Value> json = ParseJson(payload);
  // Text such as [1] parses but is no object, so it has no members to look up by key.
  if (!json || !json->isObject())
    return std::monostate();
  // A string "e" wins over "n": {"e":"title","v":"Home"} becomes the event title with the value
  // Home.
  if ((*json)["e"].isString())
    return FrameworkPageEvent{(*json)["e"].asString(), (*json)["v"]};
  if (!(*json)["n"].isString())
    return std::monostate();
  const std::string name = (*json)["n"].asString();
  if ((*json)["s"].isString()) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decode((*json)["s"].asString());
    if (!bytes)
      return std::monostate();
    return CefRefPtr<CefProcessMessage>(
        new ProcessMessageImpl(name, new SharedMemoryRegionImpl(std::move(*bytes)), true));
  }
  std::optional<CefRefPtr<CefListValue>> arguments = TypedToList((*json)["a"]);
  if (!arguments)
    return std::monostate();
  return CefRefPtr<CefProcessMessage>(new ProcessMessageImpl(name, *arguments, true));
}

std::string DeliverToPageExpression(CefRefPtr<CefProcessMessage> message) {
  std::string expression = kDeliverToPageCall;
  expression += "{";
  // The region is checked first, because a message built with one has no argument list to write.
  if (CefRefPtr<CefSharedMemoryRegion> region = message->GetSharedMemoryRegion()) {
    expression += "\"n\":";
    cef_engine::devtools::AppendJsonString(message->GetName().ToString(), true, &expression);
    expression += ",\"s\":";
    cef_engine::devtools::AppendJsonString(
        Base64Encode(static_cast<const uint8_t*>(region->Memory()), region->Size()), true,
        &expression);
  } else {
    expression += "\"a\":";
    AppendTypedList(message->GetArgumentList(), &expression);
    expression += ",\"n\":";
    cef_engine::devtools::AppendJsonString(message->GetName().ToString(), true, &expression);
  }
  expression += "})";
  return expression;
}

}  // namespace cef_internal
