/*
 * Tells CEF how to treat one custom scheme; CEF needs the same registration in every process.
 */
#include "common/scheme_test.h"

namespace client::scheme_test {

void RegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) {
  registrar->AddCustomScheme("client",
                             CEF_SCHEME_OPTION_STANDARD | CEF_SCHEME_OPTION_CORS_ENABLED);
}

}  // namespace client::scheme_test
