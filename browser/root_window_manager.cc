/*
 * Keeps the set of root windows and supplies the request contexts their browsers run in. A new
 * window is initialised with the manager as its delegate and then entered in the set; it calls
 * back when it is activated, gets a browser or is destroyed, and the last removal can end the main
 * loop. Contexts are made per request or shared, and a new one gets a handler that posts the
 * caller's callback once the context is initialised. Window state relies on the main thread, while
 * the active browser has a lock so that other threads can read it.
 */
#include "browser/root_window_manager.h"

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>

#include "browser/main_context.h"
#include "common/client_switches.h"
#include "common/extension_util.h"
#include "common/main_message_loop.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"
#include "include/wrapper/cef_closure_task.h"
#include "shared/browser/test_runner.h"

namespace client {

namespace {

using RequestContextCallback = base::OnceCallback<void(CefRefPtr<CefRequestContext>)>;

// Runs `callback` with `request_context` later on the UI thread.
void PostRequestContextCallback(RequestContextCallback callback,
                                CefRefPtr<CefRequestContext> request_context) {
  // Posting even when already on the UI thread means the callback never runs inside the call that
  // asked for the context, so the caller can finish its own setup first.
  CefPostTask(TID_UI, base::BindOnce(
                          [](RequestContextCallback callback,
                             CefRefPtr<CefRequestContext> request_context) {
                            std::move(callback).Run(request_context);
                          },
                          std::move(callback), request_context));
}

// Null once the browser process is shutting down.
RootWindowManager* WindowManager() {
  MainContext* context = MainContext::Get();
  return context ? context->GetRootWindowManager() : nullptr;
}

// The handler of every request context the manager makes: loads the extensions of the
// command line, lets the main URL open popups and hands the ready context on.
class ClientRequestContextHandler : public CefRequestContextHandler, public CefExtensionHandler {
 public:
  explicit ClientRequestContextHandler(RequestContextCallback callback)
      : callback_(std::move(callback)) {}
  ClientRequestContextHandler(const ClientRequestContextHandler&) = delete;
  ClientRequestContextHandler& operator=(const ClientRequestContextHandler&) = delete;

  // CefRequestContextHandler methods:
  void OnRequestContextInitialized(CefRefPtr<CefRequestContext> request_context) override {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
    RootWindowManager* manager = WindowManager();
    if (manager && !MainContext::Get()->UseChromeRuntime() &&
        command_line->HasSwitch(switches::kLoadExtension)) {
      // With a context per browser this method runs once for each context, so the error can be
      // logged more than once and no path is loaded.
      if (manager->request_context_per_browser()) {
        LOG(ERROR) << "Cannot mix --load-extension and --request-context-per-browser";
      } else {
        LoadExtensions(request_context, command_line->GetSwitchValue(switches::kLoadExtension));
      }
    }

    const std::string main_url = MainContext::Get()->GetMainURL(nullptr);
    // The main URL is given both as the requesting and as the top-level page, so the permission
    // covers popups opened by the main page itself and leaves other sites at their own setting.
    request_context->SetContentSetting(main_url, main_url, CEF_CONTENT_SETTING_TYPE_POPUPS,
                                       CEF_CONTENT_SETTING_VALUE_ALLOW);

    // An empty callback is normal: the GetRequestContext overload without arguments passes one.
    if (callback_)
      PostRequestContextCallback(std::move(callback_), request_context);
  }

  // CefExtensionHandler methods:
  void OnExtensionLoaded(CefRefPtr<CefExtension> extension) override {
    // An extension that finishes loading during shutdown finds no manager and is dropped.
    // AddExtension moves to the main thread by itself, so no hop is needed here.
    if (RootWindowManager* manager = WindowManager())
      manager->AddExtension(extension);
  }

  CefRefPtr<CefBrowser> GetActiveBrowser(CefRefPtr<CefExtension> extension,
                                         CefRefPtr<CefBrowser> browser,
                                         bool include_incognito) override {
    RootWindowManager* manager = WindowManager();
    // Reads the manager's locked field and touches no window. `browser` only serves to name an
    // extension in the warning and is never a fallback answer.
    CefRefPtr<CefBrowser> active_browser = manager ? manager->GetActiveBrowser() : nullptr;
    if (!active_browser) {
      CefRefPtr<CefExtension> hosted = browser ? browser->GetHost()->GetExtension() : nullptr;
      LOG(WARNING) << "No active browser available for extension "
                   << (hosted ? hosted->GetIdentifier().ToString() : std::string());
    }
    return active_browser;
  }

