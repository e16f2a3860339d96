// The security of the page a browser shows, for its visible history entry.
#include "libcef/browser/page_controller.h"
#include "libcef/browser/ssl_status_impl.h"

namespace cef_internal {

void PageController::OnVisibleSecurityState(
    const cef_engine::protocol::security::VisibleSecurityStateChangedEvent& event) {
  browser_->history().SetSSLStatus(SSLStatusOf(event.visible_security_state));
}

}  // namespace cef_internal
