#ifndef CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
#define CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_

#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"

// Failed checks unless called on the named thread.
#define CEF_REQUIRE_UI_THREAD() DCHECK(CefCurrentlyOn(TID_UI))
#define CEF_REQUIRE_IO_THREAD() DCHECK(CefCurrentlyOn(TID_IO))

// Traits for base::RefCountedThreadSafe that delete the object on `thread`: at once when the
// last reference goes there, else in a task posted to it (on the releasing thread when
// `thread` takes no tasks). The class befriends this struct to keep its destructor non-public.
template <CefThreadId thread>
struct CefDeleteOnThread {
  template <typename T>
  static void Destruct(const T* object) {
    if (CefCurrentlyOn(thread)) {
      delete object;
      return;
    }
    if (!CefPostTask(thread, base::BindOnce(&CefDeleteOnThread<thread>::Destruct<T>, object)))
      delete object;
  }
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
