#ifndef CEF_LIBCEF_NETWORK_RESPONSE_FILTER_RUNNER_H_
#define CEF_LIBCEF_NETWORK_RESPONSE_FILTER_RUNNER_H_

#include <memory>
#include <string>

#include "include/cef_response_filter.h"
#include "libcef/network/interception_context.h"
#include "libcef/network/paused_request.h"
#include "libcef/network/response_stage.h"

namespace cef_internal {

// Answers a request paused at the response stage: the body goes through the response filter
// piece by piece (as the engine streams it) and the filter's output is what the page gets;
// headers the request's work adds are added. Without a filter the response goes on as it is.
class ResponseFilterRunner : public std::enable_shared_from_this<ResponseFilterRunner> {
 public:
  // Reader thread.
  static void Start(std::shared_ptr<InterceptionContext> context,
                    PausedRequest paused,
                    ResponseWork work);

  ResponseFilterRunner(std::shared_ptr<InterceptionContext> context,
                       PausedRequest paused,
                       ResponseWork work);
  ResponseFilterRunner(const ResponseFilterRunner&) = delete;
  ResponseFilterRunner& operator=(const ResponseFilterRunner&) = delete;

 private:
  // IO thread.
  void Init();
  // Lets the response go on unfiltered, with the added headers.
  void PassOn();
  void ReadNext();
  void OnRead(const cef_engine::devtools::ReplyOf<cef_engine::protocol::io::ReadResult>& reply);
  // IO thread: one piece of the body through the filter.
  void Filter(const std::string& piece);
  // IO thread: the body ended.
  void Finish();
  void Fail();
  bool FilterOnce(const char* data, size_t size, size_t& read);

  const std::shared_ptr<InterceptionContext> context_;
  const PausedRequest paused_;
  const ResponseWork work_;
  std::string stream_;
  std::string output_;
  bool failed_ = false;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_RESPONSE_FILTER_RUNNER_H_
