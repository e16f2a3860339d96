#ifndef MAC_VEKTESSARY_SOURCE_VEKTESSARY_MAC_H_
#define MAC_VEKTESSARY_SOURCE_VEKTESSARY_MAC_H_

// Exit statuses of the browser's start-up. Besides these: 255 when the configuration cannot
// be loaded or another instance holds the lock, CEF's exit code when CEF does not initialise,
// and 0 after the last window has closed.
inline constexpr int kExitStatusFrameworkNotLoaded = 1;
inline constexpr int kExitStatusNoTemporaryFolder = 2;

#endif  // MAC_VEKTESSARY_SOURCE_VEKTESSARY_MAC_H_
