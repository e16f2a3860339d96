#ifndef CEF_LIBCEF_NETWORK_ONCE_CALLBACK_H_
#define CEF_LIBCEF_NETWORK_ONCE_CALLBACK_H_

#include <functional>
#include <mutex>

#include "include/cef_callback.h"

namespace cef_internal {

// A CefCallback that runs `on_continue` or `on_cancel` once, on the thread that answers; one
// released unanswered cancels.
class OnceCallback : public CefCallback {
 public:
  OnceCallback(std::function<void()> on_continue, std::function<void()> on_cancel);
  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;

  // The answer was given some other way: the callback does nothing from now on.
  void Disarm();

  // CefCallback methods:
  void Continue() override;
  void Cancel() override;

 private:
  ~OnceCallback() override;
  // The answer of the first call; empty after it.
  std::function<void()> Take(bool proceed);

  std::mutex mutex_;
  std::function<void()> on_continue_;
  std::function<void()> on_cancel_;

  IMPLEMENT_REFCOUNTING(OnceCallback);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_ONCE_CALLBACK_H_
