#ifndef TESTS_HANDLER_CEF_DOUBLES_H_
#define TESTS_HANDLER_CEF_DOUBLES_H_

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_extension.h"
#include "include/cef_request_context.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_ssl_status.h"

// gmock doubles of the browser objects that the client handler talks to; a test wires a
// browser, its host and its main frame together with Wire().
namespace handler_test {

// A method without an action returns gmock's default: false, an empty string or a null reference.
// A frame made on its own therefore says that it is neither valid nor main, while the one in
// WiredBrowser says both.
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
  // The tests watch navigation here; nothing is loaded, so GetURL does not change after a call.
  MOCK_METHOD(void, LoadURL, (const CefString&), (override));
  // Takes the code, the script URL and the start line. No script runs, so a test that needs the
  // text has to capture the first argument in an action.
  MOCK_METHOD(void, ExecuteJavaScript, (const CefString&, const CefString&, int), (override));
  MOCK_METHOD(void, GetSource, (CefRefPtr<CefStringVisitor>), (override));
  MOCK_METHOD(void, GetText, (CefRefPtr<CefStringVisitor>), (override));
  MOCK_METHOD(bool, IsMain, (), (override));
  MOCK_METHOD(bool, IsFocused, (), (override));
  MOCK_METHOD(CefString, GetName, (), (override));
  MOCK_METHOD(CefString, GetIdentifier, (), (override));
  MOCK_METHOD(CefRefPtr<CefFrame>, GetParent, (), (override));
  MOCK_METHOD(CefString, GetURL, (), (override));
  MOCK_METHOD(CefRefPtr<CefBrowser>, GetBrowser, (), (override));
  // The first argument is the process the message is meant for, the second the message itself,
  // which tests save to inspect a reply.
  MOCK_METHOD(void, SendProcessMessage, (cef_process_id_t, CefRefPtr<CefProcessMessage>),
              (override));

  IMPLEMENT_REFCOUNTING(MockFrame);
};

// Overrides the whole interface, because the class could not be instantiated while a pure virtual
// method remained. WiredBrowser sets just GetBrowser(), so GetClient() and GetRequestContext()
// return null until a test gives them an action.
class MockBrowserHost : public CefBrowserHost {
 public:
  MOCK_METHOD(CefRefPtr<CefBrowser>, GetBrowser, (), (override));
  // Closing has no effect of its own: no life span callback follows, and a test that needs one
  // must call the handler itself.
  MOCK_METHOD(void, CloseBrowser, (bool), (override));
  MOCK_METHOD(bool, TryCloseBrowser, (), (override));
  MOCK_METHOD(void, SetFocus, (bool), (override));
  MOCK_METHOD(CefWindowHandle, GetWindowHandle, (), (override));
  MOCK_METHOD(CefRefPtr<CefClient>, GetClient, (), (override));
  MOCK_METHOD(CefRefPtr<CefRequestContext>, GetRequestContext, (), (override));
  MOCK_METHOD(void, Zoom, (cef_zoom_command_t), (override));
  // The callback is not run unless a test's action does so; the same holds for the PDF and file
  // dialog methods below.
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
  MOCK_METHOD(int, GetWindowlessFrameRate, (), (override));
  MOCK_METHOD(void, Print, (), (override));
  MOCK_METHOD(void, PrintToPDF,
              (const CefString&, const CefPdfPrintSettings&, CefRefPtr<CefPdfPrintCallback>),
              (override));
  MOCK_METHOD(void, RunFileDialog,
              (cef_file_dialog_mode_t, const CefString&, const CefString&,
               const std::vector<CefString>&, CefRefPtr<CefRunFileDialogCallback>),
              (override));
  MOCK_METHOD(void, WasResized, (), (override));
  MOCK_METHOD(void, WasHidden, (bool), (override));
  MOCK_METHOD(void, NotifyScreenInfoChanged, (), (override));
  MOCK_METHOD(void, Invalidate, (cef_paint_element_type_t), (override));
  MOCK_METHOD(void, SendKeyEvent, (const CefKeyEvent&), (override));
  MOCK_METHOD(void, SendMouseClickEvent,
              (const CefMouseEvent&, cef_mouse_button_type_t, bool, int), (override));
  MOCK_METHOD(void, SendMouseMoveEvent, (const CefMouseEvent&, bool), (override));
  MOCK_METHOD(void, SendMouseWheelEvent, (const CefMouseEvent&, int, int), (override));
  MOCK_METHOD(void, SendTouchEvent, (const CefTouchEvent&), (override));
  MOCK_METHOD(void, ImeSetComposition,
              (const CefString&, const std::vector<CefCompositionUnderline>&, const CefRange&,
               const CefRange&),
              (override));
  MOCK_METHOD(void, ImeCommitText, (const CefString&, const CefRange&, int), (override));
  MOCK_METHOD(void, ImeFinishComposingText, (bool), (override));
  MOCK_METHOD(void, ImeCancelComposition, (), (override));
  MOCK_METHOD(void, DragTargetDragEnter,
              (CefRefPtr<CefDragData>, const CefMouseEvent&, cef_drag_operations_mask_t),
              (override));
  MOCK_METHOD(void, DragTargetDragOver, (const CefMouseEvent&, cef_drag_operations_mask_t),
              (override));
  MOCK_METHOD(void, DragTargetDragLeave, (), (override));
  MOCK_METHOD(void, DragTargetDrop, (const CefMouseEvent&), (override));
  MOCK_METHOD(void, DragSourceEndedAt, (int, int, cef_drag_operations_mask_t), (override));
  MOCK_METHOD(void, DragSourceSystemDragEnded, (), (override));