 private:
  // Loads every non-empty ";"-separated path of `paths`.
  void LoadExtensions(CefRefPtr<CefRequestContext> request_context, const std::string& paths) {
    // For "a;;b;" getline yields "a", an empty piece and "b", so two loads start. Passing `this`
    // makes this object the extension handler, which is how loaded extensions reach AddExtension.
    std::istringstream stream(paths);
    std::string path;
    while (std::getline(stream, path, ';')) {
      if (!path.empty())
        extension_util::LoadExtension(request_context, path, this);
    }
  }

  // Private because the reference count owns the object; an outside delete does not compile.
  ~ClientRequestContextHandler() override = default;

  RequestContextCallback callback_;

  IMPLEMENT_REFCOUNTING(ClientRequestContextHandler);
};

}  // namespace

RootWindowManager::RootWindowManager(bool terminate_when_all_windows_closed)
    : terminate_when_all_windows_closed_(terminate_when_all_windows_closed) {
  // Both switches are read once and stay fixed for the manager's life, so later windows follow the
  // same context policy as the first.
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  request_context_per_browser_ = command_line->HasSwitch(switches::kRequestContextPerBrowser);
  request_context_shared_cache_ = command_line->HasSwitch(switches::kRequestContextSharedCache);
}

RootWindowManager::~RootWindowManager() = default;

scoped_refptr<RootWindow> RootWindowManager::CreateRootWindow(
    std::unique_ptr<RootWindowConfig> config) {
  CefBrowserSettings settings;
  MainContext::Get()->PopulateBrowserSettings(&settings);
  scoped_refptr<RootWindow> root_window = RootWindow::Create(MainContext::Get()->UseViews(), nullptr);
  // Init comes before registration because OnRootWindowCreated asks the window whether it hosts an
  // extension, and a views window answers from the config that Init stores. Off the main thread
  // the registration is posted, so the returned window may not be in the set yet.
  root_window->Init(this, std::move(config), settings);
  OnRootWindowCreated(root_window);
  return root_window;
}

scoped_refptr<RootWindow> RootWindowManager::CreateRootWindowAsExtension(
    CefRefPtr<CefExtension> extension,
    const CefRect& source_bounds,
    CefRefPtr<CefWindow> parent_window,
    base::OnceClosure close_callback,
    bool with_controls,
    bool with_osr) {
  const std::string url = extension_util::GetExtensionURL(extension);
  if (url.empty()) {
    // The button that asked waits for the callback to be released.
    if (close_callback)
      std::move(close_callback).Run();
    return nullptr;
  }
  auto config = std::make_unique<RootWindowConfig>();
  config->window_type = WindowType::kExtension;
  config->with_controls = with_controls;
  config->with_osr = with_osr;
  // A views window stays hidden until its content size is known: RootWindowViews::OnAutoResize
  // then places it below `source_bounds` and shows it.
  config->initially_hidden = true;
  config->source_bounds = source_bounds;
  config->parent_window = parent_window;
  config->close_callback = std::move(close_callback);
  config->url = url;
  return CreateRootWindow(std::move(config));
}

// Extensions are matched by identifier, not by object. A window whose browser does not exist yet
// is passed over and counts as no match.
bool RootWindowManager::HasRootWindowAsExtension(CefRefPtr<CefExtension> extension) {
  for (const scoped_refptr<RootWindow>& root_window : root_windows_) {
    if (!root_window->WithExtension())
      continue;
    CefRefPtr<CefBrowser> browser = root_window->GetBrowser();
    if (!browser)
      continue;
    CefRefPtr<CefExtension> hosted = browser->GetHost()->GetExtension();
    if (hosted && hosted->GetIdentifier() == extension->GetIdentifier())
      return true;
  }
  return false;
}

scoped_refptr<RootWindow> RootWindowManager::GetWindowForBrowser(int browser_id) const {
  for (const scoped_refptr<RootWindow>& root_window : root_windows_) {
    CefRefPtr<CefBrowser> browser = root_window->GetBrowser();
    if (browser && browser->GetIdentifier() == browser_id)
      return root_window;
  }
  return nullptr;
}

scoped_refptr<RootWindow> RootWindowManager::GetActiveRootWindow() const {
  return active_root_window_;
}

CefRefPtr<CefBrowser> RootWindowManager::GetActiveBrowser() const {
  // The reference is copied under the lock, so the caller's browser object stays alive even if the
  // main thread replaces or clears the field right afterwards.
  std::lock_guard<std::mutex> lock(active_browser_lock_);
  return active_browser_;
}

void RootWindowManager::CloseAllWindows(bool force) {
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    // Unretained does not keep the manager alive, so a posted task has to run before the main
    // context destroys it.
    MainMessageLoop::Get()->PostClosure(
        base::BindOnce(&RootWindowManager::CloseAllWindows, base::Unretained(this), force));
    return;
  }
  // Closing may change the set while it is walked.
  const std::set<scoped_refptr<RootWindow>> root_windows = root_windows_;
  // The copy also holds a reference to each window, so one that leaves the set during the loop
  // stays valid until the loop ends.
  for (const scoped_refptr<RootWindow>& root_window : root_windows)
    root_window->Close(force);
}

