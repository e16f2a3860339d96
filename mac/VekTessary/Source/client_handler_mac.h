#ifndef MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_H_
#define MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_H_

#include <memory>

#include "platform/button.h"
#include "platform/view.h"

namespace client {

// A button that draws nothing: over the whole overlay it takes every click, so nothing under
// it can be clicked. It has no action.
class Invisbutton : public platform::Button {
 public:
  explicit Invisbutton(const platform::Rect& frame);
};

// The warning overlay's view controller, as the "WarningOverlay" nib makes it: an opaque
// white, layer-backed view with an Invisbutton over all of it. Main thread.
class WarningOverlay {
 public:
  // Loads the nib "WarningOverlay": a plain view, then AwakeFromNib.
  WarningOverlay();
  WarningOverlay(const WarningOverlay&) = delete;
  WarningOverlay& operator=(const WarningOverlay&) = delete;

  // The overlay's view; it outlives the controller once it is in a window.
  std::shared_ptr<platform::View> view() const { return view_; }

 private:
  void AwakeFromNib();

  std::shared_ptr<platform::View> view_;
};

}  // namespace client

#endif  // MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_H_
