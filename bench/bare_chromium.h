#ifndef BENCH_BARE_CHROMIUM_H_
#define BENCH_BARE_CHROMIUM_H_

#include <chrono>
#include <memory>
#include <string>

#include "include/wrapper/cef_scoped_temp_dir.h"
#include "libcef/devtools/engine.h"

// A Chromium of a benchmark's own, started with the switches, features and preferences the
// framework starts it with, so that a comparison with the framework measures the framework
// alone; one page made as the framework makes its pages, attached over the pipe.
class BareChromium {
 public:
  BareChromium();

  // False when Chromium did not start or the page was not attached.
  bool ok() const { return !session_.empty(); }
  cef_engine::devtools::Connection* connection() { return engine_->connection(); }
  // The page's session; its target id is also its main frame's id.
  const std::string& session() const { return session_; }
  const std::string& target_id() const { return target_id_; }

  // Sends `method` to the page's session and waits for the reply.
  cef_engine::devtools::Reply Call(const std::string& method, const Json::Value& params);

 private:
  CefScopedTempDir profile_;
  std::unique_ptr<cef_engine::devtools::Engine> engine_;
  std::string target_id_;
  std::string session_;
};

#endif  // BENCH_BARE_CHROMIUM_H_
