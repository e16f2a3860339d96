#include "libcef/browser/color_scheme.h"

#include "include/base/cef_logging.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

namespace protocol = cef_engine::protocol;

void ColorScheme::Set(cef_color_variant_t variant, cef_color_t user_color) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (variant == CEF_COLOR_VARIANT_SYSTEM || variant == CEF_COLOR_VARIANT_LIGHT ||
      variant == CEF_COLOR_VARIANT_DARK) {
    mode_ = variant;
  }
  color_ = user_color;
}

cef_color_variant_t ColorScheme::mode() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mode_;
}

cef_color_t ColorScheme::color() {
  std::lock_guard<std::mutex> lock(mutex_);
  return color_;
}

ColorSchemeEmulation::ColorSchemeEmulation(cef_engine::devtools::Connection* connection,
                                           cef_color_variant_t mode)
    : connection_(connection), mode_(mode) {}

void ColorSchemeEmulation::SetMode(cef_color_variant_t mode) {
  std::set<std::string> sessions;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
    sessions = sessions_;
  }
  for (const std::string& session_id : sessions)
    Send(session_id, mode, nullptr);
}

void ColorSchemeEmulation::OnSessionAttached(const std::string& session_id,
                                             const std::string& target_type,
                                             std::function<void()> ready) {
  if (target_type != "page" && target_type != "iframe") {
    ready();
    return;
  }
  cef_color_variant_t mode;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.insert(session_id);
    mode = mode_;
  }
  if (mode == CEF_COLOR_VARIANT_SYSTEM) {
    ready();
    return;
  }
  Send(session_id, mode, std::move(ready));
}

void ColorSchemeEmulation::OnSessionDetached(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_.erase(session_id);
}

void ColorSchemeEmulation::Send(const std::string& session_id, cef_color_variant_t mode,
                                std::function<void()> done) {
  const std::string value = mode == CEF_COLOR_VARIANT_LIGHT  ? "light"
                            : mode == CEF_COLOR_VARIANT_DARK ? "dark"
                                                             : "";
  protocol::emulation::SetEmulatedMedia command{
      .features = {{{.name = "prefers-color-scheme", .value = value}}}};
  connection_->Send(command, session_id, [session_id, done](const auto& reply) {
    if (!reply.ok())
      LOG(WARNING) << "The colour scheme could not be shown on session " << session_id << ": "
                   << reply.error->message;
    if (done)
      done();
  });
}

}  // namespace cef_internal
