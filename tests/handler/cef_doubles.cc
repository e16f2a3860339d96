/*
 * Wires three mocks so that browser, host and main frame lead to one another, and implements the
 * request double's header storage. The wiring makes a reference cycle, which the destructor has to
 * break.
 */
#include "handler/cef_doubles.h"

namespace handler_test {

using testing::Return;

WiredBrowser::WiredBrowser()
    : browser(new testing::NiceMock<MockBrowser>()),
      host(new testing::NiceMock<MockBrowserHost>()),
      main_frame(new testing::NiceMock<MockFrame>()) {
  ON_CALL(*browser, GetHost()).WillByDefault(Return(host));
  ON_CALL(*browser, GetMainFrame()).WillByDefault(Return(main_frame));
  ON_CALL(*browser, IsValid()).WillByDefault(Return(true));
  ON_CALL(*host, GetBrowser()).WillByDefault(Return(browser));
  ON_CALL(*main_frame, IsMain()).WillByDefault(Return(true));
  ON_CALL(*main_frame, IsValid()).WillByDefault(Return(true));
  ON_CALL(*main_frame, GetBrowser()).WillByDefault(Return(browser));
}

// Return() holds counted references, so the default actions keep the mocks alive in a ring.
// VerifyAndClear removes those actions along with the expectations, after which the last outside
// reference can free each mock.
WiredBrowser::~WiredBrowser() {
  testing::Mock::VerifyAndClear(browser.get());
  testing::Mock::VerifyAndClear(host.get());
  testing::Mock::VerifyAndClear(main_frame.get());
}

FakeRequest::FakeRequest(const std::string& url, cef_transition_type_t transition)
    : url_(url), transition_(transition) {}

CefString FakeRequest::GetHeaderByName(const CefString& name) {
  auto it = headers_.find(name);
  // A missing header reads as an empty string, the same as one with an empty value.
  return it == headers_.end() ? CefString() : it->second;
}

void FakeRequest::SetHeaderByName(const CefString& name,
                                  const CefString& value,
                                  bool overwrite) {
  auto it = headers_.find(name);
  // A new name is added whatever `overwrite` says; the flag matters only for a name already there.
  if (it == headers_.end())
    headers_.emplace(name, value);
  else if (overwrite)
    it->second = value;
}

void FakeRequest::Set(const CefString& url,
                      const CefString& method,
                      CefRefPtr<CefPostData> post_data,
                      const HeaderMap& header_map) {
  // Method and post data are dropped, matching the getters, which answer "GET" and null.
  url_ = url;
  headers_ = header_map;
}

std::vector<std::string> FakeRequest::HeaderLines() const {
  std::vector<std::string> lines;
  for (const auto& [name, value] : headers_)
    lines.push_back(name.ToString() + ": " + value.ToString());
  return lines;
}

}  // namespace handler_test
