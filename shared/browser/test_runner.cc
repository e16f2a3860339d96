#include "shared/browser/test_runner.h"

namespace client::test_runner {

namespace {

// Where the built-in test pages are served.
const char kTestOrigin[] = "https://tests/";

}  // namespace

std::string GetTestURL(const std::string& path) {
  return kTestOrigin + path;
}

}  // namespace client::test_runner
