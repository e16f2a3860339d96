#ifndef CEF_LIBCEF_MENU_CONTEXT_MENU_H_
#define CEF_LIBCEF_MENU_CONTEXT_MENU_H_

#include <memory>
#include <string>

#include "include/cef_context_menu_handler.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/menu/page_point_query.h"

namespace platform {
class View;
}

namespace cef_internal {

// The context menu of one browser. A right click asks the page what is at that point; the
// menu starts with the framework's own items for it, the client's CefContextMenuHandler may
// change it (an empty menu shows nothing), and then the handler's RunContextMenu or the
// platform's pop-up at the pointer shows it. A chosen command goes to OnContextMenuCommand and,
// when the handler leaves it, to the framework's own commands; OnContextMenuDismissed ends
// every menu that was shown. Main thread.
class ContextMenu : public std::enable_shared_from_this<ContextMenu> {
 public:
  explicit ContextMenu(BrowserInternal* browser);
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  // The right button went down at `at` (view coordinates, origin top left) of `view`, which
  // shows the pop-up; without a view only the handler's RunContextMenu can show the menu.
  void Open(const CefMouseEvent& at, std::shared_ptr<platform::View> view);

 private:
  // What one menu works with from its opening to its end.
  struct Shown;

  // The page answered for the point of `at`.
  void OnPagePoint(const CefMouseEvent& at, std::weak_ptr<platform::View> view, PagePoint point);
  void Run(std::shared_ptr<Shown> shown, std::weak_ptr<platform::View> view);
  void Execute(const std::shared_ptr<Shown>& shown, int command_id, cef_event_flags_t flags);
  void Dismiss(const std::shared_ptr<Shown>& shown);

  BrowserInternal* const browser_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_CONTEXT_MENU_H_
