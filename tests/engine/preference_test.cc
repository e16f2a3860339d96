#include <gtest/gtest.h>

#include "include/cef_preference.h"

namespace {

// No preference is registered: reads find nothing and writes are refused with a reason.
TEST(PreferenceTest, UnregisteredPreferenceIsNeitherReadNorWritten) {
  CefRefPtr<CefPreferenceManager> manager = CefPreferenceManager::GetGlobalPreferenceManager();
  ASSERT_TRUE(manager);
  EXPECT_FALSE(manager->HasPreference("quillet.window_restore"));
  EXPECT_FALSE(manager->GetPreference("quillet.window_restore"));
  EXPECT_FALSE(manager->CanSetPreference("quillet.window_restore"));

  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetString("normal");
  CefString error;
  EXPECT_FALSE(manager->SetPreference("quillet.window_restore", value, error));
  EXPECT_NE(error.ToString().find("quillet.window_restore"), std::string::npos);
}

}  // namespace
