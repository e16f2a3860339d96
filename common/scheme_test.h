#ifndef COMMON_SCHEME_TEST_H_
#define COMMON_SCHEME_TEST_H_

#include "include/cef_scheme.h"

namespace client::scheme_test {

// Registers the custom scheme "client" as standard and CORS-enabled. No process installs a
// handler for it.
void RegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar);

}  // namespace client::scheme_test

#endif  // COMMON_SCHEME_TEST_H_
