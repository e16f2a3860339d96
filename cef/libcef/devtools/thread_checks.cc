/*
 * Reports a failed thread check on stderr, then ends the process.
 */
#include "libcef/devtools/thread_checks.h"

#include <cstdio>
#include <cstdlib>

namespace cef_engine::devtools {

void ThreadCheckFailed(const char* thread, const char* function) {
  std::fprintf(stderr, "Called off %s: %s\n", thread, function);
  // abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace cef_engine::devtools
