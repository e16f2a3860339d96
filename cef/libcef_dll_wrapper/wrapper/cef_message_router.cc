#include "include/wrapper/cef_message_router.h"

namespace {

// Until query routing is built the router takes no message and has no pending query.
class MessageRouterBrowserSide : public CefMessageRouterBrowserSide {
 public:
  // CefMessageRouterBrowserSide methods:
  bool AddHandler(Handler* handler, bool first) override { return false; }
  bool RemoveHandler(Handler* handler) override { return false; }
  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override {}
  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override { return 0; }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {}
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override {}
  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {}
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    return false;
  }
};

}  // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(
    const CefMessageRouterConfig& config) {
  return new MessageRouterBrowserSide();
}
