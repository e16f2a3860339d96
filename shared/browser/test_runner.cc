#include "shared/browser/test_runner.h"

#include "include/cef_parser.h"
#include "shared/browser/response_filter_test.h"

namespace client::test_runner {

namespace {

// Where the built-in test pages are served.
const char kTestOrigin[] = "https://tests/";
const char kTestHost[] = "tests";
const char kLocalHost[] = "localhost";

}  // namespace

std::string GetDataURI(const std::string& data, const std::string& mime_type) {
  return "data:" + mime_type + ";base64," +
         CefURIEncode(CefBase64Encode(data.data(), data.size()), false).ToString();
}

std::string GetTestURL(const std::string& path) {
  return kTestOrigin + path;
}

bool IsTestURL(const std::string& url, const std::string& path) {
  CefURLParts parts;
  if (!CefParseURL(url, parts))
    return false;
  const std::string host = parts.host.ToString();
  const std::string url_path = parts.path.ToString();
  return (host == kTestHost || host == kLocalHost) &&
         url_path.compare(0, path.size(), path) == 0;
}

void SetupResourceManager(scoped_refptr<CefResourceManager> manager,
                          std::map<std::string, std::string>* string_resources) {}

CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                       CefRefPtr<CefFrame> frame,
                                                       CefRefPtr<CefRequest> request,
                                                       CefRefPtr<CefResponse> response) {
  return response_filter_test::GetResourceResponseFilter(browser, frame, request, response);
}

}  // namespace client::test_runner
