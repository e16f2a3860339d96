/*
 * Starts and stops the engine's tracing and saves the result as a file. Begin asks for the trace
 * as a stream; End waits for the engine's completion event, takes the stream from it and hands it
 * to WriteStreamToFile. The recording flag is read and written only on the UI thread, which is why
 * replies are posted back there before they touch it.
 */
#include "libcef/browser/tracer.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "include/base/cef_logging.h"
#include "libcef/browser/chromium_engine.h"
#include "libcef/browser/stream_file.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

namespace {

namespace tracing = cef_engine::protocol::tracing;

// A new empty file in the temporary folder for a trace; empty when none can be made.
std::string NewTraceFile() {
  std::string path = (std::filesystem::temp_directory_path() / "trace-XXXXXX.json").string();
  // The 5 is the length of ".json", the suffix mkstemps must keep. It replaces the six X's in
  // place, so `path` then holds the real name.
  const int fd = mkstemps(path.data(), 5);
  if (fd < 0)
    return std::string();
  // Only the name is needed: the file now exists, which reserves it, and is opened again when the
  // trace is written.
  close(fd);
  return path;
}

}  // namespace

// static
Tracer& Tracer::Get() {
  // Never deleted, so tasks that run late in shutdown can still reach it.
  static Tracer* tracer = new Tracer();
  return *tracer;
}

bool Tracer::Begin(const std::string& categories, CefRefPtr<CefCompletionCallback> callback) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (!OnUiThread() || !engine || engine->gone() || recording_)
    return false;
  // Set before the engine answers, so a second Begin in the meantime is refused. A failed start
  // resets it in the reply's task.
  recording_ = true;
  // End relies on this mode, as it expects a stream handle in the completion event.
  tracing::Start start{.transfer_mode = tracing::Start::TransferMode::kReturnAsStream};
  if (!categories.empty())
    start.categories = categories;
  engine->connection()->Send(start, "", [callback](const auto& reply) {
    PostWork(TID_UI, [callback, ok = reply.ok()] {
      if (!ok) {
        LOG(ERROR) << "The engine did not start tracing";
        Get().recording_ = false;
      }
      // Runs after a failed start too; the callback means that the attempt is over.
      if (callback)
        callback->OnComplete();
    });
  });
  return true;
}

bool Tracer::End(const std::string& tracing_file, CefRefPtr<CefEndTracingCallback> callback) {
  ChromiumEngine* engine = ChromiumEngine::Current();
  if (!OnUiThread() || !engine || engine->gone() || !recording_)
    return false;
  recording_ = false;
  const std::string path = tracing_file.empty() ? NewTraceFile() : tracing_file;
  cef_engine::devtools::Connection* connection = engine->connection();
  // Shared because the listener must know its own id to remove itself, and the id exists only once
  // AddEventListener has returned.
  auto listener = std::make_shared<cef_engine::devtools::Connection::ListenerId>(0);
  *listener = connection->AddEventListener(
      tracing::TracingCompleteEvent::kMethod, "",
      [connection, listener, path, callback](const cef_engine::devtools::Event& message) {
        // Removed at the first event, so that a later trace does not also get written to this
        // path.
        connection->RemoveEventListener(*listener);
        tracing::TracingCompleteEvent event;
        FromJson(message.params, &event);
        if (!event.stream || path.empty()) {
          LOG(ERROR) << "The engine's trace could not be written";
          return;
        }
        WriteStreamToFile(connection, "", *event.stream, path, [callback, path](bool ok) {
          if (ok && callback)
            PostWork(TID_UI, [callback, path] { callback->OnEndTracingComplete(path); });
        });
      });
  // Sent only after the listener is in place and its id stored; the other way round the completion
  // event could come before anyone listens.
  connection->Send(tracing::End{}, "");
  return true;
}

}  // namespace cef_internal
