#ifndef CEF_INCLUDE_CEF_BASE_H_
#define CEF_INCLUDE_CEF_BASE_H_

#include "include/base/cef_ref_counted.h"
#include "include/internal/cef_string.h"
#include "include/internal/cef_types_wrappers.h"

// A shared reference to a framework object.
template <class T>
using CefRefPtr = scoped_refptr<T>;

// A borrowed pointer, valid only for the call it is given to.
template <class T>
using CefRawPtr = T*;

// Base of every reference-counted interface of the framework. Implementations add
// IMPLEMENT_REFCOUNTING, which counts atomically and deletes the object on its last Release().
class CefBaseRefCounted {
 public:
  // Adds a reference. Any thread.
  virtual void AddRef() const = 0;
  // Drops a reference; true when it was the last one and the object is gone. Any thread.
  virtual bool Release() const = 0;
  // True when exactly one reference is held.
  virtual bool HasOneRef() const = 0;
  // True when at least one reference is held.
  virtual bool HasAtLeastOneRef() const = 0;

 protected:
  virtual ~CefBaseRefCounted() = default;
};

// The reference count behind IMPLEMENT_REFCOUNTING.
class CefRefCount {
 public:
  void AddRef() const { count_.Increment(); }
  // True when the last reference went.
  bool Release() const { return count_.Decrement(); }
  bool HasOneRef() const { return count_.IsOne(); }
  bool HasAtLeastOneRef() const { return !count_.IsZero(); }

 private:
  base::AtomicRefCount count_;
};

// Implements CefBaseRefCounted in `ClassName` with an atomic count; the last Release() deletes
// the object on the releasing thread.
#define IMPLEMENT_REFCOUNTING(ClassName)                                     \
 public:                                                                     \
  void AddRef() const override { ref_count_.AddRef(); }                      \
  bool Release() const override {                                            \
    if (ref_count_.Release()) {                                              \
      delete static_cast<const ClassName*>(this);                            \
      return true;                                                           \
    }                                                                        \
    return false;                                                            \
  }                                                                          \
  bool HasOneRef() const override { return ref_count_.HasOneRef(); }         \
  bool HasAtLeastOneRef() const override { return ref_count_.HasAtLeastOneRef(); } \
                                                                             \
 private:                                                                    \
  CefRefCount ref_count_

#endif  // CEF_INCLUDE_CEF_BASE_H_
