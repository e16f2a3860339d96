/*
 * Checks and answers the resource loads of its browsers and carries messages from their pages to
 * the router. A request first passes the URL check, may then gain the Authorization header, and
 * goes to the resource manager if it is for a test page or on through CEF's normal loading if not.
 * The browser count sets the router's lifetime, so a subclass that overrides OnAfterCreated or
 * OnBeforeClose must call these versions too.
 */
#include "shared/browser/base_client_handler.h"

#include "include/base/cef_logging.h"
#include "include/wrapper/cef_helpers.h"
#include "shared/browser/test_runner.h"
#include "shared/vek_configuration.h"

namespace client {

namespace {

const char kAuthorizationHeader[] = "Authorization";
const char kBadUrlErrorCode[] = "client_bad_url";

// Adds the HTTP Basic credential unless the request already carries the header (compared
// case-sensitively) or there is no credential to send.
void AddAuthorizationHeader(CefRefPtr<CefRequest> request, const std::string& credential) {
  if (credential.empty())
    return;
  // SetHeaderMap replaces the whole map, so the present headers are read first and written back
  // with the new one. The map is a multimap: without the loop, emplace would add a second
  // Authorization entry beside an existing one.
  CefRequest::HeaderMap headers;
  request->GetHeaderMap(headers);
  for (const auto& [name, value] : headers) {
    if (name.ToString() == kAuthorizationHeader)
      return;
  }
  // The credential must come already encoded, as nothing here applies Base64.
  headers.emplace(kAuthorizationHeader, "Basic " + credential);
  request->SetHeaderMap(headers);
}

}  // namespace

BaseClientHandler::BaseClientHandler() : resource_manager_(new CefResourceManager()) {
  test_runner::SetupResourceManager(resource_manager_, &string_resources_);
}

BaseClientHandler::~BaseClientHandler() = default;

// static
CefRefPtr<BaseClientHandler> BaseClientHandler::GetForBrowser(CefRefPtr<CefBrowser> browser) {
  // The temporary client reference lasts until the returned one has taken its own, so the raw
  // pointer stays valid in between.
  return dynamic_cast<BaseClientHandler*>(browser->GetHost()->GetClient().get());
}

void BaseClientHandler::SetStringResource(const std::string& page_path,
                                          const std::string& page_text) {
  if (!CefCurrentlyOn(TID_IO)) {
    // The call posts itself and takes the other branch once it runs on the IO thread. The bound
    // reference keeps the handler alive until then.
    CefPostTask(TID_IO, base::BindOnce(&BaseClientHandler::SetStringResource,
                                       CefRefPtr<BaseClientHandler>(this), page_path,
                                       page_text));
    return;
  }
  string_resources_[page_path] = page_text;
}

bool BaseClientHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                                 CefRefPtr<CefFrame> frame,
                                                 cef_process_id_t source_process,
                                                 CefRefPtr<CefProcessMessage> message) {
  return message_router_ &&
         message_router_->OnProcessMessageReceived(browser, frame, source_process, message);
}

void BaseClientHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  // Two browsers take the count to 2; closing one leaves 1 and the router, closing the other
  // reaches 0 and drops it.
  ++browser_count_;
  if (!message_router_)
    message_router_ = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
}

void BaseClientHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  if (--browser_count_ == 0)
    message_router_ = nullptr;
}

// Returning true cancels the navigation. TT_LINK is 0, so a link visit repeated by Back equals the
// bare flag, while a typed page has a nonzero core value and passes.
bool BaseClientHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefRequest> request,
                                       bool user_gesture,
                                       bool is_redirect) {
  // Back or forward to a page that was reached by a link.
  if (request->GetTransitionType() == TT_FORWARD_BACK_FLAG)
    return true;
  // Told only of navigations that go ahead, because the router cancels the frame's pending queries
  // here.
  if (message_router_)
    message_router_->OnBeforeBrowse(browser, frame);
  return false;
}

CefRefPtr<CefResourceRequestHandler> BaseClientHandler::GetResourceRequestHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    bool is_navigation,
    bool is_download,
    const CefString& request_initiator,
    bool& disable_default_handling) {
  // Sends the load callbacks below to this object; with null the URL check would not run.
  return this;
}

bool BaseClientHandler::OnRenderProcessUnresponsive(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefUnresponsiveProcessCallback> callback) {
  return false;
}

void BaseClientHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                                  cef_termination_status_t status,
                                                  int error_code,
                                                  const CefString& error_string) {
  if (message_router_)
    message_router_->OnRenderProcessTerminated(browser);
}

cef_return_value_t BaseClientHandler::OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                                           CefRefPtr<CefFrame> frame,
                                                           CefRefPtr<CefRequest> request,
                                                           CefRefPtr<CefCallback> callback) {
  VekConfiguration* config = VekConfiguration::get();
  const std::string url = request->GetURL().ToString();
  // Checked before the header is added, so a refused URL never gets the credential.
  if (!config->isUrlValid(url)) {
    LOG(ERROR) << "URL is not valid and resource blocked, [" << maskSecret(url) << "]";
    // Loading the error URL when it is refused too, or when the frame shows it already, would
    // only bring the frame back here.
    const std::string error_url = config->GetErrorURL(kBadUrlErrorCode);
    if (frame && config->isUrlValid(error_url) && frame->GetURL().ToString() != error_url)
      frame->LoadURL(error_url);
    return RV_CANCEL;
  }
  if (config->shouldAddAuthorizationHeader(url))
    AddAuthorizationHeader(request, config->GetHeaderCredential());
  // The built-in test pages are answered from memory and the resources, never the network.
  if (url.rfind(test_runner::GetTestURL(""), 0) == 0)
    return resource_manager_->OnBeforeResourceLoad(browser, frame, request, callback);
  // The search at position 0 matches only a URL that begins with the test prefix; one that holds
  // it later, say in its query, ends up here.
  return RV_CONTINUE;
}

CefRefPtr<CefResourceHandler> BaseClientHandler::GetResourceHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request) {
  // Pairs with OnBeforeResourceLoad: the manager has a handler only for requests it matched there,
  // and null lets the others load normally.
  return resource_manager_->GetResourceHandler(browser, frame, request);
}

CefRefPtr<CefResponseFilter> BaseClientHandler::GetResourceResponseFilter(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request,
    CefRefPtr<CefResponse> response) {
  return test_runner::GetResourceResponseFilter(browser, frame, request, response);
}

}  // namespace client