  // Supplies the reference counting methods that the CEF base class declares. The macro ends in a
  // private section, so it stands last in the class.
  IMPLEMENT_REFCOUNTING(MockBrowserHost);
};

// Without an action, IsSame() is false even for the browser itself and GetIdentifier() is 0. Code
// that compares browsers or keys them by identifier needs these set by the test.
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
  // Fills an output argument, so without an action the caller's vector stays as it was.
  MOCK_METHOD(void, GetFrameIdentifiers, (std::vector<CefString>&), (override));

  IMPLEMENT_REFCOUNTING(MockBrowser);
};

// A browser with its host and main frame, as the engine hands them to the handler.
struct WiredBrowser {
  // Sets default actions with ON_CALL, not expectations, so a test may call the wired getters any
  // number of times or override them with its own.
  WiredBrowser();
  // Drops the references that the three hold on each other.
  ~WiredBrowser();

  // NiceMock keeps gmock from warning about calls that a test did not mention. Use one
  // WiredBrowser per browser and do not copy it: a copy would share these mocks, and the first
  // destructor to run would clear the wiring for both.
  CefRefPtr<testing::NiceMock<MockBrowser>> browser;
  CefRefPtr<testing::NiceMock<MockBrowserHost>> host;
  CefRefPtr<testing::NiceMock<MockFrame>> main_frame;
};

// A request that keeps what the handler sets on it.
class FakeRequest : public CefRequest {
 public:
  // The transition is fixed here, as the interface has no setter for it.
  FakeRequest(const std::string& url, cef_transition_type_t transition = TT_EXPLICIT);

  // Tells the handler that it may change the request.
  bool IsReadOnly() override { return false; }
  CefString GetURL() override { return url_; }
  void SetURL(const CefString& url) override { url_ = url; }
  CefString GetMethod() override { return "GET"; }
  // Ignored, so GetMethod() stays "GET" whatever is set.
  void SetMethod(const CefString& method) override {}
  CefRefPtr<CefPostData> GetPostData() override { return nullptr; }
  void SetPostData(CefRefPtr<CefPostData> post_data) override {}
  // Replaces the caller's map with a copy; changes to that map reach the request only through
  // SetHeaderMap() or Set().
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
  // The same for every FakeRequest, so code that keys requests by identifier would see two of them
  // as one.
  uint64_t GetIdentifier() override { return 1; }

  // The headers as "name: value" lines in map order.
  std::vector<std::string> HeaderLines() const;

 private:
  CefString url_;
  cef_transition_type_t transition_;
  // A multimap in CEF, so a map given as a whole can hold a name twice, and HeaderLines() then
  // gives a line for each. SetHeaderByName() does not add a second entry for a name.
  HeaderMap headers_;

  IMPLEMENT_REFCOUNTING(FakeRequest);
};