void RootWindowManager::AddExtension(CefRefPtr<CefExtension> extension) {
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    MainMessageLoop::Get()->PostClosure(
        base::BindOnce(&RootWindowManager::AddExtension, base::Unretained(this), extension));
    return;
  }
  if (extension_util::GetExtensionURL(extension).empty())
    return;
  // Comparing identifiers keeps one entry per extension even when it arrives again as a new
  // object; a repeat returns before the windows are told.
  for (const CefRefPtr<CefExtension>& known : extensions_) {
    if (known->GetIdentifier() == extension->GetIdentifier())
      return;
  }
  extensions_.insert(extension);
  NotifyExtensionsChanged();
}

CefRefPtr<CefRequestContext> RootWindowManager::GetRequestContext() {
  // With no callback the context comes back at once and may not be initialised yet. Unlike the
  // overload below, this one does not switch threads.
  return CreateRequestContext(RequestContextCallback());
}

void RootWindowManager::GetRequestContext(RequestContextCallback callback) {
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    // A lambda stands in for a method pointer because GetRequestContext is overloaded. The
    // callback is moved along, since a OnceCallback cannot be copied.
    MainMessageLoop::Get()->PostClosure(base::BindOnce(
        [](RootWindowManager* manager, RequestContextCallback callback) {
          manager->GetRequestContext(std::move(callback));
        },
        base::Unretained(this), std::move(callback)));
    return;
  }
  CreateRequestContext(std::move(callback));
}

scoped_refptr<ImageCache> RootWindowManager::GetImageCache() {
  if (!image_cache_)
    image_cache_ = new ImageCache();
  return image_cache_;
}

void RootWindowManager::OnTest(RootWindow* root_window, int test_id) {
  test_runner::RunTest(root_window->GetBrowser(), test_id);
}

void RootWindowManager::OnExit(RootWindow* root_window) {
  // Without force a page may still refuse to close, so an exit request does not guarantee that the
  // loop ends.
  CloseAllWindows(false);
}

void RootWindowManager::OnRootWindowDestroyed(RootWindow* root_window) {
  // The set's reference may be the last one: only the address is used after this.
  const auto found = std::find_if(
      root_windows_.begin(), root_windows_.end(),
      [root_window](const scoped_refptr<RootWindow>& entry) { return entry.get() == root_window; });
  if (found != root_windows_.end())
    root_windows_.erase(found);

  // Window and browser are cleared together, and no other window is promoted: both stay null until
  // the next activation.
  if (active_root_window_.get() == root_window) {
    active_root_window_ = nullptr;
    std::lock_guard<std::mutex> lock(active_browser_lock_);
    active_browser_ = nullptr;
  }

  // When the UI thread is also the main thread, posting lets the reporting window finish its
  // teardown, such as running its close callback, before the loop is told to quit.
  if (terminate_when_all_windows_closed_ && root_windows_.empty()) {
    CefPostTask(TID_UI, base::BindOnce(&RootWindowManager::CleanupOnUIThread,
                                       base::Unretained(this)));
  }
}

