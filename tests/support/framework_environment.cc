// Loads the built framework before the first test, through the same entry points that the
// browser's own loader resolves; the run fails at once when it cannot.
#include <gtest/gtest.h>

#include "include/wrapper/cef_library_loader.h"

namespace {

class FrameworkEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(loader_.Load(VEK_CEF_FRAMEWORK_PATH))
        << "Cannot load the CEF framework at " << VEK_CEF_FRAMEWORK_PATH;
  }

 private:
  CefScopedLibraryLoader loader_;
};

const testing::Environment* const g_framework_environment =
    testing::AddGlobalTestEnvironment(new FrameworkEnvironment());

}  // namespace