// A subject or issuer named `name`.
class FakePrincipal : public CefX509CertPrincipal {
 public:
  // The one name serves as both display name and common name, so a test cannot tell from the value
  // which of the two was read.
  explicit FakePrincipal(const std::string& name) : name_(name) {}
  CefString GetDisplayName() override { return name_; }
  CefString GetCommonName() override { return name_; }

 private:
  const std::string name_;
  IMPLEMENT_REFCOUNTING(FakePrincipal);
};

// A certificate with the fields a test sets; by default issued by its subject, with no serial,
// validity or encodings, and no chain.
class FakeCertificate : public CefX509Certificate {
 public:
  // The parameter hides the member of the same name, so this->subject is needed to reach the
  // principal just made. Subject and issuer are then one object; assigning a new subject later
  // leaves the issuer as it was.
  explicit FakeCertificate(const std::string& subject)
      : subject(new FakePrincipal(subject)), issuer(this->subject) {}

  // Must stay declared before issuer: members are initialized in the order of declaration, and
  // issuer copies this one.
  CefRefPtr<CefX509CertPrincipal> subject;
  CefRefPtr<CefX509CertPrincipal> issuer;
  CefRefPtr<CefBinaryValue> serial;
  CefBaseTime valid_start;
  CefBaseTime valid_expiry;
  // This certificate first, then its issuers.
  IssuerChainBinaryList der_chain;
  // Filled separately from der_chain, with nothing to keep the two in step. A test that sets both
  // should give them the same length, because GetIssuerChainSize() counts der_chain alone.
  IssuerChainBinaryList pem_chain;

  CefRefPtr<CefX509CertPrincipal> GetSubject() override { return subject; }
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override { return issuer; }
  CefRefPtr<CefBinaryValue> GetSerialNumber() override { return serial; }
  CefBaseTime GetValidStart() override { return valid_start; }
  CefBaseTime GetValidExpiry() override { return valid_expiry; }
  CefRefPtr<CefBinaryValue> GetDEREncoded() override { return Head(der_chain); }
  CefRefPtr<CefBinaryValue> GetPEMEncoded() override { return Head(pem_chain); }
  // Leaves out the certificate itself: three entries give 2 and one gives 0. The test for empty is
  // needed because 0 - 1 in size_t would wrap to a huge number.
  size_t GetIssuerChainSize() override { return der_chain.empty() ? 0 : der_chain.size() - 1; }
  void GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) override { chain = Tail(der_chain); }
  void GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) override { chain = Tail(pem_chain); }

 private:
  // An empty list means that the certificate has no such encoding, which is reported as null.
  static CefRefPtr<CefBinaryValue> Head(const IssuerChainBinaryList& list) {
    return list.empty() ? nullptr : list.front();
  }
  // Gives the issuers without the certificate: of {leaf, middle, root} it returns {middle, root},
  // and of a single entry an empty list. An empty list is returned as it is, since begin() + 1
  // would go past its end.
  static IssuerChainBinaryList Tail(const IssuerChainBinaryList& list) {
    return list.empty() ? list : IssuerChainBinaryList(list.begin() + 1, list.end());
  }

  IMPLEMENT_REFCOUNTING(FakeCertificate);
};

// The security of a connection as a test sets it.
class FakeSSLStatus : public CefSSLStatus {
 public:
  // The defaults describe a good connection, so a test changes just the field it is about. The
  // getters read these fields at each call, so a change also shows after the object was handed
  // over. The fields are independent: an error in cert_status does not make secure false.
  bool secure = true;
  cef_cert_status_t cert_status = CERT_STATUS_NONE;
  cef_ssl_version_t version = SSL_CONNECTION_VERSION_TLS1_3;
  cef_ssl_content_status_t content_status = SSL_CONTENT_NORMAL_CONTENT;
  // Null until a test sets it, even though the connection counts as secure by default.
  CefRefPtr<CefX509Certificate> certificate;

  bool IsSecureConnection() override { return secure; }
  cef_cert_status_t GetCertStatus() override { return cert_status; }
  cef_ssl_version_t GetSSLVersion() override { return version; }
  cef_ssl_content_status_t GetContentStatus() override { return content_status; }
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return certificate; }

  IMPLEMENT_REFCOUNTING(FakeSSLStatus);
};

// A history entry at `url` with `status` (may be null).
class FakeNavigationEntry : public CefNavigationEntry {
 public:
  // The status is shared with the caller, so later changes to a FakeSSLStatus show through the
  // entry, although the entry cannot be given another one.
  FakeNavigationEntry(const std::string& url, CefRefPtr<CefSSLStatus> status)
      : url_(url), status_(status) {}

