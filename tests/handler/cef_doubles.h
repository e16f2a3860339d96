#ifndef TESTS_HANDLER_CEF_DOUBLES_H_
#define TESTS_HANDLER_CEF_DOUBLES_H_

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_extension.h"
#include "include/cef_request_context.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"

// gmock doubles of the browser objects that the client handler talks to; a test wires a
// browser, its host and its main frame together with Wire().
namespace handler_test {

class MockFrame : public CefFrame {
 public:
  MOCK_METHOD(bool, IsValid, (), (override));
  MOCK_METHOD(void, Undo, (), (override));
  MOCK_METHOD(void, Redo, (), (override));
  MOCK_METHOD(void, Cut, (), (override));
  MOCK_METHOD(void, Copy, (), (override));
  MOCK_METHOD(void, Paste, (), (override));
  MOCK_METHOD(void, SelectAll, (), (override));
  MOCK_METHOD(void, LoadRequest, (CefRefPtr<CefRequest>), (override));
  MOCK_METHOD(void, LoadURL, (const CefString&), (override));
  MOCK_METHOD(void, ExecuteJavaScript, (const CefString&, const CefString&, int), (override));
  MOCK_METHOD(bool, IsMain, (), (override));
  MOCK_METHOD(bool, IsFocused, (), (override));
  MOCK_METHOD(CefString, GetName, (), (override));
  MOCK_METHOD(CefString, GetIdentifier, (), (override));
  MOCK_METHOD(CefRefPtr<CefFrame>, GetParent, (), (override));
  MOCK_METHOD(CefString, GetURL, (), (override));
  MOCK_METHOD(CefRefPtr<CefBrowser>, GetBrowser, (), (override));
  MOCK_METHOD(void, SendProcessMessage, (cef_process_id_t, CefRefPtr<CefProcessMessage>),
              (override));

  IMPLEMENT_REFCOUNTING(MockFrame);
};

class MockBrowserHost : public CefBrowserHost {
 public:
  MOCK_METHOD(CefRefPtr<CefBrowser>, GetBrowser, (), (override));
  MOCK_METHOD(void, CloseBrowser, (bool), (override));
  MOCK_METHOD(bool, TryCloseBrowser, (), (override));
  MOCK_METHOD(void, SetFocus, (bool), (override));
  MOCK_METHOD(CefWindowHandle, GetWindowHandle, (), (override));
  MOCK_METHOD(CefRefPtr<CefClient>, GetClient, (), (override));
  MOCK_METHOD(CefRefPtr<CefRequestContext>, GetRequestContext, (), (override));
  MOCK_METHOD(void, Zoom, (cef_zoom_command_t), (override));
  MOCK_METHOD(void, DownloadImage,
              (const CefString&, bool, uint32_t, bool, CefRefPtr<CefDownloadImageCallback>),
              (override));
  MOCK_METHOD(void, CloseDevTools, (), (override));
  MOCK_METHOD(int, ExecuteDevToolsMethod,
              (int, const CefString&, CefRefPtr<CefDictionaryValue>), (override));
  MOCK_METHOD(CefRefPtr<CefNavigationEntry>, GetVisibleNavigationEntry, (), (override));
  MOCK_METHOD(void, SetAccessibilityState, (cef_state_t), (override));
  MOCK_METHOD(void, SetAutoResizeEnabled, (bool, const CefSize&, const CefSize&),
              (override));
  MOCK_METHOD(CefRefPtr<CefExtension>, GetExtension, (), (override));
  MOCK_METHOD(void, SetAudioMuted, (bool), (override));
  MOCK_METHOD(bool, IsWindowRenderingDisabled, (), (override));
  MOCK_METHOD(void, WasResized, (), (override));
  MOCK_METHOD(void, WasHidden, (bool), (override));
  MOCK_METHOD(void, NotifyScreenInfoChanged, (), (override));
  MOCK_METHOD(void, Invalidate, (cef_paint_element_type_t), (override));
  MOCK_METHOD(void, SendKeyEvent, (const CefKeyEvent&), (override));
  MOCK_METHOD(void, SendMouseClickEvent,
              (const CefMouseEvent&, cef_mouse_button_type_t, bool, int), (override));
  MOCK_METHOD(void, SendMouseMoveEvent, (const CefMouseEvent&, bool), (override));
  MOCK_METHOD(void, SendMouseWheelEvent, (const CefMouseEvent&, int, int), (override));

