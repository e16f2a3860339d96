/*
 * Lets a test watch and steer what the browser does with requests through one object that serves
 * as client, request handler and resource request handler. Each getter returns the same object, so
 * navigations and the resource loads that follow end up in one record. A test sets the hooks
 * before it hands the object to a page, then reads the recorded calls to see what was asked, in
 * which frame and with which transition type.
 */
#ifndef TESTS_NETWORK_RECORDING_HANDLER_H_
#define TESTS_NETWORK_RECORDING_HANDLER_H_

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/cef_request_handler.h"
#include "include/cef_resource_request_handler.h"

// What a handler was asked about one request.
struct SeenCall {
  // The full URL with its origin, so tests can compare it with the server's origin plus a path.
  std::string url;
  std::string frame_id;
  bool frame_is_main = false;
  // Holds a core type and may carry flag bits as well, such as TT_LINK | TT_FORWARD_BACK_FLAG, so
  // compare the whole value.
  cef_transition_type_t transition = TT_EXPLICIT;
  cef_resource_type_t resource_type = RT_SUB_RESOURCE;
  bool is_redirect = false;
  // Noted while the call runs, because the test body reads it later from its own thread.
  bool on_expected_thread = false;
};

// A client whose request handlers record every call and answer through the hooks a test sets
// (by default: let everything go on).
class RecordingHandler : public CefClient,
                         public CefRequestHandler,
                         public CefResourceRequestHandler {
 public:
  // Returning true cancels the navigation before any resource load is asked about.
  std::function<bool(CefRefPtr<CefRequest>)> before_browse;
  // RV_CONTINUE_ASYNC postpones the decision until the callback is used; dropping the callback
  // unused cancels the request.
  std::function<cef_return_value_t(CefRefPtr<CefRequest>, CefRefPtr<CefCallback>)>
      before_resource_load;
  // A null result leaves the request to the network.
  std::function<CefRefPtr<CefResourceHandler>(CefRefPtr<CefRequest>)> resource_handler;
  // A null result passes the body on unfiltered.
  std::function<CefRefPtr<CefResponseFilter>(CefRefPtr<CefRequest>)> response_filter;
  // To answer, continue the callback with credentials and return true; false gives up and leaves
  // the server's refusal page showing.
  std::function<bool(CefRefPtr<CefAuthCallback>)> auth_credentials;
  // Returning false refuses the connection.
  std::function<bool(cef_errorcode_t, CefRefPtr<CefSSLInfo>, CefRefPtr<CefCallback>)>
      certificate_error;

  // Returned by value, so a result in hand does not grow as more calls arrive.
  std::vector<SeenCall> browses();
  std::vector<SeenCall> loads();
  // The loads of URLs that contain `part`.
  std::vector<SeenCall> LoadsOf(const std::string& part);
  std::vector<std::string> protocol_executions();

  // CefClient methods:
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // CefRequestHandler methods:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool user_gesture,
                      bool is_redirect) override;
  // Hands back this object whatever the request is, so frames, workers and downloads are not told
  // apart here.
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) override {
    return this;
  }
  bool GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                          const CefString& origin_url,
                          bool is_proxy,
                          const CefString& host,
                          int port,
                          const CefString& realm,
                          const CefString& scheme,
                          CefRefPtr<CefAuthCallback> callback) override;
  bool OnCertificateError(CefRefPtr<CefBrowser> browser,
                          cef_errorcode_t cert_error,
                          const CefString& request_url,
                          CefRefPtr<CefSSLInfo> ssl_info,
                          CefRefPtr<CefCallback> callback) override;

  // CefResourceRequestHandler methods:
  cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefRequest> request,
                                          CefRefPtr<CefCallback> callback) override;
  CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request) override;
  CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                         CefRefPtr<CefFrame> frame,
                                                         CefRefPtr<CefRequest> request,
                                                         CefRefPtr<CefResponse> response) override;
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefRequest> request,
                           bool& allow_os_execution) override;

 private:
  std::mutex mutex_;
  std::vector<SeenCall> browses_;
  std::vector<SeenCall> loads_;
  std::vector<std::string> protocol_executions_;

  // One reference count serves all three interfaces. Create the object with new and hold it in a
  // CefRefPtr, since the last release deletes it.
  IMPLEMENT_REFCOUNTING(RecordingHandler);
};

#endif  // TESTS_NETWORK_RECORDING_HANDLER_H_
