#include "browser/root_window_manager.h"

#include "browser/main_context.h"
#include "common/main_message_loop.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"

namespace client {

RootWindowManager::RootWindowManager(bool terminate_when_all_windows_closed)
    : terminate_when_all_windows_closed_(terminate_when_all_windows_closed) {}

RootWindowManager::~RootWindowManager() = default;

scoped_refptr<RootWindow> RootWindowManager::CreateRootWindow(
    std::unique_ptr<RootWindowConfig> config) {
  CefBrowserSettings settings;
  MainContext::Get()->PopulateBrowserSettings(&settings);
  // This program has no window kind to make yet.
  LOG(ERROR) << "No root window can be created for " << config->url;
  return nullptr;
}

scoped_refptr<RootWindow> RootWindowManager::GetActiveRootWindow() const {
  return active_root_window_;
}

CefRefPtr<CefBrowser> RootWindowManager::GetActiveBrowser() const {
  std::lock_guard<std::mutex> lock(active_browser_lock_);
  return active_browser_;
}

void RootWindowManager::CloseAllWindows(bool force) {
  if (!MainMessageLoop::Get()->RunsTasksOnCurrentThread()) {
    MainMessageLoop::Get()->PostClosure(
        base::BindOnce(&RootWindowManager::CloseAllWindows, base::Unretained(this), force));
    return;
  }
  // Closing may change the set while it is walked.
  const std::set<scoped_refptr<RootWindow>> windows = root_windows_;
  for (const scoped_refptr<RootWindow>& window : windows)
    window->Close(force);
}

}  // namespace client
