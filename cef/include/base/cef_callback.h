#ifndef CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#define CEF_INCLUDE_BASE_CEF_CALLBACK_H_

#include <cstddef>
#include <memory>
#include <utility>

#include "include/base/cef_logging.h"

namespace base {

template <typename Signature>
class OnceCallback;
template <typename Signature>
class RepeatingCallback;

namespace internal {

// The type-erased functor behind a callback; see cef_bind.h for how one is made.
template <typename R, typename... Args>
class Invoker {
 public:
  virtual ~Invoker() = default;
  virtual R Run(Args&&... args) = 0;
};

template <typename F, typename R, typename... Args>
class FunctorInvoker final : public Invoker<R, Args...> {
 public:
  explicit FunctorInvoker(F functor) : functor_(std::move(functor)) {}
  R Run(Args&&... args) override { return functor_(std::forward<Args>(args)...); }

 private:
  F functor_;
};

// Passed by the binders to the callbacks' functor constructors.
struct FromFunctor {};

// Runs a repeating callback as the functor of a once callback.
template <typename R, typename... Args>
struct RunRepeating {
  RepeatingCallback<R(Args...)> callback;
  R operator()(Args&&... args) { return callback.Run(std::forward<Args>(args)...); }
};

}  // namespace internal

// A callback that runs at most once: std::move(callback).Run(args...). Move-only; null by
// default. Made with base::BindOnce.
template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}
  template <typename F>
  OnceCallback(internal::FromFunctor, F functor)
      : invoker_(std::make_unique<internal::FunctorInvoker<F, R, Args...>>(std::move(functor))) {}
  // A repeating callback can stand wherever a once callback is asked for.
  OnceCallback(RepeatingCallback<R(Args...)> callback) {
    if (!callback.is_null())
      *this = OnceCallback(internal::FromFunctor(),
                           internal::RunRepeating<R, Args...>{std::move(callback)});
  }
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  bool is_null() const { return !invoker_; }
  explicit operator bool() const { return !is_null(); }
  // Makes the callback null, destroying what it holds.
  void Reset() { invoker_.reset(); }

  // Runs the callback and leaves it null. Running a null callback is a failed check.
  R Run(Args... args) && {
    CHECK(invoker_);
    std::unique_ptr<internal::Invoker<R, Args...>> invoker = std::move(invoker_);
    return invoker->Run(std::forward<Args>(args)...);
  }

 private:
  std::unique_ptr<internal::Invoker<R, Args...>> invoker_;
};

// A callback that may run any number of times: callback.Run(args...). Copies share the bound
// state. Made with base::BindRepeating.
template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) {}
  template <typename F>
  RepeatingCallback(internal::FromFunctor, F functor)
      : invoker_(std::make_shared<internal::FunctorInvoker<F, R, Args...>>(std::move(functor))) {}

  bool is_null() const { return !invoker_; }
  explicit operator bool() const { return !is_null(); }
  // Makes this copy null.
  void Reset() { invoker_.reset(); }

  // Runs the callback. Running a null callback is a failed check.
  R Run(Args... args) const {
    CHECK(invoker_);
    return invoker_->Run(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<internal::Invoker<R, Args...>> invoker_;
};

using OnceClosure = OnceCallback<void()>;
using RepeatingClosure = RepeatingCallback<void()>;

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_CALLBACK_H_
