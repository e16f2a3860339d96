#ifndef SHARED_BROWSER_BASE_CLIENT_HANDLER_H_
#define SHARED_BROWSER_BASE_CLIENT_HANDLER_H_

#include <map>
#include <string>

#include "include/cef_client.h"
#include "include/cef_life_span_handler.h"
#include "include/cef_request_handler.h"
#include "include/cef_resource_request_handler.h"
#include "include/wrapper/cef_message_router.h"
#include "include/wrapper/cef_resource_manager.h"

namespace client {

// The base of every client handler: counts its browsers, keeps the message router for their
// lifetime, and checks every resource load against the allowed URL prefixes. The reference
// count comes from the concrete class.
class BaseClientHandler : public CefClient,
                          public CefLifeSpanHandler,
                          public CefRequestHandler,
                          public CefResourceRequestHandler {
 public:
  BaseClientHandler();
  BaseClientHandler(const BaseClientHandler&) = delete;
  BaseClientHandler& operator=(const BaseClientHandler&) = delete;

  // The handler that is `browser`'s client, or null when it has another client.
  static CefRefPtr<BaseClientHandler> GetForBrowser(CefRefPtr<CefBrowser> browser);

  // Stores `page_text` under `page_path` for the string provider; moves to the IO thread.
  void SetStringResource(const std::string& page_path, const std::string& page_text);

  // CefClient methods:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler methods:
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefRequestHandler methods:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override;
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) override;
  bool OnRenderProcessUnresponsive(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefUnresponsiveProcessCallback> callback) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 cef_termination_status_t status,
                                 int error_code,
                                 const CefString& error_string) override;

  // CefResourceRequestHandler methods:
  cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefRequest> request,
                                          CefRefPtr<CefCallback> callback) override;
  CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request) override;
  CefRefPtr<CefResponseFilter> GetResourceResponseFilter(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      CefRefPtr<CefResponse> response) override;

 protected:
  ~BaseClientHandler() override;

  // Answers the requests of test pages and internal extensions.
  scoped_refptr<CefResourceManager> resource_manager() const { return resource_manager_; }

 private:
  int browser_count_ = 0;
  CefRefPtr<CefMessageRouterBrowserSide> message_router_;
  scoped_refptr<CefResourceManager> resource_manager_;
  // Page path to page text; IO thread only.
  std::map<std::string, std::string> string_resources_;
};

}  // namespace client

#endif  // SHARED_BROWSER_BASE_CLIENT_HANDLER_H_
