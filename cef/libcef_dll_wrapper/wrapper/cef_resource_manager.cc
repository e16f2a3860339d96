#include "include/wrapper/cef_resource_manager.h"

#include <vector>

// Until request routing is built the manager keeps its providers and hands them no request:
// every request goes to the network.
struct CefResourceManager::State {
  struct Entry {
    std::unique_ptr<Provider> provider;
    int order;
    std::string identifier;
  };
  std::vector<Entry> providers;
  UrlFilter url_filter;
  MimeTypeResolver mime_type_resolver;
};

CefResourceManager::CefResourceManager() : state_(std::make_unique<State>()) {}

CefResourceManager::~CefResourceManager() = default;

void CefResourceManager::AddContentProvider(const std::string& url,
                                            const std::string& content,
                                            const std::string& mime_type,
                                            int order,
                                            const std::string& identifier) {}

void CefResourceManager::AddDirectoryProvider(const std::string& url_path,
                                              const std::string& directory_path,
                                              int order,
                                              const std::string& identifier) {}

void CefResourceManager::AddProvider(Provider* provider, int order,
                                     const std::string& identifier) {
  state_->providers.push_back({std::unique_ptr<Provider>(provider), order, identifier});
}

void CefResourceManager::RemoveProviders(const std::string& identifier) {
  std::erase_if(state_->providers,
                [&](const State::Entry& entry) { return entry.identifier == identifier; });
}

void CefResourceManager::RemoveAllProviders() {
  state_->providers.clear();
}

void CefResourceManager::SetUrlFilter(const UrlFilter& filter) {
  state_->url_filter = filter;
}

void CefResourceManager::SetMimeTypeResolver(const MimeTypeResolver& resolver) {
  state_->mime_type_resolver = resolver;
}

cef_return_value_t CefResourceManager::OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                                            CefRefPtr<CefFrame> frame,
                                                            CefRefPtr<CefRequest> request,
                                                            CefRefPtr<CefCallback> callback) {
  return RV_CONTINUE;
}

CefRefPtr<CefResourceHandler> CefResourceManager::GetResourceHandler(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefRequest> request) {
  return nullptr;
}
