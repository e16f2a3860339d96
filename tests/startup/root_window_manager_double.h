#ifndef TESTS_STARTUP_ROOT_WINDOW_MANAGER_DOUBLE_H_
#define TESTS_STARTUP_ROOT_WINDOW_MANAGER_DOUBLE_H_

#include <vector>

#include "browser/root_window_manager.h"

// Stands in for the window manager in the test programs that link
// root_window_manager_double.cc: every client::RootWindowManager made there records what it
// is asked here, and answers with the active window set here.
struct RootWindowManagerDouble {
  struct CreatedWindow {
    bool always_on_top;
    bool with_controls;
    bool with_osr;
  };

  static RootWindowManagerDouble& Get();
  void Reset() { *this = RootWindowManagerDouble(); }

  std::vector<CreatedWindow> created;
  // The force flag of every CloseAllWindows.
  std::vector<bool> close_all_forced;
  scoped_refptr<client::RootWindow> active_root_window;
};

#endif  // TESTS_STARTUP_ROOT_WINDOW_MANAGER_DOUBLE_H_
