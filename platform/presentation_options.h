#ifndef PLATFORM_PRESENTATION_OPTIONS_H_
#define PLATFORM_PRESENTATION_OPTIONS_H_

#include <string>

namespace platform {

// The application's presentation options (NSApplicationPresentationOptions). On Linux a
// full-screen view covers panels and docks, and kDisableProcessSwitching grabs the
// keyboard; the other bits are kept.
inline constexpr unsigned kPresentationDefault = 0;
inline constexpr unsigned kPresentationAutoHideDock = 1 << 0;
inline constexpr unsigned kPresentationHideDock = 1 << 1;
inline constexpr unsigned kPresentationAutoHideMenuBar = 1 << 2;
inline constexpr unsigned kPresentationHideMenuBar = 1 << 3;
inline constexpr unsigned kPresentationDisableAppleMenu = 1 << 4;
inline constexpr unsigned kPresentationDisableProcessSwitching = 1 << 5;
inline constexpr unsigned kPresentationDisableForceQuit = 1 << 6;
inline constexpr unsigned kPresentationDisableSessionTermination = 1 << 7;
inline constexpr unsigned kPresentationDisableHideApplication = 1 << 8;
inline constexpr unsigned kPresentationDisableMenuBarTransparency = 1 << 9;
inline constexpr unsigned kPresentationFullScreen = 1 << 10;
inline constexpr unsigned kPresentationAutoHideToolbar = 1 << 11;

// Why `options` is not a valid combination; "" when it is.
std::string PresentationOptionsError(unsigned options);

}  // namespace platform

#endif  // PLATFORM_PRESENTATION_OPTIONS_H_
