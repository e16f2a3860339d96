#ifndef CEF_LIBCEF_NETWORK_INTERCEPTED_REQUEST_H_
#define CEF_LIBCEF_NETWORK_INTERCEPTED_REQUEST_H_

#include <memory>

#include "include/cef_frame.h"
#include "include/cef_resource_request_handler.h"
#include "libcef/network/interception_context.h"
#include "libcef/network/navigation_transitions.h"
#include "libcef/network/paused_request.h"
#include "libcef/network/response_stage.h"

namespace cef_internal {

// One request paused before it is sent: a navigation first asks CefRequestHandler::
// OnBeforeBrowse on the UI thread; then, on the IO thread, the resource request handler may
// refuse it, change it, answer it with a resource handler or ask to filter its response; the
// engine is told the outcome. A request whose browser is gone is failed.
class InterceptedRequest : public std::enable_shared_from_this<InterceptedRequest> {
 public:
  // Reader thread. Starts the handling of `paused`; `origin` tells how a document request's
  // navigation came about.
  static void Start(std::shared_ptr<InterceptionContext> context,
                    std::shared_ptr<ResponseStage> response_stage,
                    PausedRequest paused,
                    const NavigationOrigin& origin,
                    bool main_frame);

  InterceptedRequest(std::shared_ptr<InterceptionContext> context,
                     std::shared_ptr<ResponseStage> response_stage,
                     PausedRequest paused,
                     const NavigationOrigin& origin,
                     bool main_frame);
  InterceptedRequest(const InterceptedRequest&) = delete;
  InterceptedRequest& operator=(const InterceptedRequest&) = delete;

 private:
  // UI thread.
  void BeforeBrowse();
  // IO thread from here on.
  void BeforeResourceLoad();
  void AfterBeforeResourceLoad();
  // Sends the request on (with what the handler changed) or answers its CORS preflight.
  void SendOn(CefRefPtr<CefResponseFilter> filter);
  void Fail(cef_errorcode_t error);
  // The handler refused the request: it fails, a navigation after what the handler started.
  void Refuse();
  void FailRefused();
  // Posts `step` of this request to `thread`; fails the request when that is not possible.
  void PostStep(CefThreadId thread, void (InterceptedRequest::*step)());

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<ResponseStage> response_stage_;
  const PausedRequest paused_;
  const NavigationOrigin origin_;
  const bool main_frame_;
  CefRefPtr<RequestImpl> request_;
  RequestSnapshot sent_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefResourceRequestHandler> handler_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_INTERCEPTED_REQUEST_H_
