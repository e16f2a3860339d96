#ifndef SHARED_BROWSER_RESPONSE_FILTER_TEST_H_
#define SHARED_BROWSER_RESPONSE_FILTER_TEST_H_

#include "include/cef_browser.h"
#include "include/cef_request.h"
#include "include/cef_response.h"
#include "include/cef_response_filter.h"

namespace client::response_filter_test {

// A find-and-replace filter for the test pages under "/response_filter", a pass-through
// filter for URLs that begin with the switch `filter-url`; null for every other response.
// IO thread.
CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                       CefRefPtr<CefFrame> frame,
                                                       CefRefPtr<CefRequest> request,
                                                       CefRefPtr<CefResponse> response);

}  // namespace client::response_filter_test

#endif  // SHARED_BROWSER_RESPONSE_FILTER_TEST_H_
