/*
 * Keeps a pointer to the current context: the constructor sets it, the destructor clears it, and
 * Get returns it.
 */
#include "browser/main_context.h"

#include "include/base/cef_logging.h"

namespace client {

namespace {

MainContext* g_main_context = nullptr;

}  // namespace

MainContext* MainContext::Get() {
  return g_main_context;
}

MainContext::MainContext() {
  DCHECK(!g_main_context);
  g_main_context = this;
}

MainContext::~MainContext() {
  g_main_context = nullptr;
}

}  // namespace client
