/*
 * Derives a window's starting settings from a command line, and passes browser lookups and
 * extension changes on to the window manager or delegate.
 */
#include "browser/root_window.h"

#include "browser/main_context.h"
#include "browser/root_window_manager.h"
#include "common/client_switches.h"

namespace client {

// Members initialise in declaration order, so command_line is set before the others read it;
// this-> avoids the parameter of the same name, which may be null.
RootWindowConfig::RootWindowConfig(CefRefPtr<CefCommandLine> command_line)
    : command_line(command_line ? command_line : MainContext::Get()->GetCommandLine()),
      with_controls(!this->command_line->HasSwitch(switches::kHideControls)),
      url(MainContext::Get()->GetMainURL(this->command_line)) {}

scoped_refptr<RootWindow> RootWindow::GetForBrowser(int browser_id) {
  RootWindowManager* manager = MainContext::Get()->GetRootWindowManager();
  return manager ? manager->GetWindowForBrowser(browser_id) : nullptr;
}

void RootWindow::OnExtensionsChanged(const ExtensionSet& extensions) {
  for (const CefRefPtr<CefExtension>& extension : extensions)
    delegate_->CreateExtensionWindow(extension, CefRect(), nullptr, base::OnceClosure(),
                                     WithWindowlessRendering());
}

}  // namespace client