  IMPLEMENT_REFCOUNTING(MockBrowserHost);
};

class MockBrowser : public CefBrowser {
 public:
  MOCK_METHOD(bool, IsValid, (), (override));
  MOCK_METHOD(CefRefPtr<CefBrowserHost>, GetHost, (), (override));
  MOCK_METHOD(bool, CanGoBack, (), (override));
  MOCK_METHOD(bool, CanGoForward, (), (override));
  MOCK_METHOD(void, GoBack, (), (override));
  MOCK_METHOD(void, GoForward, (), (override));
  MOCK_METHOD(bool, IsLoading, (), (override));
  MOCK_METHOD(void, Reload, (), (override));
  MOCK_METHOD(void, ReloadIgnoreCache, (), (override));
  MOCK_METHOD(void, StopLoad, (), (override));
  MOCK_METHOD(int, GetIdentifier, (), (override));
  MOCK_METHOD(bool, IsSame, (CefRefPtr<CefBrowser>), (override));
  MOCK_METHOD(bool, IsPopup, (), (override));
  MOCK_METHOD(bool, HasDocument, (), (override));
  MOCK_METHOD(CefRefPtr<CefFrame>, GetMainFrame, (), (override));
  MOCK_METHOD(CefRefPtr<CefFrame>, GetFocusedFrame, (), (override));
  MOCK_METHOD(CefRefPtr<CefFrame>, GetFrameByIdentifier, (const CefString&), (override));
  MOCK_METHOD(size_t, GetFrameCount, (), (override));
  MOCK_METHOD(void, GetFrameIdentifiers, (std::vector<CefString>&), (override));

  IMPLEMENT_REFCOUNTING(MockBrowser);
};

// A browser with its host and main frame, as the engine hands them to the handler.
struct WiredBrowser {
  WiredBrowser();
  // Drops the references that the three hold on each other.
  ~WiredBrowser();

  CefRefPtr<testing::NiceMock<MockBrowser>> browser;
  CefRefPtr<testing::NiceMock<MockBrowserHost>> host;
  CefRefPtr<testing::NiceMock<MockFrame>> main_frame;
};

// A request that keeps what the handler sets on it.
class FakeRequest : public CefRequest {
 public:
  FakeRequest(const std::string& url, cef_transition_type_t transition = TT_EXPLICIT);

  bool IsReadOnly() override { return false; }
  CefString GetURL() override { return url_; }
  void SetURL(const CefString& url) override { url_ = url; }
  CefString GetMethod() override { return "GET"; }
  void SetMethod(const CefString& method) override {}
  CefRefPtr<CefPostData> GetPostData() override { return nullptr; }
  void SetPostData(CefRefPtr<CefPostData> post_data) override {}
  void GetHeaderMap(HeaderMap& header_map) override { header_map = headers_; }
  void SetHeaderMap(const HeaderMap& header_map) override { headers_ = header_map; }
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) override;
  void Set(const CefString& url,
           const CefString& method,
           CefRefPtr<CefPostData> post_data,
           const HeaderMap& header_map) override;
  cef_resource_type_t GetResourceType() override { return RT_SUB_RESOURCE; }
  cef_transition_type_t GetTransitionType() override { return transition_; }
  uint64_t GetIdentifier() override { return 1; }

  // The headers as "name: value" lines in map order.
  std::vector<std::string> HeaderLines() const;

 private:
  CefString url_;
  cef_transition_type_t transition_;
  HeaderMap headers_;

  IMPLEMENT_REFCOUNTING(FakeRequest);
};

}  // namespace handler_test

#endif  // TESTS_HANDLER_CEF_DOUBLES_H_
