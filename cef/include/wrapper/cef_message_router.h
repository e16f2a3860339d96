#ifndef CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#define CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_

#include <cstdint>

#include "include/base/cef_ref_counted.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

// The settings of a message router: the page functions that send a query and cancel one.
struct CefMessageRouterConfig {
  CefString js_query_function = "cefQuery";
  CefString js_cancel_function = "cefQueryCancel";
};

// The browser side of page queries (window.cefQuery): routes each query to the handlers in
// order; a query no handler takes is answered with the cancel error (-1, "The query has been
// canceled"). Main thread.
//
// The page side speaks in process messages named after the config's functions:
// js_query_function + "Msg" from the page: [query id (int), request (string), persistent
// (bool)]; js_cancel_function + "Msg" from the page: [query id]; the answer, to the frame that
// asked, js_query_function + "Msg": [query id, true, response (string)] or [query id, false,
// error code (int), error message (string)].
class CefMessageRouterBrowserSide
    : public base::RefCountedThreadSafe<CefMessageRouterBrowserSide> {
 public:
  // Answers one query. Any thread; once.
  class Callback : public virtual CefBaseRefCounted {
   public:
    virtual void Success(const CefString& response) = 0;
    virtual void Failure(int error_code, const CefString& error_message) = 0;
  };

  // Takes queries. Main thread.
  class Handler {
   public:
    virtual ~Handler() = default;
    // A query `request` with `query_id` from `frame` (`persistent`: it may be answered more
    // than once). True when this handler will answer `callback`.
    virtual bool OnQuery(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         int64_t query_id,
                         const CefString& request,
                         bool persistent,
                         CefRefPtr<Callback> callback) {
      return false;
    }
    // A query this handler took was cancelled (page gone, or cefQueryCancel).
    virtual void OnQueryCanceled(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefFrame> frame,
                                 int64_t query_id) {}
  };

  // A new router with `config`.
  static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig& config);

  // Adds `handler` (not owned; first or last in order). False when already added.
  virtual bool AddHandler(Handler* handler, bool first) = 0;
  // Removes `handler`, cancelling its pending queries. False when it was not added.
  virtual bool RemoveHandler(Handler* handler) = 0;
  // Cancels the pending queries of `browser` (all when null) for `handler` (all when null).
  virtual void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;
  // The number of pending queries of `browser` / `handler` (all when null).
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;

  // Call from the CefLifeSpanHandler / CefRequestHandler / CefClient callbacks of the same
  // name: pending queries of a closed browser, a crashed page or a navigating frame are
  // cancelled; OnProcessMessageReceived is true for the router's own messages.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) = 0;
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame,
                                        cef_process_id_t source_process,
                                        CefRefPtr<CefProcessMessage> message) = 0;

 protected:
  friend class base::RefCountedThreadSafe<CefMessageRouterBrowserSide>;
  virtual ~CefMessageRouterBrowserSide() = default;
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
