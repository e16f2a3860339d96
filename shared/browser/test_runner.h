#ifndef SHARED_BROWSER_TEST_RUNNER_H_
#define SHARED_BROWSER_TEST_RUNNER_H_

#include <map>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_request.h"
#include "include/cef_response.h"
#include "include/cef_response_filter.h"
#include "include/cef_stream.h"
#include "include/wrapper/cef_resource_manager.h"

namespace client::test_runner {

// "data:" + `mime_type` + ";base64," + the Base64 of `data`, URI-escaped. Any thread.
std::string GetDataURI(const std::string& data, const std::string& mime_type);

// The address of the built-in test page `path` on the test origin. Any thread.
std::string GetTestURL(const std::string& path);

// True when `url` is on the host "tests" or "localhost" and its path begins with `path` (an
// empty `path` always matches); false for a URL that does not parse. Any thread.
bool IsTestURL(const std::string& url, const std::string& path);

// Runs the test command `id` (32700 to 32717, the Tests menu's) on `browser`; nothing for
// any other id or a null browser. Main thread.
void RunTest(CefRefPtr<CefBrowser> browser, int id);

// Shows `message` in a script alert of `browser`'s page (of the active browser when `browser`
// shows an extension). Main thread.
void Alert(CefRefPtr<CefBrowser> browser, const std::string& message);

// What a request holds, as text: URL, method, headers and post data.
std::string DumpRequestContents(CefRefPtr<CefRequest> request);

// A page dumping `request`; with an allowed "Origin", `response_headers` gets the two CORS
// headers.
CefRefPtr<CefStreamReader> GetDumpResponse(CefRefPtr<CefRequest> request,
                                           CefResponse::HeaderMap& response_headers);

// Gives `manager` its providers for the test origin; `string_resources` (page path to page
// text, may be null) is borrowed and read on the IO thread. Moves to the IO thread.
void SetupResourceManager(scoped_refptr<CefResourceManager> manager,
                          std::map<std::string, std::string>* string_resources);

// The response filter for `request`'s response, or null. IO thread.
CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                       CefRefPtr<CefFrame> frame,
                                                       CefRefPtr<CefRequest> request,
                                                       CefRefPtr<CefResponse> response);

}  // namespace client::test_runner

#endif  // SHARED_BROWSER_TEST_RUNNER_H_