void RootWindowManager::OnRootWindowActivated(RootWindow* root_window) {
  // Extension popups never become active, so the window they were opened from can stay the active
  // one. Repeated activation of the same window changes nothing.
  if (root_window->WithExtension() || root_window == active_root_window_.get())
    return;
  active_root_window_ = root_window;
  // This can still be null for a window that was just registered; OnBrowserCreated then fills the
  // field in.
  CefRefPtr<CefBrowser> browser = root_window->GetBrowser();
  std::lock_guard<std::mutex> lock(active_browser_lock_);
  active_browser_ = browser;
}

void RootWindowManager::OnBrowserCreated(RootWindow* root_window,
                                         CefRefPtr<CefBrowser> browser) {
  // A background window's browser is not recorded here; OnRootWindowActivated picks it up when
  // that window becomes active.
  if (root_window != active_root_window_.get())
    return;
  std::lock_guard<std::mutex> lock(active_browser_lock_);
  active_browser_ = browser;
}

void RootWindowManager::CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                                              const CefRect& source_bounds,
                                              CefRefPtr<CefWindow> parent_window,
                                              base::OnceClosure close_callback,
                                              bool with_osr) {
  // A second request for a shown extension opens nothing but still runs the callback, so that its
  // sender is not left waiting.
  if (HasRootWindowAsExtension(extension)) {
    if (close_callback)
      std::move(close_callback).Run();
    return;
  }
  CreateRootWindowAsExtension(extension, source_bounds, parent_window, std::move(close_callback),
                              false, with_osr);
}

void RootWindowManager::OnRootWindowCreated(scoped_refptr<RootWindow> root_window) {
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    MainMessageLoop::Get()->PostClosure(base::BindOnce(&RootWindowManager::OnRootWindowCreated,
                                                       base::Unretained(this), root_window));
    return;
  }
  root_windows_.insert(root_window);
  // Extension windows get neither the extension list nor activation. A lone normal window becomes
  // active at once, without waiting for an activation event; when a second one joins, the size is
  // 2 and the active window stays as it was.
  if (!root_window->WithExtension()) {
    root_window->OnExtensionsChanged(extensions_);
    if (root_windows_.size() == 1)
      OnRootWindowActivated(root_window.get());
  }
}

void RootWindowManager::NotifyExtensionsChanged() {
  for (const scoped_refptr<RootWindow>& root_window : root_windows_) {
    if (!root_window->WithExtension())
      root_window->OnExtensionsChanged(extensions_);
  }
}

CefRefPtr<CefRequestContext> RootWindowManager::CreateRequestContext(
    RequestContextCallback callback) {
  if (request_context_per_browser_) {
    // With the Chrome runtime and a context per browser, callers have to use the overload that
    // takes a callback.
    DCHECK(!callback.is_null() || !MainContext::Get()->UseChromeRuntime());
    CefRequestContextSettings settings;
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
    if (command_line->HasSwitch(switches::kCachePath)) {
      const std::string cache_path = command_line->GetSwitchValue(switches::kCachePath);
      // Without the shared-cache switch the time in seconds becomes a subdirectory: the path "/c"
      // at time 1000 gives "/c/1000".
      settings.cache_path = request_context_shared_cache_
                                ? cache_path
                                : cache_path + "/" + std::to_string(std::time(nullptr));
    }
    return CefRequestContext::CreateContext(settings,
                                            new ClientRequestContextHandler(std::move(callback)));
  }

  // The handler of the shared context holds only the first caller's callback, so later callbacks
  // are posted from here.
  if (shared_request_context_) {
    if (callback)
      PostRequestContextCallback(std::move(callback), shared_request_context_);
    return shared_request_context_;
  }
  // Building on the global context shares its storage while still allowing a separate handler. The
  // field has no lock, so this has to run on the main thread.
  shared_request_context_ = CefRequestContext::CreateContext(
      CefRequestContext::GetGlobalContext(), new ClientRequestContextHandler(std::move(callback)));
  return shared_request_context_;
}

void RootWindowManager::CleanupOnUIThread() {
  // The manager's reference to the images is dropped before the loop is asked to quit.
  image_cache_ = nullptr;
  MainMessageLoop::Get()->Quit();
}

}  // namespace client
