#ifndef CEF_LIBCEF_ENGINE_H_
#define CEF_LIBCEF_ENGINE_H_

#include <memory>

#include "include/cef_command_line.h"
#include "include/internal/cef_types_wrappers.h"

namespace cef_internal {

// What renders the pages. CefInitialize starts it once the framework's threads run;
// CefShutdown stops it before they stop.
class Engine {
 public:
  virtual ~Engine() = default;

  // Main thread. Starts the engine with the command line OnBeforeCommandLineProcessing left;
  // false when it cannot start.
  virtual bool Start(const CefSettings& settings, CefRefPtr<CefCommandLine> command_line) = 0;
  // Main thread. Stops a started engine.
  virtual void Stop() = 0;
};

// The engine of this build: Chromium driven over the DevTools pipe.
std::unique_ptr<Engine> CreateEngine();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_ENGINE_H_
