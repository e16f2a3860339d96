#ifndef CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_
#define CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_

#include <json/value.h>
#include <json/writer.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace cef_engine::devtools {

// Writes commands as the one-line JSON text the engine reads, with one JSON writer and one
// stream made once and used for every command. Any thread; one command at a time.
class CommandWriter {
 public:
  CommandWriter();
  CommandWriter(const CommandWriter&) = delete;
  CommandWriter& operator=(const CommandWriter&) = delete;

  // {"id":…,"method":…,"sessionId":…,"params":…}, without "sessionId" for "" and without
  // "params" for null. The parameters are written where they are, not copied.
  std::string Write(int64_t id, const std::string& method, const Json::Value& params,
                    const std::string& session_id);

 private:
  std::mutex mutex_;
  const std::unique_ptr<Json::StreamWriter> writer_;
  std::ostringstream stream_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_COMMAND_WRITER_H_
