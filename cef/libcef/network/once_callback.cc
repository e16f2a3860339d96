/*
 * Holds two callbacks of which at most one runs: Take hands out the chosen one under the mutex and
 * empties both, so a later answer finds nothing to call.
 */
#include "libcef/network/once_callback.h"

namespace cef_internal {

OnceCallback::OnceCallback(std::function<void()> on_continue, std::function<void()> on_cancel)
    : on_continue_(std::move(on_continue)), on_cancel_(std::move(on_cancel)) {}

OnceCallback::~OnceCallback() {
  if (auto answer = Take(false))
    answer();
}

void OnceCallback::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  on_continue_ = nullptr;
  on_cancel_ = nullptr;
}

std::function<void()> OnceCallback::Take(bool proceed) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::function<void()> answer = proceed ? std::move(on_continue_) : std::move(on_cancel_);
  // A moved-from std::function has an unspecified value, so both are cleared outright.
  on_continue_ = nullptr;
  on_cancel_ = nullptr;
  return answer;
}

void OnceCallback::Continue() {
  if (auto answer = Take(true))
    answer();
}

void OnceCallback::Cancel() {
  if (auto answer = Take(false))
    answer();
}

}  // namespace cef_internal
