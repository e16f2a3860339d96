#ifndef SHARED_BROWSER_TEST_RUNNER_H_
#define SHARED_BROWSER_TEST_RUNNER_H_

#include <string>

namespace client::test_runner {

// The address of the built-in test page `path` on the test origin. Any thread.
std::string GetTestURL(const std::string& path);

}  // namespace client::test_runner

#endif  // SHARED_BROWSER_TEST_RUNNER_H_
