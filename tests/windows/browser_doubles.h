#ifndef TESTS_WINDOWS_BROWSER_DOUBLES_H_
#define TESTS_WINDOWS_BROWSER_DOUBLES_H_

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "include/cef_extension.h"
#include "include/cef_request_context.h"
#include "tests/handler/cef_doubles.h"

// Stand-ins for the engine's objects where a test plays the engine's part.
class MockExtension : public CefExtension {
 public:
  MOCK_METHOD(CefString, GetIdentifier, (), (override));
  MOCK_METHOD(CefString, GetPath, (), (override));
  MOCK_METHOD(CefRefPtr<CefDictionaryValue>, GetManifest, (), (override));
  MOCK_METHOD(bool, IsSame, (CefRefPtr<CefExtension> that), (override));
  MOCK_METHOD(CefRefPtr<CefRequestContext>, GetLoaderContext, (), (override));
  MOCK_METHOD(bool, IsLoaded, (), (override));

 private:
  IMPLEMENT_REFCOUNTING(MockExtension);
};

// An extension `id` whose manifest names `popup` as its popup page (no browser action when
// null).
CefRefPtr<testing::NiceMock<MockExtension>> MakeExtension(const std::string& id,
                                                          const char* popup);

// A browser with `id`, its host and its main frame; the host records the force flag of
// every CloseBrowser.
struct BrowserDouble : handler_test::WiredBrowser {
  explicit BrowserDouble(int id);

  std::shared_ptr<std::vector<bool>> closes = std::make_shared<std::vector<bool>>();
};

#endif  // TESTS_WINDOWS_BROWSER_DOUBLES_H_
