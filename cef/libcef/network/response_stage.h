#ifndef CEF_LIBCEF_NETWORK_RESPONSE_STAGE_H_
#define CEF_LIBCEF_NETWORK_RESPONSE_STAGE_H_

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_response.h"
#include "include/cef_response_filter.h"

namespace cef_internal {

// What to do with the response of a request that asked to see it.
struct ResponseWork {
  // The filter of the body, or null.
  CefRefPtr<CefResponseFilter> filter;
  // Headers added to the response (the CORS answers of the cross-origin whitelist).
  CefResponse::HeaderMap added_headers;
};

// The requests of one browser whose responses are awaited. Any thread.
class ResponseStage {
 public:
  ResponseStage() = default;
  ResponseStage(const ResponseStage&) = delete;
  ResponseStage& operator=(const ResponseStage&) = delete;

  void Expect(const std::string& request_id, ResponseWork work);
  // The work of a response; nullopt when none was expected.
  std::optional<ResponseWork> Take(const std::string& request_id);

 private:
  std::mutex mutex_;
  std::map<std::string, ResponseWork> expected_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_RESPONSE_STAGE_H_
