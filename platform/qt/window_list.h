#ifndef PLATFORM_QT_WINDOW_LIST_H_
#define PLATFORM_QT_WINDOW_LIST_H_

#include <memory>
#include <vector>

namespace platform {

class Window;

namespace qt {

// The windows that exist, and a reference to each one on screen so that it stays alive
// there (as AppKit's window list does). Main thread only.
class WindowList {
 public:
  static WindowList& Get();

  void Add(Window* window);
  void Remove(Window* window);
  // In the order they were made.
  const std::vector<Window*>& All() const { return windows_; }

  void KeepOnScreen(std::shared_ptr<Window> window);
  void LeaveScreen(Window* window);

 private:
  WindowList() = default;

  std::vector<Window*> windows_;
  std::vector<std::shared_ptr<Window>> on_screen_;
};

}  // namespace qt
}  // namespace platform

#endif  // PLATFORM_QT_WINDOW_LIST_H_
