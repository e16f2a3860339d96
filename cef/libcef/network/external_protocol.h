#ifndef CEF_LIBCEF_NETWORK_EXTERNAL_PROTOCOL_H_
#define CEF_LIBCEF_NETWORK_EXTERNAL_PROTOCOL_H_

#include <memory>
#include <string>

#include "libcef/network/interception_context.h"

namespace cef_internal {

// A navigation to a scheme the engine does not load (mailto:, custom app schemes): the
// resource request handler's OnProtocolExecution decides on the IO thread whether the URL is
// handed to the system (xdg-open, without a shell); by default it is not.
class ExternalProtocol {
 public:
  // True for URLs whose scheme the engine hands to the system instead of loading.
  static bool Handles(const std::string& url);
  // Reader thread.
  static void Start(std::shared_ptr<InterceptionContext> context,
                    const std::string& frame_id,
                    const std::string& url,
                    bool main_frame);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_EXTERNAL_PROTOCOL_H_
