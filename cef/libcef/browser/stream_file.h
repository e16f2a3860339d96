#ifndef CEF_LIBCEF_BROWSER_STREAM_FILE_H_
#define CEF_LIBCEF_BROWSER_STREAM_FILE_H_

#include <functional>
#include <string>

namespace cef_engine::devtools {
class Connection;
}

namespace cef_internal {

// Reads the engine's stream `handle` of `session_id` to its end into the file `path`
// (replaced), writing on the user-blocking file thread, and closes the stream. `done` is told
// once, on that thread, whether the whole stream is in the file. Any thread.
void WriteStreamToFile(cef_engine::devtools::Connection* connection,
                       const std::string& session_id,
                       const std::string& handle,
                       const std::string& path,
                       std::function<void(bool ok)> done);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_STREAM_FILE_H_
