#ifndef SHARED_BROWSER_CLIENT_HANDLER_H_
#define SHARED_BROWSER_CLIENT_HANDLER_H_

#include <log4cxx/logger.h>

#include <string>
#include <vector>

#include "include/cef_command_handler.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_display_handler.h"
#include "include/cef_download_handler.h"
#include "include/cef_drag_handler.h"
#include "include/cef_focus_handler.h"
#include "include/cef_keyboard_handler.h"
#include "include/cef_load_handler.h"
#include "include/cef_permission_handler.h"
#include "shared/browser/base_client_handler.h"

class VekUpdate;

namespace client {

// The CEF client of the browsers of one browser window: turns browser events into lock-down
// decisions, page-bridge actions and notifications for the window that owns it. Abstract: the
// reference count comes from the concrete class.
class ClientHandler : public BaseClientHandler,
                      public CefCommandHandler,
                      public CefContextMenuHandler,
                      public CefDisplayHandler,
                      public CefDownloadHandler,
                      public CefDragHandler,
                      public CefFocusHandler,
                      public CefKeyboardHandler,
                      public CefLoadHandler,
                      public CefPermissionHandler {
 public:
  // How the handler reports to the window that owns it. Main thread only.
  class Delegate {
   public:
    virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnBrowserClosing(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnBrowserClosed(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnSetAddress(const std::string& url) = 0;
    virtual void OnSetTitle(const std::string& title) = 0;
    virtual void OnSetFavicon(CefRefPtr<CefImage> image) {}
    virtual void OnSetFullscreen(bool fullscreen) = 0;
    virtual void OnAutoResize(const CefSize& new_size) = 0;
    virtual void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) = 0;
    virtual void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;
    virtual void OnTakeFocus(bool next) {}
    virtual void OnBeforeContextMenu(CefRefPtr<CefMenuModel> model) {}

   protected:
    virtual ~Delegate() = default;
  };

  // The class's log4cxx logger, "com.vek.kx.ClientHandler".
  static log4cxx::LoggerPtr logger;

  // `delegate` is borrowed. `startup_url` is not used: every browser starts at the start URL
  // built from the configuration.
  ClientHandler(Delegate* delegate, bool is_osr, bool with_controls,
                const std::string& startup_url);

  // The first page of every browser created with this handler.
  std::string GetStartupURL() const { return startup_url_; }

  void EnableFaviconDownload(bool enable) { download_favicon_images_ = enable; }

  // The window the handler reports to; null once detached. Main thread.
  Delegate* delegate() const { return delegate_; }

  // Drops the delegate; later notifications go nowhere. Moves to the main thread.
  void DetachDelegate();

  // Clears the system clipboard; the flag is not used.
  virtual void ClearCache(bool clear);

  // Ends the process at once with `exit_code`: no window closes, CEF is not shut down, no
  // static destructor runs.
  [[noreturn]] static void TerminateApp(CefRefPtr<CefBrowser> browser, int exit_code);

  // Starts the self-update from an out-of-date report, or sends the page to the error URL.
  void PerformUpdate();

  // Shows the offline emulation (`offline`) or lifts it on `browser`.
  void SetOfflineState(CefRefPtr<CefBrowser> browser, bool offline);

  // Appends the "Context Menu Test" and "Theme" submenus to `model`, checked as the test-menu
  // state and `browser`'s colour scheme are.
  void BuildTestMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefMenuModel> model);
  // Runs a command of those submenus on `browser`; false for any other id.
  bool ExecuteTestMenu(CefRefPtr<CefBrowser> browser, int command_id);

  // True when the page `browser` shows came over a secure connection.
  bool HasSSLInformation(CefRefPtr<CefBrowser> browser);
  // Opens a window describing the connection and the certificate of the page `browser`
  // shows; nothing when the browser has no such facts.
  void ShowSSLInformation(CefRefPtr<CefBrowser> browser);

  // Any thread: tell the delegate on the main thread.
  void NotifyBrowserCreated(CefRefPtr<CefBrowser> browser);
  void NotifyBrowserClosing(CefRefPtr<CefBrowser> browser);
  void NotifyBrowserClosed(CefRefPtr<CefBrowser> browser);
  void NotifyAddress(const CefString& url);
  void NotifyTitle(const CefString& title);
  void NotifyFavicon(CefRefPtr<CefImage> image);
  void NotifyFullscreen(bool fullscreen);
  void NotifyAutoResize(const CefSize& new_size);
  void NotifyLoadingState(bool is_loading, bool can_go_back, bool can_go_forward);
  void NotifyDraggableRegions(const std::vector<CefDraggableRegion>& regions);
  void NotifyTakeFocus(bool next);

  // CefClient methods:
  CefRefPtr<CefCommandHandler> GetCommandHandler() override { return this; }
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefFocusHandler> GetFocusHandler() override { return this; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefCommandHandler methods:
  bool OnChromeCommand(CefRefPtr<CefBrowser> browser,
                       int command_id,
                       cef_window_open_disposition_t disposition) override;
  bool IsChromeAppMenuItemVisible(CefRefPtr<CefBrowser> browser, int command_id) override;
  bool IsChromePageActionIconVisible(cef_chrome_page_action_icon_type_t icon_type) override;
  bool IsChromeToolbarButtonVisible(cef_chrome_toolbar_button_type_t button_type) override;

  // CefLifeSpanHandler methods:
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     const CefString& target_url,
                     const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& popup_features,
                     CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> browser,
                             CefWindowInfo& window_info,
                             CefRefPtr<CefClient>& client,
                             CefBrowserSettings& settings,
                             CefRefPtr<CefDictionaryValue>& extra_info,
                             bool* use_default_window) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;

  // CefRequestHandler methods:
  bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        const CefString& target_url,
                        cef_window_open_disposition_t target_disposition,
                        bool user_gesture) override;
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
  bool OnSelectClientCertificate(CefRefPtr<CefBrowser> browser,
                                 bool is_proxy,
                                 const CefString& host,
                                 int port,
                                 const X509CertificateList& certificates,
                                 CefRefPtr<CefSelectClientCertificateCallback> callback) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 cef_termination_status_t status,
                                 int error_code,
                                 const CefString& error_string) override;
  void OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) override;

  // CefResourceRequestHandler methods:
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefRequest> request,
                           bool& allow_os_execution) override;

  // CefContextMenuHandler methods:
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                            CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params,
                            int command_id,
                            cef_event_flags_t event_flags) override;

  // CefDisplayHandler methods:
  void OnAddressChange(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                          const std::vector<CefString>& icon_urls) override;
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                        cef_log_severity_t level,
                        const CefString& message,
                        const CefString& source,
                        int line) override;
  bool OnAutoResize(CefRefPtr<CefBrowser> browser, const CefSize& new_size) override;
  bool OnCursorChange(CefRefPtr<CefBrowser> browser,
                      CefCursorHandle cursor,
                      cef_cursor_type_t type,
                      const CefCursorInfo& custom_cursor_info) override;

  // CefDownloadHandler methods:
  bool CanDownload(CefRefPtr<CefBrowser> browser,
                   const CefString& url,
                   const CefString& request_method) override;
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override;

  // CefDragHandler methods:
  bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefDragData> drag_data,
                   cef_drag_operations_mask_t mask) override;
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefFrame> frame,
                                 const std::vector<CefDraggableRegion>& regions) override;

  // CefFocusHandler methods:
  void OnTakeFocus(CefRefPtr<CefBrowser> browser, bool next) override;
  bool OnSetFocus(CefRefPtr<CefBrowser> browser, cef_focus_source_t source) override;

  // CefKeyboardHandler methods:
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                     const CefKeyEvent& event,
                     CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override;

  // CefLoadHandler methods:
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                            bool is_loading,
                            bool can_go_back,
                            bool can_go_forward) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   cef_errorcode_t error_code,
                   const CefString& error_text,
                   const CefString& failed_url) override;

  // CefPermissionHandler methods:
  bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame,
                                      const CefString& requesting_origin,
                                      uint32_t requested_permissions,
                                      CefRefPtr<CefMediaAccessCallback> callback) override;

 protected:
  ~ClientHandler() override;

 private:
  // What the test submenus show; main thread.
  struct TestMenuState {
    bool check_item = true;
    int radio_item = 0;
    int theme_mode_index = -1;
    int theme_color_index = -1;
  };

  CefRefPtr<CefBrowser> first_browser_;
  const bool is_osr_;
  const bool with_controls_;
  std::string startup_url_;
  bool mouse_cursor_change_disabled_ = false;
  bool media_handling_disabled_ = true;
  bool offline_ = false;
  bool filter_chrome_commands_ = false;
  bool download_favicon_images_ = false;
  Delegate* delegate_;
  TestMenuState test_menu_state_;
  bool initial_navigation_ = true;
  VekUpdate* updater_;
  // The last built-in error page shown; main thread.
  std::string error_page_url_;
};

}  // namespace client

#endif  // SHARED_BROWSER_CLIENT_HANDLER_H_
