/*
 * Declares the switch names for code that sets or reads the command line. Each is defined once in
 * client_switches.cc, so a new switch needs a line in both: with the declaration alone its users
 * fail to link, and with the definition alone the name stays private to that source file.
 */
#ifndef COMMON_CLIENT_SWITCHES_H_
#define COMMON_CLIENT_SWITCHES_H_

// Names of the command-line switches that the browser reads, without dashes.
namespace client::switches {

// The arrays have no size here, so sizeof does not work on them in including files. Compare them
// by text, since == between two of them compares addresses.
extern const char kAcceptsFirstMouse[];
extern const char kBackgroundColor[];
extern const char kCachePath[];
extern const char kEnableChromeRuntime[];
extern const char kEnableGPU[];
extern const char kExternalBeginFrameEnabled[];
extern const char kExternalMessagePump[];
extern const char kFilterChromeCommands[];
extern const char kHideChromeBubbles[];
extern const char kHideControls[];
extern const char kHideFrame[];
extern const char kHideOverlays[];
extern const char kHidePipFrame[];
extern const char kHideWindowOnClose[];
extern const char kInitialShowState[];
extern const char kLoadExtension[];
extern const char kMouseCursorChangeDisabled[];
extern const char kNoActivate[];
extern const char kOffline[];
extern const char kOffScreenFrameRate[];
extern const char kOffScreenRenderingEnabled[];
extern const char kRequestContextPerBrowser[];
extern const char kRequestContextSharedCache[];
extern const char kSharedTextureEnabled[];
extern const char kShowChromeToolbar[];
extern const char kShowUpdateRect[];
extern const char kShowWindowButtons[];
extern const char kSslClientCertificate[];
extern const char kTransparentPaintingEnabled[];
extern const char kUrl[];
extern const char kUseBottomControls[];
extern const char kUseDefaultPopup[];
extern const char kUseViews[];
extern const char kUseWindowModalDialog[];
extern const char kVekJSONPreview[];
extern const char kVekReadiness[];

}  // namespace client::switches

#endif  // COMMON_CLIENT_SWITCHES_H_
