#include "shared/browser/test_runner.h"

#include <set>

#include "common/resource_util.h"
#include "common/string_util.h"
#include "include/cef_parser.h"
#include "include/wrapper/cef_helpers.h"
#include "include/wrapper/cef_stream_resource_handler.h"
#include "shared/browser/response_filter_test.h"

namespace client::test_runner {

namespace {

// Where the built-in test pages are served.
const char kTestOrigin[] = "https://tests/";
const char kTestHost[] = "tests";
const char kLocalHost[] = "localhost";
const char kNoDataPage[] = "<html><body>No data available</body></html>";

// A test-origin URL without a file extension gets ".html" before its query or fragment.
std::string RequestUrlFilter(const std::string& url) {
  if (url.rfind(kTestOrigin, 0) != 0)
    return url;
  size_t split = url.find('?');
  if (split == std::string::npos)
    split = url.find('#');
  const std::string base = url.substr(0, split);
  const std::string suffix = split == std::string::npos ? std::string() : url.substr(split);
  if (base.substr(base.rfind('/') + 1).find('.') != std::string::npos)
    return url;
  return base + ".html" + suffix;
}

CefRefPtr<CefResourceHandler> HtmlHandler(CefRefPtr<CefStreamReader> stream,
                                          const CefResponse::HeaderMap& headers) {
  return new CefStreamResourceHandler(200, "OK", "text/html", headers, stream);
}

CefRefPtr<CefStreamReader> TextStream(std::string text) {
  return CefStreamReader::CreateForData(text.data(), text.size());
}

// Answers the test origin's "request.html" with a dump of the request.
class RequestDumpResourceProvider : public CefResourceManager::Provider {
 public:
  explicit RequestDumpResourceProvider(const std::string& url) : url_(url) {}

  bool OnRequest(scoped_refptr<CefResourceManager::Request> request) override {
    if (request->url() != url_)
      return false;
    CefResponse::HeaderMap headers;
    CefRefPtr<CefStreamReader> stream = GetDumpResponse(request->request(), headers);
    request->Continue(HtmlHandler(stream, headers));
    return true;
  }

 private:
  const std::string url_;
};

// Answers `pages` of the test origin from the client handler's string resources.
class StringResourceProvider : public CefResourceManager::Provider {
 public:
  StringResourceProvider(const std::set<std::string>& pages,
                         std::map<std::string, std::string>* resources)
      : pages_(pages), resources_(resources) {}

  bool OnRequest(scoped_refptr<CefResourceManager::Request> request) override {
    const std::string url = request->url();
    if (url.rfind(kTestOrigin, 0) != 0)
      return false;
    const std::string page = url.substr(sizeof(kTestOrigin) - 1);
    if (!pages_.count(page))
      return false;
    // A listed page is answered even when nothing has been stored for it, so the request does not
    // fall through to the directory provider.
    auto found = resources_->find(page);
    request->Continue(HtmlHandler(
        TextStream(found == resources_->end() ? kNoDataPage : found->second), {}));
    return true;
  }

 private:
  const std::set<std::string> pages_;
  // Borrowed and searched again on each request: the map has to outlive the provider, and text
  // stored later is served without a new setup.
  std::map<std::string, std::string>* const resources_;
};

}  // namespace

std::string GetDataURI(const std::string& data, const std::string& mime_type) {
  // Base64 text can contain '+', '/' and '=', which the URI encoding turns into percent escapes.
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
  // The host must match exactly, the path only at its start: "/request" as `path` also accepts
  // "/request.html". A non-empty `path` needs its leading slash, because the parsed path has one.
  return (host == kTestHost || host == kLocalHost) &&
         url_path.compare(0, path.size(), path) == 0;
}

std::string DumpRequestContents(CefRefPtr<CefRequest> request) {
  std::string dump = "URL: " + request->GetURL().ToString() +
                     "\nMethod: " + request->GetMethod().ToString();
  CefRequest::HeaderMap headers;
  request->GetHeaderMap(headers);
  if (!headers.empty()) {
    dump += "\nHeaders:";
    for (const auto& [name, value] : headers)
      dump += "\n\t" + name.ToString() + ": " + value.ToString();
  }
  CefRefPtr<CefPostData> post_data = request->GetPostData();
  if (!post_data || post_data->GetElementCount() == 0)
    return dump;
  dump += "\nPost Data:";
  CefPostData::ElementVector elements;
  post_data->GetElements(elements);
  for (const CefRefPtr<CefPostDataElement>& element : elements) {
    if (element->GetType() == PDE_TYPE_BYTES) {
      std::string bytes(element->GetBytesCount(), '\0');
      // GetBytes returns how many bytes it really copied, and shrinking to that count keeps
      // unfilled zeros out of the dump.
      bytes.resize(element->GetBytes(bytes.size(), bytes.data()));
      dump += "\n\tBytes: " + (bytes.empty() ? std::string("(empty)") : bytes);
    } else if (element->GetType() == PDE_TYPE_FILE) {
      dump += "\n\tFile: " + element->GetFile().ToString();
    }
  }
  return dump;
}

CefRefPtr<CefStreamReader> GetDumpResponse(CefRefPtr<CefRequest> request,
                                           CefResponse::HeaderMap& response_headers) {
  CefRequest::HeaderMap headers;
  request->GetHeaderMap(headers);
  std::string origin;
  for (const auto& [name, value] : headers) {
    // HTTP header names do not depend on case, so the name is lowered before comparing; the first
    // match decides.
    if (AsciiStrToLower(name.ToString()) == "origin") {
      origin = value.ToString();
      break;
    }
  }
  if (!origin.empty() && (origin.rfind(std::string("https://") + kTestHost, 0) == 0 ||
                          origin.rfind(std::string("http://") + kLocalHost, 0) == 0)) {
    response_headers.emplace("Access-Control-Allow-Origin", origin);
    response_headers.emplace("Access-Control-Allow-Headers", "My-Custom-Header");
  }
  return TextStream("<html><body bgcolor=\"white\"><pre>" + DumpRequestContents(request) +
                    "</pre></body></html>");
}

void SetupResourceManager(scoped_refptr<CefResourceManager> manager,
                          std::map<std::string, std::string>* string_resources) {
  // Called on another thread, the function posts itself to the IO thread and returns before the
  // providers are installed.
  if (!CefCurrentlyOn(TID_IO)) {
    CefPostTask(TID_IO, base::BindOnce(&SetupResourceManager, manager, string_resources));
    return;
  }
  const std::string origin = kTestOrigin;
  manager->SetUrlFilter(base::BindRepeating(&RequestUrlFilter));
  // Lower order numbers are asked first, so the generated pages at 0 win over files of the same
  // name in the directory at 100.
  manager->AddProvider(new RequestDumpResourceProvider(origin + "request.html"), 0,
                       std::string());
  if (string_resources) {
    manager->AddProvider(
        new StringResourceProvider({"get_source.html", "get_text.html"}, string_resources), 0,
        std::string());
  }
  // Without a resource directory only the generated pages are served.
  std::string resource_dir;
  if (GetResourceDir(resource_dir))
    manager->AddDirectoryProvider(origin, resource_dir, 100, std::string());
}

CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                       CefRefPtr<CefFrame> frame,
                                                       CefRefPtr<CefRequest> request,
                                                       CefRefPtr<CefResponse> response) {
  return response_filter_test::GetResourceResponseFilter(browser, frame, request, response);
}

}  // namespace client::test_runner
