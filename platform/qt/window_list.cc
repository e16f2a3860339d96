/*
 * Keeps two lists: plain pointers to the windows that exist, and owning references to those on
 * screen, where a window appears at most once.
 */
#include "platform/qt/window_list.h"

#include <algorithm>

namespace platform::qt {

WindowList& WindowList::Get() {
  // Never deleted, so a window destroyed during program exit can still remove itself.
  static WindowList* list = new WindowList();
  return *list;
}

void WindowList::Add(Window* window) {
  windows_.push_back(window);
}

void WindowList::Remove(Window* window) {
  std::erase(windows_, window);
}

void WindowList::KeepOnScreen(std::shared_ptr<Window> window) {
  if (std::find(on_screen_.begin(), on_screen_.end(), window) == on_screen_.end())
    on_screen_.push_back(std::move(window));
}

void WindowList::LeaveScreen(Window* window) {
  std::erase_if(on_screen_, [window](const std::shared_ptr<Window>& kept) {
    return kept.get() == window;
  });
}

}  // namespace platform::qt
