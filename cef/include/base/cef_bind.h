#ifndef CEF_INCLUDE_BASE_CEF_BIND_H_
#define CEF_INCLUDE_BASE_CEF_BIND_H_

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/cef_callback.h"

namespace base {

// Wraps the receiver of a bound member function that the callback must not keep alive: the
// caller guarantees it outlives every run.
template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* object) : object_(object) {}
  T* get() const { return object_; }

 private:
  T* object_;
};

// Binds `object` as a receiver without holding a reference to it.
template <typename T>
UnretainedWrapper<T> Unretained(T* object) {
  return UnretainedWrapper<T>(object);
}

namespace internal {

template <typename... Types>
struct TypeList {};

// Drops the first N types of a list.
template <size_t N, typename List>
struct DropTypes {
  static_assert(N == 0, "more bound arguments than parameters");
  using Type = List;
};
template <size_t N, typename First, typename... Rest>
  requires(N > 0)
struct DropTypes<N, TypeList<First, Rest...>> {
  using Type = typename DropTypes<N - 1, TypeList<Rest...>>::Type;
};

// The return type and parameters of what can be bound; a member function's receiver is its
// first parameter.
template <typename F, typename = void>
struct FunctorTraits;
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> {
  using Return = R;
  using Params = TypeList<Args...>;
};
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept> : FunctorTraits<R (*)(Args...)> {};
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...)> {
  using Return = R;
  using Params = TypeList<C*, Args...>;
};
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...) const> {
  using Return = R;
  using Params = TypeList<const C*, Args...>;
};

// Lambdas and other callable objects with one call operator.
template <typename CallOperator>
struct CallOperatorTraits;
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...)> {
  using Return = R;
  using Params = TypeList<Args...>;
};
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...) const> : CallOperatorTraits<R (C::*)(Args...)> {};
template <typename F>
struct FunctorTraits<F, std::void_t<decltype(&F::operator())>>
    : CallOperatorTraits<decltype(&F::operator())> {};

// The callback type that binding `bound_count` arguments to F gives.
template <template <typename> class Callback, typename R, typename List>
struct MakeCallback;
template <template <typename> class Callback, typename R, typename... Unbound>
struct MakeCallback<Callback, R, TypeList<Unbound...>> {
  using Type = Callback<R(Unbound...)>;
};
template <template <typename> class Callback, typename F, size_t bound_count>
using BoundCallback = typename MakeCallback<
    Callback, typename FunctorTraits<std::decay_t<F>>::Return,
    typename DropTypes<bound_count, typename FunctorTraits<std::decay_t<F>>::Params>::Type>::Type;

template <typename T>
struct IsUnretained : std::false_type {};
template <typename T>
struct IsUnretained<UnretainedWrapper<T>> : std::true_type {};

// What a stored bound argument passes to the functor.
template <typename T>
decltype(auto) Unwrap(T&& value) {
  if constexpr (IsUnretained<std::decay_t<T>>::value)
    return value.get();
  else
    return std::forward<T>(value);
}

// The functor of a bound callback: the function and its stored leading arguments. A once
// callback moves them into the call; a repeating one passes them as lvalues.
template <bool once, typename F, typename... Bound>
class BindState {
 public:
  template <typename Functor, typename... Args>
  explicit BindState(Functor&& functor, Args&&... bound)
      : functor_(std::forward<Functor>(functor)), bound_(std::forward<Args>(bound)...) {}

  template <typename... Unbound>
  decltype(auto) operator()(Unbound&&... unbound) {
    return std::apply(
        [&](auto&... bound) -> decltype(auto) {
          if constexpr (once)
            return std::invoke(functor_, Unwrap(std::move(bound))...,
                               std::forward<Unbound>(unbound)...);
          else
            return std::invoke(functor_, Unwrap(bound)..., std::forward<Unbound>(unbound)...);
        },
        bound_);
  }

 private:
  F functor_;
  std::tuple<Bound...> bound_;
};

}  // namespace internal

// A once callback that calls `functor` (a function, a member function whose receiver is the
// first bound argument: a raw pointer, Unretained(pointer), CefRefPtr or scoped_refptr, or a
// lambda) with `bound` followed by the arguments given to Run. Bound arguments are stored by
// value and moved into the call.
template <typename Functor, typename... Bound>
internal::BoundCallback<OnceCallback, Functor, sizeof...(Bound)> BindOnce(Functor&& functor,
                                                                          Bound&&... bound) {
  using State = internal::BindState<true, std::decay_t<Functor>, std::decay_t<Bound>...>;
  return internal::BoundCallback<OnceCallback, Functor, sizeof...(Bound)>(
      internal::FromFunctor(),
      State(std::forward<Functor>(functor), std::forward<Bound>(bound)...));
}

// Like BindOnce, for a callback that may run many times; bound arguments are passed as
// lvalues of the stored copies.
template <typename Functor, typename... Bound>
internal::BoundCallback<RepeatingCallback, Functor, sizeof...(Bound)> BindRepeating(
    Functor&& functor,
    Bound&&... bound) {
  using State = internal::BindState<false, std::decay_t<Functor>, std::decay_t<Bound>...>;
  return internal::BoundCallback<RepeatingCallback, Functor, sizeof...(Bound)>(
      internal::FromFunctor(),
      State(std::forward<Functor>(functor), std::forward<Bound>(bound)...));
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_H_
