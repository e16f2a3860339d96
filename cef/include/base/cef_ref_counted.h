#ifndef CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_
#define CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace base {

// A thread-safe reference count.
class AtomicRefCount {
 public:
  // Adds one reference.
  void Increment() const { count_.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; true when it was the last one.
  bool Decrement() const { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  bool IsOne() const { return count_.load(std::memory_order_acquire) == 1; }
  bool IsZero() const { return count_.load(std::memory_order_acquire) == 0; }

 private:
  mutable std::atomic<int> count_{0};
};

template <class T, typename Traits>
class RefCountedThreadSafe;

// Deletes the object where its last reference goes.
template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* object) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(object);
  }
};

// Base of a class shared across threads through scoped_refptr. Traits::Destruct(object) ends
// the object when its last reference goes; a derived class befriends this base (and its traits)
// so that its destructor can stay non-public.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe {
 public:
  void AddRef() const { count_.Increment(); }
  void Release() const {
    if (count_.Decrement())
      Traits::Destruct(static_cast<const T*>(this));
  }
  // True when exactly one reference is held.
  bool HasOneRef() const { return count_.IsOne(); }
  // True when at least one reference is held.
  bool HasAtLeastOneRef() const { return !count_.IsZero(); }

 protected:
  RefCountedThreadSafe() = default;
  ~RefCountedThreadSafe() = default;
  RefCountedThreadSafe(const RefCountedThreadSafe&) = delete;
  RefCountedThreadSafe& operator=(const RefCountedThreadSafe&) = delete;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  static void DeleteInternal(const T* object) { delete object; }

  AtomicRefCount count_;
};

}  // namespace base

// A shared reference to an object with AddRef() and Release(). Null by default.
template <class T>
class scoped_refptr {
 public:
  using element_type = T;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}
  // Takes a new reference to `object` (may be null).
  scoped_refptr(T* object) : ptr_(object) {
    if (ptr_)
      ptr_->AddRef();
  }
  scoped_refptr(const scoped_refptr& other) : scoped_refptr(other.ptr_) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(const scoped_refptr<U>& other) : scoped_refptr(other.get()) {}
  scoped_refptr(scoped_refptr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(scoped_refptr<U>&& other) noexcept : ptr_(other.release()) {}
  ~scoped_refptr() {
    if (ptr_)
      ptr_->Release();
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  scoped_refptr& operator=(T* object) { return *this = scoped_refptr(object); }
  scoped_refptr& operator=(scoped_refptr other) noexcept {
    swap(other);
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Drops the reference; the pointer becomes null.
  void reset() { scoped_refptr().swap(*this); }
  // Gives up the reference without releasing it; the caller now owns it.
  [[nodiscard]] T* release() { return std::exchange(ptr_, nullptr); }
  void swap(scoped_refptr& other) noexcept { std::swap(ptr_, other.ptr_); }

 private:
  T* ptr_ = nullptr;
};

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& a, const scoped_refptr<U>& b) {
  return a.get() == b.get();
}
template <typename T, typename U>
bool operator==(const scoped_refptr<T>& a, const U* b) {
  return a.get() == b;
}
template <typename T>
bool operator==(const scoped_refptr<T>& a, std::nullptr_t) {
  return !a;
}
// Orders by address, for ordered containers.
template <typename T, typename U>
bool operator<(const scoped_refptr<T>& a, const scoped_refptr<U>& b) {
  return a.get() < b.get();
}

#endif  // CEF_INCLUDE_BASE_CEF_REF_COUNTED_H_
