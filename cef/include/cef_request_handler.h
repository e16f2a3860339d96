#ifndef CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_HANDLER_H_

#include <vector>

#include "include/cef_auth_callback.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_callback.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_request_handler.h"
#include "include/cef_ssl_info.h"
#include "include/cef_x509_certificate.h"

// Picks the client certificate of a connection. Call once, on any thread; a callback released
// unanswered selects none.
class CefSelectClientCertificateCallback : public virtual CefBaseRefCounted {
 public:
  // `cert` is one of those offered, or null for none.
  virtual void Select(CefRefPtr<CefX509Certificate> cert) = 0;
};

// Tells the framework what to do with a page that stopped responding. Call one of the two
// once; a callback released unanswered waits.
class CefUnresponsiveProcessCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Wait() = 0;
  virtual void Terminate() = 0;
};

// The browser's navigations, requests and page processes. Main thread unless a method says
// otherwise.
class CefRequestHandler : public virtual CefBaseRefCounted {
 public:
  typedef std::vector<CefRefPtr<CefX509Certificate>> X509CertificateList;

  // `frame` is about to navigate to `request` (read-only). True cancels the navigation: it
  // never reaches the network and the frame stays where it is.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefRequest> request,
                              bool user_gesture,
                              bool is_redirect) {
    return false;
  }
  // A page asks to open `target_url` with `target_disposition` (a link with a modifier key or
  // a target). True when the application opened it; false lets the framework go on
  // (CefLifeSpanHandler::OnBeforePopup for new windows).
  virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                const CefString& target_url,
                                cef_window_open_disposition_t target_disposition,
                                bool user_gesture) {
    return false;
  }
  // IO thread. The handler of `request` (`frame` may be null); null loads it unhandled.
  // Setting `disable_default_handling` keeps the framework's own handling from the request.
  virtual CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      CefRefPtr<CefRequest> request,
      bool is_navigation,
      bool is_download,
      const CefString& request_initiator,
      bool& disable_default_handling) {
    return nullptr;
  }
  // IO thread. A server at `host`:`port` (a proxy with `is_proxy`) asks for credentials for
  // `realm` with `scheme`. True when the handler answers `callback`; false cancels the request.
  virtual bool GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                  const CefString& origin_url,
                                  bool is_proxy,
                                  const CefString& host,
                                  int port,
                                  const CefString& realm,
                                  const CefString& scheme,
                                  CefRefPtr<CefAuthCallback> callback) {
    return false;
  }
  // The certificate of `request_url` was refused with `cert_error`. True when the handler
  // answers `callback` (Continue loads anyway); false cancels the request at once.
  virtual bool OnCertificateError(CefRefPtr<CefBrowser> browser,
                                  cef_errorcode_t cert_error,
                                  const CefString& request_url,
                                  CefRefPtr<CefSSLInfo> ssl_info,
                                  CefRefPtr<CefCallback> callback) {
    return false;
  }
  // A server at `host`:`port` asks for a client certificate among `certificates`. True when
  // the handler answers `callback`; false lets the framework choose (the first one).
  virtual bool OnSelectClientCertificate(CefRefPtr<CefBrowser> browser,
                                         bool is_proxy,
                                         const CefString& host,
                                         int port,
                                         const X509CertificateList& certificates,
                                         CefRefPtr<CefSelectClientCertificateCallback> callback) {
    return false;
  }
  // The browser's page stopped responding. True when the handler answers `callback`; false
  // lets the framework wait.
  virtual bool OnRenderProcessUnresponsive(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefUnresponsiveProcessCallback> callback) {
    return false;
  }
  // The process of the browser's page ended with `status` (`error_code` and `error_string`
  // from the engine). The browser stays; a new navigation starts a new process.
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                         cef_termination_status_t status,
                                         int error_code,
                                         const CefString& error_string) {}
  // The main frame has a new document (before its scripts run to the end).
  virtual void OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
