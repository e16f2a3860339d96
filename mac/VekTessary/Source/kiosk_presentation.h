#ifndef MAC_VEKTESSARY_SOURCE_KIOSK_PRESENTATION_H_
#define MAC_VEKTESSARY_SOURCE_KIOSK_PRESENTATION_H_

#include <memory>

namespace platform {
class Window;
}

// The presentation of the application's main window, left for a while and put back as it
// was. Main thread.
class KioskPresentation {
 public:
  // Leaves it: the main window's content leaves full-screen mode, the application's
  // presentation options become the default and the window gets the normal level.
  static KioskPresentation Leave();

  // Gives the window back its level, its full-screen mode and the presentation options it
  // had, and makes it the key window; only the options when the window is gone.
  void Restore() const;

 private:
  KioskPresentation() = default;

  std::weak_ptr<platform::Window> window_;
  unsigned options_ = 0;
  int level_ = 0;
  bool full_screen_ = false;
};

#endif  // MAC_VEKTESSARY_SOURCE_KIOSK_PRESENTATION_H_
