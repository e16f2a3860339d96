/*
 * Defines client::RootWindowManager so that its calls land in one process-wide record and no
 * window is opened or closed. Creating and closing append to the record's vectors, while the two
 * getters answer from the active window placed there. The record outlives each manager, so entries
 * pile up until Reset.
 */
#include "tests/startup/root_window_manager_double.h"

RootWindowManagerDouble& RootWindowManagerDouble::Get() {
  static RootWindowManagerDouble* const record = new RootWindowManagerDouble();
  return *record;
}

namespace client {

RootWindowManager::RootWindowManager(bool terminate_when_all_windows_closed)
    : terminate_when_all_windows_closed_(terminate_when_all_windows_closed) {}

RootWindowManager::~RootWindowManager() = default;

scoped_refptr<RootWindow> RootWindowManager::CreateRootWindow(
    std::unique_ptr<RootWindowConfig> config) {
  // The flags fill CreatedWindow by position; all three are bools, so a swapped pair would still
  // compile.
  RootWindowManagerDouble::Get().created.push_back(
      {config->always_on_top, config->with_controls, config->with_osr});
  return nullptr;
}

scoped_refptr<RootWindow> RootWindowManager::GetActiveRootWindow() const {
  return RootWindowManagerDouble::Get().active_root_window;
}

CefRefPtr<CefBrowser> RootWindowManager::GetActiveBrowser() const {
  scoped_refptr<RootWindow> window = RootWindowManagerDouble::Get().active_root_window;
  return window ? window->GetBrowser() : nullptr;
}

void RootWindowManager::CloseAllWindows(bool force) {
  RootWindowManagerDouble::Get().close_all_forced.push_back(force);
}

}  // namespace client
