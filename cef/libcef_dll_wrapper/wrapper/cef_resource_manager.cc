/*
 * Lets providers supply the responses for resource requests. OnBeforeResourceLoad wraps a request
 * in a ManagedRequest, which offers it to the providers by order until one takes it. That provider
 * later calls Continue with a handler, Continue with null to pass the request on, or Stop to end
 * the walk. A chosen handler waits in the state under the request's identifier until
 * GetResourceHandler collects it. Calls from other threads are posted to the IO thread, where the
 * unlocked state lives.
 */
#include "include/wrapper/cef_resource_manager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "include/cef_parser.h"
#include "include/cef_stream.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_stream_resource_handler.h"

namespace {

// The MIME type of a URL's file extension; "text/html" when there is none or it is unknown.
std::string MimeTypeOf(const std::string& url) {
  // The query and fragment go first, or their dots would count: "app.js?v=1.2" must give "js", not
  // "2".
  const std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a host or folder name: in "a.b/page" the dot is at 1
  // and the slash at 3, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "text/html";
  const std::string mime_type = CefGetMimeType(path.substr(dot + 1)).ToString();
  return mime_type.empty() ? "text/html" : mime_type;
}

// Serves the files of a folder for the URLs under a prefix.
class DirectoryProvider : public CefResourceManager::Provider {
 public:
  DirectoryProvider(std::string url_path, std::string directory_path)
      : url_path_(std::move(url_path)), directory_path_(std::move(directory_path)) {
    // The closing slash makes the prefix end at a folder boundary: "x/img" becomes "x/img/", which
    // does not match "x/images/a.png". The folder loses its slash instead, as OnRequest puts one
    // in.
    if (!url_path_.empty() && url_path_.back() != '/')
      url_path_ += '/';
    if (!directory_path_.empty() && directory_path_.back() == '/')
      directory_path_.pop_back();
  }

  // CefResourceManager::Provider methods:
  bool OnRequest(scoped_refptr<CefResourceManager::Request> request) override {
    const std::string url = request->url();
    if (url.compare(0, url_path_.size(), url_path_) != 0)
      return false;
    // For "x/y.js?q" and the prefix "x/", the query starts at 6, so 6 - 2 = 4 characters give
    // "y.js". Without a query or fragment the count is huge and substr stops at the end.
    const std::string relative =
        url.substr(url_path_.size(), url.find_first_of("?#", url_path_.size()) - url_path_.size());
    // Declining here passes the request to the next provider.
    if (relative.empty() || ClimbsOut(relative))
      return false;
    const std::string file = directory_path_ + "/" + relative;
    // Opening a file can block, so it happens on a file thread; Continue finds its own way back to
    // the IO thread. If no stream can be made, the null handler passes the request on to later
    // providers.
    CefPostTask(
        TID_FILE_USER_BLOCKING,
        base::BindOnce(
            [](scoped_refptr<CefResourceManager::Request> request, std::string file) {
              CefRefPtr<CefStreamReader> stream = CefStreamReader::CreateForFile(file);
              request->Continue(stream ? new CefStreamResourceHandler(request->mime_type(), stream)
                                       : nullptr);
            },
            request, file));
    return true;
  }

 private:
  // Tests the path part by part: "a/../b" has the part ".." and is refused, while "a..b/c" passes
  // this test because no part equals "..". A backslash or a percent-encoded dot anywhere also
  // refuses the path.
  static bool ClimbsOut(const std::string& relative) {
    size_t start = 0;
    while (start <= relative.size()) {
      const size_t end = std::min(relative.find('/', start), relative.size());
      const std::string part = relative.substr(start, end - start);
      if (part == ".." || part.find('\\') != std::string::npos)
        return true;
      start = end + 1;
    }
    return relative.find("%2e") != std::string::npos || relative.find("%2E") != std::string::npos;
  }

  std::string url_path_;
  std::string directory_path_;
};

}  // namespace

struct CefResourceManager::State {
  struct Entry {
    // The entry owns its provider, which is deleted with it.
    std::unique_ptr<Provider> provider;
    int order;
    uint64_t sequence;
    std::string identifier;
  };
  // Sorted by order, then by the sequence they were added in.
  std::vector<Entry> providers;
  // Starts at 1 so that every entry compares above a new request's position, whose sequence is 0,
  // even at the lowest order.
  uint64_t next_sequence = 1;
  UrlFilter url_filter;
  // Handlers chosen for requests, by request identifier, until GetResourceHandler takes them.
  std::map<uint64_t, CefRefPtr<CefResourceHandler>> chosen;
};

// A request walking the providers; the manager's state is touched on the IO thread only.
class CefResourceManager::ManagedRequest : public CefResourceManager::Request {
 public:
  ManagedRequest(scoped_refptr<CefResourceManager> manager,
                 CefResourceManager::State* state,
                 std::string url,
                 CefRefPtr<CefRequest> request,
                 CefRefPtr<CefCallback> callback)
      : manager_(manager),
        state_(state),
        url_(std::move(url)),
        mime_type_(MimeTypeOf(url_)),
        request_(request),
        callback_(callback) {}

