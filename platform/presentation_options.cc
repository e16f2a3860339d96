/*
 * Tests a set of presentation option bits against the rules for combining them and returns the
 * text of the first rule broken, so a set that breaks several reports only the earliest.
 */
#include "platform/presentation_options.h"

namespace platform {

namespace {

// True when at least one of `bits` is set, not necessarily all of them.
bool Has(unsigned options, unsigned bits) {
  return (options & bits) != 0;
}

}  // namespace

std::string PresentationOptionsError(unsigned options) {
  const bool any_dock = Has(options, kPresentationHideDock | kPresentationAutoHideDock);
  if (Has(options, kPresentationHideDock) && Has(options, kPresentationAutoHideDock))
    return "hide Dock and auto-hide Dock exclude each other";
  if (Has(options, kPresentationHideMenuBar) && Has(options, kPresentationAutoHideMenuBar))
    return "hide menu bar and auto-hide menu bar exclude each other";
  // Auto-hiding the Dock is not enough here: 8 | 1 is refused, 8 | 2 passes.
  if (Has(options, kPresentationHideMenuBar) && !Has(options, kPresentationHideDock))
    return "hide menu bar needs hide Dock";
  if (Has(options, kPresentationAutoHideMenuBar) && !any_dock)
    return "auto-hide menu bar needs hide Dock or auto-hide Dock";
  constexpr unsigned kNeedingDock =
      kPresentationDisableProcessSwitching | kPresentationDisableForceQuit |
      kPresentationDisableSessionTermination | kPresentationDisableMenuBarTransparency;
  if (Has(options, kNeedingDock) && !any_dock)
    return "disabling process switching, force quit, session termination or menu bar "
           "transparency needs hide Dock or auto-hide Dock";
  // The menu bar bit has already been checked for a Dock bit, so 2048 + 1024 + 4 fails above,
  // while adding 1 passes.
  if (Has(options, kPresentationAutoHideToolbar) &&
      !(Has(options, kPresentationFullScreen) && Has(options, kPresentationAutoHideMenuBar)))
    return "auto-hide toolbar needs full screen and auto-hide menu bar";
  return "";
}

}  // namespace platform
