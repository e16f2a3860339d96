#ifndef CEF_INCLUDE_CEF_RESPONSE_FILTER_H_
#define CEF_INCLUDE_CEF_RESPONSE_FILTER_H_

#include <cstddef>

#include "include/cef_base.h"

// Rewrites a response body on its way to the page. IO thread; one filter per response.
class CefResponseFilter : public virtual CefBaseRefCounted {
 public:
  // Before the first piece. False leaves the body unfiltered.
  virtual bool InitFilter() = 0;
  // Reads up to `data_in_size` bytes of `data_in` (null with size 0 at the end of the body,
  // repeated for as long as the filter writes output) into `data_in_read`, and writes up to
  // `data_out_size` bytes to `data_out`, telling how many in `data_out_written`.
  // RESPONSE_FILTER_NEED_MORE_DATA asks for more input or room; RESPONSE_FILTER_DONE when
  // everything written so far is complete; RESPONSE_FILTER_ERROR fails the request.
  virtual cef_response_filter_status_t Filter(void* data_in,
                                              size_t data_in_size,
                                              size_t& data_in_read,
                                              void* data_out,
                                              size_t data_out_size,
                                              size_t& data_out_written) = 0;
};

#endif  // CEF_INCLUDE_CEF_RESPONSE_FILTER_H_
