/*
 * Keeps a colour mode and user colour, and shows a mode to the documents of a browser through
 * media emulation. ColorScheme is a locked store, while ColorSchemeEmulation remembers the
 * attached sessions that have documents and sends them the command. A session gets the mode
 * through its set-up when it attaches, and through the connection when SetMode changes it later.
 */
#include "libcef/browser/color_scheme.h"

#include "include/base/cef_logging.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"

namespace cef_internal {

namespace protocol = cef_engine::protocol;
using cef_engine::devtools::SessionSetUp;

namespace {

// What shows `mode` to a session's documents.
protocol::emulation::SetEmulatedMedia MediaCommand(cef_color_variant_t mode) {
  const std::string value = mode == CEF_COLOR_VARIANT_LIGHT  ? "light"
                            : mode == CEF_COLOR_VARIANT_DARK ? "dark"
                                                             : "";
  return {.features = {{{.name = "prefers-color-scheme", .value = value}}}};
}

// The reply comes after the caller has returned, so the callback holds its own copy of the session
// id. A failure is only logged.
cef_engine::devtools::ReplyCallbackOf<protocol::emulation::SetEmulatedMedia> LogFailure(
    const std::string& session_id) {
  return [session_id](const auto& reply) {
    if (!reply.ok())
      LOG(WARNING) << "The colour scheme could not be shown on session " << session_id << ": "
                   << reply.error->message;
  };
}

}  // namespace

void ColorScheme::Set(cef_color_variant_t variant, cef_color_t user_color) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Other variants leave the mode alone: DARK followed by TONAL_SPOT with a new colour keeps the
  // mode DARK and changes just the colour.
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
    // Copied so that the commands go out without the mutex held. SYSTEM is sent here too, because
    // a session may still show an earlier light or dark.
    sessions = sessions_;
  }
  for (const std::string& session_id : sessions)
    connection_->Send(MediaCommand(mode), session_id, LogFailure(session_id));
}

void ColorSchemeEmulation::OnSessionAttached(const std::shared_ptr<SessionSetUp>& set_up) {
  if (!set_up->has_documents())
    return;
  cef_color_variant_t mode;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Adding the session and reading the mode under one lock means that a concurrent SetMode
    // either finds the session in the set or has already stored the mode read here.
    sessions_.insert(set_up->session_id());
    mode = mode_;
  }
  // A new session has no emulated scheme yet, so SYSTEM needs no command.
  if (mode != CEF_COLOR_VARIANT_SYSTEM)
    set_up->Send(MediaCommand(mode), LogFailure(set_up->session_id()));
}

void ColorSchemeEmulation::OnSessionDetached(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_.erase(session_id);
}

}  // namespace cef_internal
