/*
 * Forwards the constructor's arguments to ClientHandler, with false as the base's second argument.
 */
#include "shared/browser/client_handler_std.h"

namespace client {

ClientHandlerStd::ClientHandlerStd(Delegate* delegate,
                                   bool with_controls,
                                   const std::string& startup_url)
    : ClientHandler(delegate, false, with_controls, startup_url) {}

}  // namespace client
