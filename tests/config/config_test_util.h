#ifndef TESTS_CONFIG_CONFIG_TEST_UTIL_H_
#define TESTS_CONFIG_CONFIG_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <string>

namespace config_test {

// What is written to standard error (the CEF log) while |action| runs.
template <typename Action>
std::string LogOf(Action action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

// How often |part| occurs in |text|.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace config_test

#endif  // TESTS_CONFIG_CONFIG_TEST_UTIL_H_