  // Offers the request to the providers after the current one; true when one took it.
  bool OfferToNext() {
    // Finds its place by order and sequence, not by index, because providers may be inserted while
    // a request waits. With entries (0,2), (0,3), (5,1) and the position (0,2), the next offer
    // goes to (0,3).
    for (auto& entry : state_->providers) {
      if (std::make_pair(entry.order, entry.sequence) <= position_)
        continue;
      // Set before the call, so that a Continue made by this provider resumes after it.
      position_ = {entry.order, entry.sequence};
      if (entry.provider->OnRequest(this))
        return true;
    }
    return false;
  }

  // CefResourceManager::Request methods:
  std::string url() const override { return url_; }
  std::string mime_type() const override { return mime_type_; }
  CefRefPtr<CefRequest> request() const override { return request_; }
  void Continue(CefRefPtr<CefResourceHandler> handler) override {
    if (!CefCurrentlyOn(TID_IO)) {
      CefPostTask(TID_IO, base::BindOnce(&ManagedRequest::Continue, scoped_refptr(this), handler));
      return;
    }
    // The callback is cleared once the request has finished, so a late Continue is ignored.
    if (!callback_)
      return;
    if (handler) {
      // Must be stored before Finish resumes the load, since GetResourceHandler then looks for it.
      state_->chosen[request_->GetIdentifier()] = handler;
    } else if (OfferToNext()) {
      return;
    }
    Finish();
  }
  void Stop() override {
    if (!CefCurrentlyOn(TID_IO)) {
      CefPostTask(TID_IO, base::BindOnce(&ManagedRequest::Stop, scoped_refptr(this)));
      return;
    }
    Finish();
  }

 private:
  // Clears the member before resuming, so the callback runs once however often Continue or Stop is
  // called.
  void Finish() {
    CefRefPtr<CefCallback> callback = callback_;
    callback_ = nullptr;
    if (callback)
      callback->Continue();
  }

  // Keeps the state alive while the request walks.
  const scoped_refptr<CefResourceManager> manager_;
  CefResourceManager::State* const state_;
  const std::string url_;
  const std::string mime_type_;
  const CefRefPtr<CefRequest> request_;
  CefRefPtr<CefCallback> callback_;
  std::pair<int, uint64_t> position_{INT32_MIN, 0};
};

CefResourceManager::CefResourceManager() : state_(std::make_unique<State>()) {}

CefResourceManager::~CefResourceManager() = default;

void CefResourceManager::AddDirectoryProvider(const std::string& url_path,
                                              const std::string& directory_path,
                                              int order,
                                              const std::string& identifier) {
  AddProvider(new DirectoryProvider(url_path, directory_path), order, identifier);
}

// Takes ownership of the provider, which the new entry holds once this runs on the IO thread. The
// sequence is also given there, so providers of equal order rank by when they arrive on that
// thread.
void CefResourceManager::AddProvider(Provider* provider, int order, const std::string& identifier) {
  if (!CefCurrentlyOn(TID_IO)) {
    CefPostTask(TID_IO, base::BindOnce(&CefResourceManager::AddProvider, scoped_refptr(this),
                                       provider, order, identifier));
    return;
  }
  State::Entry entry{std::unique_ptr<Provider>(provider), order, state_->next_sequence++,
                     identifier};
  // Finds the spot after all entries of equal order, which keeps the vector sorted by sequence
  // too: adding order 0 to the orders 0, 0, 5 inserts at index 2.
  auto position = std::upper_bound(
      state_->providers.begin(), state_->providers.end(), entry,
      [](const State::Entry& a, const State::Entry& b) { return a.order < b.order; });
  state_->providers.insert(position, std::move(entry));
}

void CefResourceManager::SetUrlFilter(const UrlFilter& filter) {
  if (!CefCurrentlyOn(TID_IO)) {
    CefPostTask(TID_IO,
                base::BindOnce(&CefResourceManager::SetUrlFilter, scoped_refptr(this), filter));
    return;
  }
  state_->url_filter = filter;
}

cef_return_value_t CefResourceManager::OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                                            CefRefPtr<CefFrame> frame,
                                                            CefRefPtr<CefRequest> request,
                                                            CefRefPtr<CefCallback> callback) {
  if (state_->providers.empty())
    return RV_CONTINUE;
  std::string url = request->GetURL().ToString();
  // The filter changes only the URL that the providers see and the MIME type is taken from; the
  // request keeps its own.
  if (state_->url_filter)
    url = state_->url_filter.Run(url);
  scoped_refptr<ManagedRequest> managed =
      new ManagedRequest(this, state_.get(), url, request, callback);
  // The callback is used only if a provider took the request; otherwise the load goes on at once.
  // The request is reference-counted, so a provider can keep it after this returns.
  return managed->OfferToNext() ? RV_CONTINUE_ASYNC : RV_CONTINUE;
}

CefRefPtr<CefResourceHandler> CefResourceManager::GetResourceHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request) {
  // Taking the handler removes it, so it serves one request and the map does not grow; null means
  // that no provider chose one.
  auto found = state_->chosen.find(request->GetIdentifier());
  if (found == state_->chosen.end())
    return nullptr;
  CefRefPtr<CefResourceHandler> handler = found->second;
  state_->chosen.erase(found);
  return handler;
}
