/*
 * Declares a ClientHandler subclass that adds only its construction and its reference counting.
 */
#ifndef SHARED_BROWSER_CLIENT_HANDLER_STD_H_
#define SHARED_BROWSER_CLIENT_HANDLER_STD_H_

#include "shared/browser/client_handler.h"

namespace client {

// The client handler of a windowed browser.
class ClientHandlerStd : public ClientHandler {
 public:
  ClientHandlerStd(Delegate* delegate, bool with_controls, const std::string& startup_url);
  ClientHandlerStd(const ClientHandlerStd&) = delete;
  ClientHandlerStd& operator=(const ClientHandlerStd&) = delete;

 private:
  // Private, so that releasing the last reference is what destroys the handler; it cannot live on
  // the stack.
  ~ClientHandlerStd() override = default;

  IMPLEMENT_REFCOUNTING(ClientHandlerStd);
};

}  // namespace client

#endif  // SHARED_BROWSER_CLIENT_HANDLER_STD_H_
