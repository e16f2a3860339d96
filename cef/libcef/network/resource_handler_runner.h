#ifndef CEF_LIBCEF_NETWORK_RESOURCE_HANDLER_RUNNER_H_
#define CEF_LIBCEF_NETWORK_RESOURCE_HANDLER_RUNNER_H_

#include <memory>
#include <string>

#include "include/cef_resource_handler.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// Lets a CefResourceHandler answer a paused request in place of the network: Open, the
// response headers, then Read until the end of the body; the engine gets the whole answer at
// once. IO thread.
class ResourceHandlerRunner : public std::enable_shared_from_this<ResourceHandlerRunner> {
 public:
  static void Start(std::shared_ptr<InterceptionContext> context,
                    const std::string& session_id,
                    const std::string& request_id,
                    CefRefPtr<CefResourceHandler> handler,
                    CefRefPtr<CefRequest> request);

  ResourceHandlerRunner(std::shared_ptr<InterceptionContext> context,
                        std::string session_id,
                        std::string request_id,
                        CefRefPtr<CefResourceHandler> handler);
  ResourceHandlerRunner(const ResourceHandlerRunner&) = delete;
  ResourceHandlerRunner& operator=(const ResourceHandlerRunner&) = delete;

 private:
  void Open(CefRefPtr<CefRequest> request);
  void ReadHeaders();
  // Reads until the handler waits, ends or fails.
  void ReadBody();
  // A Read that answered later brought `bytes_read`.
  void OnAsyncRead(int bytes_read);
  void Finish();
  void Cancel();
  // Runs `step` on the IO thread.
  void PostToIo(std::function<void(ResourceHandlerRunner*)> step);

  const std::shared_ptr<InterceptionContext> context_;
  const std::string session_id_;
  const std::string request_id_;
  CefRefPtr<CefResourceHandler> handler_;
  CefRefPtr<CefResponse> response_;
  CefString redirect_url_;
  std::string body_;
  std::string buffer_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_RESOURCE_HANDLER_RUNNER_H_
