/*
 * Builds the start URL from the configuration and the global switches, sets up each new browser,
 * and turns CEF's callbacks into Notify calls for the owning window. Creation and close go through
 * the base class first, because it counts browsers and holds the message router. The title,
 * favicon, loading and similar notifications carry no browser, so the delegate cannot tell from
 * them which browser they came from.
 */
#include "shared/browser/client_handler.h"

#include "common/client_switches.h"
#include "common/extension_util.h"
#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"
#include "include/cef_extension.h"
#include "shared/browser/client_download_image_callback.h"
#include "shared/log_proxy_appender.h"
#include "shared/vek_configuration.h"
#include "shared/vek_update.h"

namespace client {

namespace {

const char kReadinessSuffix[] = "#readiness-check";
const char kPreviewSuffix[] = "?preview=";

bool HasGlobalSwitch(const char* name) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  return command_line && command_line->HasSwitch(name);
}

// The readiness switch wins when both are set: loader URL "L" gives "L#readiness-check", and only
// without that switch does a preview value "p" give "L?preview=p".
std::string BuildStartupURL(const std::string& loader_url) {
  if (HasGlobalSwitch(switches::kVekReadiness))
    return loader_url + kReadinessSuffix;
  if (HasGlobalSwitch(switches::kVekJSONPreview)) {
    // HasGlobalSwitch returned true, so the command line is not null here. The value is appended
    // as given and must already be fit for a query.
    return loader_url + kPreviewSuffix +
           CefCommandLine::GetGlobalCommandLine()
               ->GetSwitchValue(switches::kVekJSONPreview)
               .ToString();
  }
  return loader_url;
}

}  // namespace

log4cxx::LoggerPtr ClientHandler::logger =
    log4cxx::Logger::getLogger("com.vek.kx.ClientHandler");

ClientHandler::ClientHandler(Delegate* delegate, bool is_osr, bool with_controls,
                             const std::string& startup_url)
    : is_osr_(is_osr),
      with_controls_(with_controls),
      delegate_(delegate),
      updater_(VekUpdate::Get()) {
  LOG(INFO) << "Client Handler Startup";
  mouse_cursor_change_disabled_ = HasGlobalSwitch(switches::kMouseCursorChangeDisabled);
  offline_ = HasGlobalSwitch(switches::kOffline);
  filter_chrome_commands_ = HasGlobalSwitch(switches::kFilterChromeCommands);

  const std::string loader_url = VekConfiguration::get()->GetLoaderURL();
  startup_url_ = BuildStartupURL(loader_url);
  LOG(INFO) << "Loading start URL [" << maskSecret(startup_url_)
            << "] Loader URL: " << maskSecret(loader_url);
}

ClientHandler::~ClientHandler() = default;

void ClientHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  BaseClientHandler::OnAfterCreated(browser);
  if (offline_)
    SetOfflineState(browser, true);

  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  if (CefRefPtr<CefExtension> extension = host->GetExtension()) {
    // The new sizes come back through OnAutoResize, kept between 20x20 and 1000x1000.
    host->SetAutoResizeEnabled(true, CefSize(20, 20), CefSize(1000, 1000));
    if (extension_util::IsInternalExtension(extension->GetPath()))
      extension_util::AddInternalExtensionToResourceManager(extension, resource_manager());
  }

  // Later browsers of this handler do not replace the first while it is held.
  if (!first_browser_)
    first_browser_ = browser;
  host->SetAccessibilityState(HasGlobalSwitch(switches::kVekReadiness) ? STATE_ENABLED
                                                                       : STATE_DISABLED);
  NotifyBrowserCreated(browser);
  VekConfiguration::get()->RunCallbacks();
}

// Runs before the browser is destroyed, so the handler's own reference and the log appender's
// browser are dropped here. Returning false lets CEF go on with the close.
bool ClientHandler::DoClose(CefRefPtr<CefBrowser> browser) {
  NotifyBrowserClosing(browser);
  first_browser_ = nullptr;
  if (std::shared_ptr<log4cxx::LogProxyAppender> appender = log4cxx::LogProxyAppender::Find())
    appender->setBrowser(nullptr);
  return false;
}

void ClientHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  // The base call drops the router with the last browser, so it is already gone when the window is
  // notified.
  BaseClientHandler::OnBeforeClose(browser);
  NotifyBrowserClosed(browser);
}

void ClientHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  NotifyTitle(title);
}

void ClientHandler::OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                                       const std::vector<CefString>& icon_urls) {
  if (icon_urls.empty() || !download_favicon_images_)
    return;
  // Only the first icon is fetched. True marks it as a favicon, so no cookies are sent; 16 is the
  // size limit, and if every version is larger the smallest is scaled down to it; false allows the
  // cache. The result arrives in NotifyFavicon.
  browser->GetHost()->DownloadImage(icon_urls[0], true, 16, false,
                                    new ClientDownloadImageCallback(this));
}

void ClientHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  NotifyFullscreen(fullscreen);
}

bool ClientHandler::OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                                     cef_log_severity_t level,
                                     const CefString& message,
                                     const CefString& source,
                                     int line) {
  return false;
}

bool ClientHandler::OnAutoResize(CefRefPtr<CefBrowser> browser, const CefSize& new_size) {
  NotifyAutoResize(new_size);
  // True tells CEF that the resize is handled, so it applies no default of its own.
  return true;
}

bool ClientHandler::OnCursorChange(CefRefPtr<CefBrowser> browser,
                                   CefCursorHandle cursor,
                                   cef_cursor_type_t type,
                                   const CefCursorInfo& custom_cursor_info) {
  // True claims the change as handled, which leaves the cursor as it is; false lets CEF set it.
  return mouse_cursor_change_disabled_;
}

void ClientHandler::OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                              CefRefPtr<CefFrame> frame,
                                              const std::vector<CefDraggableRegion>& regions) {
  NotifyDraggableRegions(regions);
}

void ClientHandler::OnTakeFocus(CefRefPtr<CefBrowser> browser, bool next) {
  NotifyTakeFocus(next);
}

void ClientHandler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                         bool is_loading,
                                         bool can_go_back,
                                         bool can_go_forward) {
  // CEF also reports the end of loading after a failure or a cancel, so the first load clears the
  // flag even if no page appeared.
  if (!is_loading)
    initial_navigation_ = false;
  NotifyLoadingState(is_loading, can_go_back, can_go_forward);
}

}  // namespace client
