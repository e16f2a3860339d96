/*
 * Reacts to changed settings by adjusting the client window, the keyboard grab and the URL
 * whitelist, and replays the stored permissions to the registered callbacks. Both entry points
 * hold the recursive mutex throughout, so a callback may call back into the configuration on the
 * same thread. Setting names are compared in lower case, and the two window settings count as on
 * only for exactly "true".
 */
#include "shared/vek_configuration.h"

#include "common/client_switches.h"
#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"
#include "shared/vek_cef_client.h"

namespace {

constexpr char kVekUrlPreview[] = "vek-url-preview";

bool IsKeyboardKey(const std::string& key) {
  return key == "allowalttab" || key == "mutevolume" || key == "unmutevolume" ||
         key == "testexit";
}

// Both preview switches together keep every window of the preview.
bool PreviewAllowsWindows() {
  CefRefPtr<CefCommandLine> command_line =
      CefCommandLine::GetGlobalCommandLine();
  return command_line->HasSwitch(kVekUrlPreview) &&
         command_line->HasSwitch(client::switches::kVekJSONPreview);
}

}  // namespace

void VekConfiguration::ChangeCallback(const std::string& key,
                                      const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string lower_key = ToLower(key);
  LOG(ERROR) << "Change callback fired for key: " << lower_key << " : "
             << Masked(value);
  // The new value is not passed on: the grab follows the stored permission, which must already be
  // updated when this runs.
  if (IsKeyboardKey(lower_key)) {
    UpdateKeyboardGrab(lower_key);
  } else if (lower_key == "singlewindow") {
    // With both preview switches set, even "true" gives false here.
    client_->SetSingleWindow(value == "true" && !PreviewAllowsWindows());
  } else if (lower_key == "showwindowmaximized") {
    client_->SetMaximized(value == "true");
  } else if (lower_key == "startupurl") {
    LOG(ERROR) << "Start URL changed, Updating Valid URL Prefix Whitelists";
    // Setting the same list again rebuilds the cross-origin entries for the current "baseUrl".
    SetValidURLPrefix(valid_url_prefixes_);
  }
}

// A keyboard permission that is off needs the grab; one that is on gives it
// back.
void VekConfiguration::UpdateKeyboardGrab(const std::string& key) {
  const bool need = !getPermission(key);
  LOG(ERROR) << "Checking if we need a grab: " << (need ? 1 : 0);
  if (need && !keyboard_grabbed_) {
    // A failed grab leaves the flag false, so the next change that needs the grab tries again.
    keyboard_grabbed_ = client_->CheckKeys(true);
    if (!keyboard_grabbed_)
      LOG(ERROR) << "Could not grab keyboard, restrictions not in place";
  } else if (!need && keyboard_grabbed_) {
    client_->CheckKeys(false);
    keyboard_grabbed_ = false;
  }
}

void VekConfiguration::RunCallbacks() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A copy: a callback may register or replace callbacks.
  const auto callbacks = callbacks_;
  for (const auto& [key, callback] : callbacks) {
    const auto permission = permissions_.find(key);
    if (permission == permissions_.end())
      continue;
    // Taken before the call, since the callback may alter permissions_ and leave the iterator
    // invalid.
    const std::string value = permission->second ? "true" : "false";
    LOG(ERROR) << "Calling callback: " << key << " : " << value;
    callback(key, value);
  }
}
