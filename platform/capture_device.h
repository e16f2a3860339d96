#ifndef PLATFORM_CAPTURE_DEVICE_H_
#define PLATFORM_CAPTURE_DEVICE_H_

#include <functional>
#include <string>

namespace platform {

// Media types (AVMediaType).
inline constexpr char kMediaTypeAudio[] = "soun";
inline constexpr char kMediaTypeVideo[] = "vide";

// Whether the user let the program use a kind of capture device (AVAuthorizationStatus).
enum class AuthorizationStatus {
  kNotDetermined = 0,
  kRestricted = 1,
  kDenied = 2,
  kAuthorized = 3,
};

// Camera and microphone permission (the AVCaptureDevice stand-in). Linux asks no
// per-program consent: audio and video are authorized, other media types denied.
class CaptureDevice {
 public:
  // Any thread.
  static AuthorizationStatus AuthorizationStatusForMediaType(const std::string& media_type);

  // Any thread: asks for access and calls `completion` with the answer on another thread,
  // never the main one, so a main thread waiting for the answer is never needed.
  static void RequestAccessForMediaType(const std::string& media_type,
                                        std::function<void(bool granted)> completion);
};

}  // namespace platform

#endif  // PLATFORM_CAPTURE_DEVICE_H_
