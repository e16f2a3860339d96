#ifndef CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_
#define CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_

#include <json/value.h>

#include <cstdint>
#include <string>

namespace cef_engine::devtools {

// The one-line JSON text the engine reads for a command: {"id":…,"method":…,"sessionId":…,
// "params":…}, without "sessionId" for "" and without "params" for null. The parameters are
// written where they are, not copied. Any thread.
std::string WriteCommand(int64_t id, const std::string& method, const Json::Value& params,
                         const std::string& session_id);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_
