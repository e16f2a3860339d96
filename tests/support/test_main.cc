#include <stdlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/application.h"

// The one main of the test programs. It leaves the shared application object to the tests:
// the product's tests make their own subclass the shared object, as the product's main does.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::Application::Shutdown();
  return result;
}
