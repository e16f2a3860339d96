/*
 * Answers permission questions from the media type alone, with no prompt and no stored state.
 */
#include "platform/capture_device.h"

#include <thread>

namespace platform {

AuthorizationStatus CaptureDevice::AuthorizationStatusForMediaType(
    const std::string& media_type) {
  if (media_type == kMediaTypeAudio || media_type == kMediaTypeVideo)
    return AuthorizationStatus::kAuthorized;
  return AuthorizationStatus::kDenied;
}

void CaptureDevice::RequestAccessForMediaType(const std::string& media_type,
                                              std::function<void(bool granted)> completion) {
  const bool granted =
      AuthorizationStatusForMediaType(media_type) == AuthorizationStatus::kAuthorized;
  // Nothing joins this thread, so `completion` must own, or be sure to outlive, whatever it uses.
  std::thread([completion = std::move(completion), granted] {
    // Calling an empty std::function would throw and end the process.
    if (completion)
      completion(granted);
  }).detach();
}

}  // namespace platform