  bool IsValid() override { return true; }
  CefString GetURL() override { return url_; }
  // The three URL getters give the same address, as for a page reached without a redirect.
  CefString GetDisplayURL() override { return url_; }
  CefString GetOriginalURL() override { return url_; }
  CefString GetTitle() override { return ""; }
  cef_transition_type_t GetTransitionType() override { return TT_EXPLICIT; }
  int GetHttpStatusCode() override { return 200; }
  CefRefPtr<CefSSLStatus> GetSSLStatus() override { return status_; }

 private:
  const std::string url_;
  const CefRefPtr<CefSSLStatus> status_;

  IMPLEMENT_REFCOUNTING(FakeNavigationEntry);
};

// A request context that keeps the colour scheme set on it.
class FakeRequestContext : public CefRequestContext {
 public:
  // What the getters report. A test assigns mode and color to choose the state that the handler
  // finds; SetChromeColorScheme() does not change them.
  cef_color_variant_t mode = CEF_COLOR_VARIANT_SYSTEM;
  cef_color_t color = 0;
  // The variants and colours set, in order.
  std::vector<std::pair<cef_color_variant_t, cef_color_t>> schemes_set;

  // No preference exists or can be set. SetPreference() fails without writing to its error
  // argument.
  bool HasPreference(const CefString&) override { return false; }
  CefRefPtr<CefValue> GetPreference(const CefString&) override { return nullptr; }
  bool CanSetPreference(const CefString&) override { return false; }
  bool SetPreference(const CefString&, CefRefPtr<CefValue>, CefString&) override {
    return false;
  }
  // Compares addresses, so a null `other` is not the same.
  bool IsSame(CefRefPtr<CefRequestContext> other) override { return other.get() == this; }
  // The fake has no storage to share, so it shares with itself and with no other context.
  bool IsSharingWith(CefRefPtr<CefRequestContext> other) override { return IsSame(other); }
  bool IsGlobal() override { return true; }
  CefRefPtr<CefRequestContextHandler> GetHandler() override { return nullptr; }
  CefString GetCachePath() override { return ""; }
  void SetContentSetting(const CefString&, const CefString&, cef_content_setting_types_t,
                         cef_content_setting_values_t) override {}
  void LoadExtension(const CefString&, CefRefPtr<CefDictionaryValue>,
                     CefRefPtr<CefExtensionHandler>) override {}
  // Appends to the list and leaves mode and color alone, so a test sees repeated calls and their
  // order while the reported state stays as the test set it.
  void SetChromeColorScheme(cef_color_variant_t variant, cef_color_t user_color) override {
    schemes_set.emplace_back(variant, user_color);
  }
  cef_color_variant_t GetChromeColorSchemeMode() override { return mode; }
  cef_color_t GetChromeColorSchemeColor() override { return color; }

  IMPLEMENT_REFCOUNTING(FakeRequestContext);
};

// Where a context menu opened: at (10, 20) on what `type_flags` says.
class FakeContextMenuParams : public CefContextMenuParams {
 public:
  // Takes a bit mask, so several kinds of target can be combined in one value.
  explicit FakeContextMenuParams(int type_flags) : type_flags_(type_flags) {}

  int GetXCoord() override { return 10; }
  int GetYCoord() override { return 20; }
  int GetTypeFlags() override { return type_flags_; }
  // Stays empty whatever the flags say, as do the source URL and the selection. The flags alone
  // tell the handler what was clicked.
  CefString GetLinkUrl() override { return ""; }
  CefString GetSourceUrl() override { return ""; }
  CefString GetPageUrl() override { return "https://engine.test/app/"; }
  CefString GetFrameUrl() override { return ""; }
  cef_context_menu_media_type_t GetMediaType() override { return CM_MEDIATYPE_NONE; }
  CefString GetSelectionText() override { return ""; }
  // Fixed to false even if type_flags_ has the editable bit.
  bool IsEditable() override { return false; }

 private:
  const int type_flags_;

  IMPLEMENT_REFCOUNTING(FakeContextMenuParams);
};

}  // namespace handler_test

#endif  // TESTS_HANDLER_CEF_DOUBLES_H_
