#include "browser/root_window.h"
#include "browser/root_window_mac.h"
#include "include/base/cef_logging.h"

namespace client {

scoped_refptr<RootWindow> RootWindow::Create(bool use_views,
                                             scoped_refptr<RootWindow> parent_window) {
  if (use_views) {
    DCHECK(!parent_window || parent_window->IsViewsHosted());
    LOG(ERROR) << "Views windows are not available; opening a native window.";
  }
  return new RootWindowMac();
}

}  // namespace client
