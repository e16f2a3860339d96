/*
 * Ties the Engine interface to ChromiumEngine, whose header callers of CreateEngine() need not
 * include.
 */
#include "libcef/engine.h"

#include "libcef/browser/chromium_engine.h"

namespace cef_internal {

std::unique_ptr<Engine> CreateEngine() {
  return std::make_unique<ChromiumEngine>();
}

}  // namespace cef_internal
