#ifndef CEF_INCLUDE_WRAPPER_CEF_RESOURCE_MANAGER_H_
#define CEF_INCLUDE_WRAPPER_CEF_RESOURCE_MANAGER_H_

#include <memory>
#include <string>

#include "include/base/cef_callback.h"
#include "include/base/cef_ref_counted.h"
#include "include/cef_browser.h"
#include "include/cef_callback.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/wrapper/cef_helpers.h"

// Answers requests from an ordered list of providers (lowest order first; equal orders in the
// order they were added). Made on any thread; used and deleted on the IO thread: calls made
// elsewhere are posted there.
class CefResourceManager
    : public base::RefCountedThreadSafe<CefResourceManager, CefDeleteOnThread<TID_IO>> {
 public:
  // Maps a request URL to the URL providers see (e.g. adds a file extension).
  typedef base::RepeatingCallback<std::string(const std::string& url)> UrlFilter;

  class Request;

  // A source of resources. IO thread.
  class Provider {
   public:
    virtual ~Provider() = default;
    // `request` is offered: return true and call request->Continue (now or later) with a
    // handler or null, or call request->Stop; return false to pass it to the next provider.
    virtual bool OnRequest(scoped_refptr<Request> request) = 0;
    // A request this provider accepted was cancelled before it continued.
    virtual void OnRequestCanceled(scoped_refptr<Request> request) {}
  };

  // One request on its way through the providers. Any thread.
  class Request : public base::RefCountedThreadSafe<Request> {
   public:
    // The URL after the manager's URL filter.
    virtual std::string url() const = 0;
    // The MIME type of url() by its file extension ("text/html" when unknown).
    virtual std::string mime_type() const = 0;
    // The request itself (read-only).
    virtual CefRefPtr<CefRequest> request() const = 0;
    // Answers with `handler`, or passes the request to the next provider with null.
    virtual void Continue(CefRefPtr<CefResourceHandler> handler) = 0;
    // Ends the search: the request goes to the network.
    virtual void Stop() = 0;

   protected:
    friend class base::RefCountedThreadSafe<Request>;
    virtual ~Request() = default;
  };

  CefResourceManager();
  CefResourceManager(const CefResourceManager&) = delete;
  CefResourceManager& operator=(const CefResourceManager&) = delete;

  // Serves the files under `directory_path` for URLs under `url_path` (read on the file thread;
  // a path that climbs out of the folder or names no file passes the request on).
  void AddDirectoryProvider(const std::string& url_path,
                            const std::string& directory_path,
                            int order,
                            const std::string& identifier);
  // Adds `provider`, which the manager owns from now on.
  void AddProvider(Provider* provider, int order, const std::string& identifier);
  // Replaces the URL filter; null restores the default (the URL unchanged).
  void SetUrlFilter(const UrlFilter& filter);

  // IO thread. Offers `request` to the providers: RV_CONTINUE_ASYNC until one decides, then
  // `callback` is continued (a handler waits for GetResourceHandler); RV_CONTINUE when there
  // are no providers.
  cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefRequest> request,
                                          CefRefPtr<CefCallback> callback);
  // IO thread. The handler a provider chose for `request`; null when none did.
  CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request);

 private:
  friend struct CefDeleteOnThread<TID_IO>;
  ~CefResourceManager();

  struct State;
  class ManagedRequest;
  std::unique_ptr<State> state_;
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_RESOURCE_MANAGER_H_
