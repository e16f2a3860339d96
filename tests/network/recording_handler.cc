/*
 * Keeps a record of navigations, resource loads and external protocol launches, and lets a test
 * steer the answers through optional function members. An unset function gives the default answer.
 * Callbacks arrive on different threads, so the recorded lists share one mutex, and the getters
 * hand out copies that a test can examine without holding it.
 */
#include "network/recording_handler.h"

#include "network/intercepted_page.h"

namespace {

// Without a frame, the frame fields keep their defaults. The thread check is passed in because the
// callers expect different threads: UI for browses, IO for loads.
SeenCall Describe(CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request, bool on_thread) {
  SeenCall call;
  call.url = request->GetURL().ToString();
  if (frame) {
    call.frame_id = frame->GetIdentifier().ToString();
    call.frame_is_main = frame->IsMain();
  }
  call.transition = request->GetTransitionType();
  call.resource_type = request->GetResourceType();
  call.on_expected_thread = on_thread;
  return call;
}

}  // namespace

std::vector<SeenCall> RecordingHandler::browses() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browses_;
}

std::vector<SeenCall> RecordingHandler::loads() {
  std::lock_guard<std::mutex> lock(mutex_);
  return loads_;
}

std::vector<SeenCall> RecordingHandler::LoadsOf(const std::string& part) {
  std::vector<SeenCall> matching;
  // Searches the copy from loads(), which takes the lock itself; locking here as well would
  // deadlock, as std::mutex is not recursive. The match is a plain substring, so "/a" also finds
  // "/abc", and an empty part finds every load.
  for (const SeenCall& call : loads()) {
    if (call.url.find(part) != std::string::npos)
      matching.push_back(call);
  }
  return matching;
}

std::vector<std::string> RecordingHandler::protocol_executions() {
  std::lock_guard<std::mutex> lock(mutex_);
  return protocol_executions_;
}

bool RecordingHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefRequest> request,
                                      bool user_gesture,
                                      bool is_redirect) {
  SeenCall call = Describe(frame, request, OnUiThread());
  // Set only for browses; entries in the list of loads keep the field's default.
  call.is_redirect = is_redirect;
  {
    // The block releases the lock before the test's function runs, so that function may call
    // browses() or loads() itself.
    std::lock_guard<std::mutex> lock(mutex_);
    browses_.push_back(call);
  }
  // True cancels the navigation; without a function it goes ahead.
  return before_browse && before_browse(request);
}

cef_return_value_t RecordingHandler::OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                                          CefRefPtr<CefFrame> frame,
                                                          CefRefPtr<CefRequest> request,
                                                          CefRefPtr<CefCallback> callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.push_back(Describe(frame, request, OnIoThread()));
  }
  // The function receives the callback too, so it can hold the request and continue it later.
  return before_resource_load ? before_resource_load(request, callback) : RV_CONTINUE;
}

CefRefPtr<CefResourceHandler> RecordingHandler::GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                                   CefRefPtr<CefFrame> frame,
                                                                   CefRefPtr<CefRequest> request) {
  // Null lets the request load in the usual way.
  return resource_handler ? resource_handler(request) : nullptr;
}

CefRefPtr<CefResponseFilter> RecordingHandler::GetResourceResponseFilter(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    CefRefPtr<CefResponse> response) {
  // Null leaves the response body unfiltered. The function sees only the request, not the
  // response.
  return response_filter ? response_filter(request) : nullptr;
}

bool RecordingHandler::GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                          const CefString& origin_url,
                                          bool is_proxy,
                                          const CefString& host,
                                          int port,
                                          const CefString& realm,
                                          const CefString& scheme,
                                          CefRefPtr<CefAuthCallback> callback) {
  // Without a function the answer is false, so no credentials are supplied.
  return auth_credentials && auth_credentials(callback);
}

bool RecordingHandler::OnCertificateError(CefRefPtr<CefBrowser> browser,
                                          cef_errorcode_t cert_error,
                                          const CefString& request_url,
                                          CefRefPtr<CefSSLInfo> ssl_info,
                                          CefRefPtr<CefCallback> callback) {
  // Without a function the answer is false and the request with the bad certificate is not
  // continued.
  return certificate_error && certificate_error(cert_error, ssl_info, callback);
}

void RecordingHandler::OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefFrame> frame,
                                           CefRefPtr<CefRequest> request,
                                           bool& allow_os_execution) {
  // Only the URL is recorded. allow_os_execution is not written, so it keeps the value the caller
  // passed in.
  std::lock_guard<std::mutex> lock(mutex_);
  protocol_executions_.push_back(request->GetURL().ToString());
}
