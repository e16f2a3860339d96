/*
 * Sets the default answers of the test doubles: a browser that reports its id and notes each close
 * request, and an extension with a manifest built up front.
 */
#include "tests/windows/browser_doubles.h"

using testing::NiceMock;
using testing::Return;

BrowserDouble::BrowserDouble(int id) {
  ON_CALL(*browser, GetIdentifier()).WillByDefault(Return(id));
  // The lambda copies the shared pointer, not the struct, so the host can still write to the
  // vector after the struct is gone.
  ON_CALL(*host, CloseBrowser(testing::_))
      .WillByDefault([closes = closes](bool force) { closes->push_back(force); });
}

CefRefPtr<NiceMock<MockExtension>> MakeExtension(const std::string& id, const char* popup) {
  CefRefPtr<NiceMock<MockExtension>> extension = new NiceMock<MockExtension>();
  CefRefPtr<CefDictionaryValue> manifest = CefDictionaryValue::Create();
  if (popup) {
    CefRefPtr<CefDictionaryValue> browser_action = CefDictionaryValue::Create();
    browser_action->SetString("default_popup", popup);
    manifest->SetDictionary("browser_action", browser_action);
  }
  ON_CALL(*extension, GetIdentifier()).WillByDefault(Return(CefString(id)));
  ON_CALL(*extension, GetManifest()).WillByDefault(Return(manifest));
  return extension;
}
