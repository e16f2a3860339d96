#ifndef COMMON_CLIENT_APP_DELEGATES_H_
#define COMMON_CLIENT_APP_DELEGATES_H_

#include "common/client_app_browser.h"

namespace custom_delegates {

// Adds the browser's own delegates to `delegates`: the one that appends the browser's
// Chromium switches.
void CreateBrowserDelegates(client::ClientAppBrowser::DelegateSet& delegates);

}  // namespace custom_delegates

#endif  // COMMON_CLIENT_APP_DELEGATES_H_
