#ifndef PLATFORM_OPEN_PANEL_H_
#define PLATFORM_OPEN_PANEL_H_

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A modal dialog in which the user picks files to open (the NSOpenPanel stand-in). Main
// thread only.
class OpenPanel {
 public:
  // Called by RunModal in place of showing the panel; returns the chosen paths. For tests, so
  // that no panel waits for a person.
  using ModalHandler = std::function<std::vector<std::string>(const OpenPanel& panel)>;

  // Installs `handler` for every later RunModal; an empty handler shows panels again.
  static void SetModalHandlerForTesting(ModalHandler handler);

  // More than one file may be chosen; false by default.
  void SetAllowsMultipleSelection(bool allows) { allows_multiple_selection_ = allows; }
  bool AllowsMultipleSelection() const { return allows_multiple_selection_; }

  // Shows the panel application-modal; the absolute paths chosen, empty when cancelled.
  // Posted closures and timers keep running meanwhile.
  std::vector<std::string> RunModal();

 private:
  bool allows_multiple_selection_ = false;
};

}  // namespace platform

#endif  // PLATFORM_OPEN_PANEL_H_
