/*
 * Defines the switch names as character arrays, one for each declaration in the header, so that
 * code setting a switch and code looking it up share one spelling. An argument such as --url=x is
 * looked up as "url".
 */
#include "common/client_switches.h"

namespace client::switches {

// A const at namespace scope has internal linkage by default. The header's extern declaration,
// seen first through the include, gives these arrays external linkage; without it other source
// files that use them would fail to link. The entries are in alphabetical order, ignoring case, as
// they are in the header.
const char kAcceptsFirstMouse[] = "accepts-first-mouse";
const char kBackgroundColor[] = "background-color";
const char kCachePath[] = "cache-path";
const char kEnableChromeRuntime[] = "enable-chrome-runtime";
const char kEnableGPU[] = "enable-gpu";
const char kExternalBeginFrameEnabled[] = "external-begin-frame-enabled";
const char kExternalMessagePump[] = "external-message-pump";
const char kFilterChromeCommands[] = "filter-chrome-commands";
const char kHideChromeBubbles[] = "hide-chrome-bubbles";
const char kHideControls[] = "hide-controls";
const char kHideFrame[] = "hide-frame";
const char kHideOverlays[] = "hide-overlays";
const char kHidePipFrame[] = "hide-pip-frame";
const char kHideWindowOnClose[] = "hide-window-on-close";
const char kInitialShowState[] = "initial-show-state";
const char kLoadExtension[] = "load-extension";
const char kMouseCursorChangeDisabled[] = "mouse-cursor-change-disabled";
const char kNoActivate[] = "no-activate";
const char kOffline[] = "offline";
const char kOffScreenFrameRate[] = "off-screen-frame-rate";
const char kOffScreenRenderingEnabled[] = "off-screen-rendering-enabled";
const char kRequestContextPerBrowser[] = "request-context-per-browser";
const char kRequestContextSharedCache[] = "request-context-shared-cache";
const char kSharedTextureEnabled[] = "shared-texture-enabled";
const char kShowChromeToolbar[] = "show-chrome-toolbar";
const char kShowUpdateRect[] = "show-update-rect";
const char kShowWindowButtons[] = "show-window-buttons";
const char kSslClientCertificate[] = "ssl-client-certificate";
const char kTransparentPaintingEnabled[] = "transparent-painting-enabled";
const char kUrl[] = "url";
const char kUseBottomControls[] = "use-bottom-controls";
const char kUseDefaultPopup[] = "use-default-popup";
const char kUseViews[] = "use-views";
const char kUseWindowModalDialog[] = "use-window-modal-dialog";
const char kVekJSONPreview[] = "vek-json-preview";
const char kVekReadiness[] = "vek-readiness";

}  // namespace client::switches
