/*
 * Builds a command's JSON text by appending its parts in turn to one string, leaving strings and
 * parameters to the json_writer functions.
 */
#include "libcef/devtools/command_writer.h"

#include "libcef/devtools/json_writer.h"

namespace cef_engine::devtools {

std::string WriteCommand(int64_t id, const std::string& method, const Json::Value& params,
                         const std::string& session_id) {
  // Id 7, "Page.enable", null and "S1" give {"id":7,"method":"Page.enable","sessionId":"S1"}.
  std::string text = "{\"id\":" + std::to_string(id) + ",\"method\":";
  AppendJsonString(method, false, &text);
  if (!session_id.empty()) {
    text += ",\"sessionId\":";
    AppendJsonString(session_id, false, &text);
  }
  if (!params.isNull()) {
    text += ",\"params\":";
    AppendJson(params, false, &text);
  }
  text += '}';
  return text;
}

}  // namespace cef_engine::devtools
