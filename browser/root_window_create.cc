/*
 * Picks the class behind RootWindow::Create; a parent is checked and passed on only for a Views
 * window, and plays no part for a native one.
 */
#include "browser/root_window.h"
#include "browser/root_window_mac.h"
#include "browser/root_window_views.h"
#include "include/base/cef_logging.h"

namespace client {

scoped_refptr<RootWindow> RootWindow::Create(bool use_views,
                                             scoped_refptr<RootWindow> parent_window) {
  if (use_views) {
    CHECK(!parent_window || parent_window->IsViewsHosted());
    return new RootWindowViews(parent_window);
  }
  return new RootWindowMac();
}

}  // namespace client
