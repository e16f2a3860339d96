#ifndef COMMON_MAIN_MESSAGE_LOOP_H_
#define COMMON_MAIN_MESSAGE_LOOP_H_

#include "include/base/cef_callback.h"
#include "include/cef_task.h"

namespace client {

// The process-wide loop of the main thread, which is also CEF's UI thread. One exists at a
// time; it registers itself when made.
class MainMessageLoop {
 public:
  // The loop that exists now, or null.
  static MainMessageLoop* Get();

  MainMessageLoop(const MainMessageLoop&) = delete;
  MainMessageLoop& operator=(const MainMessageLoop&) = delete;

  // Main thread: runs until Quit(); returns the exit status.
  virtual int Run() = 0;
  virtual void Quit() = 0;
  // Any thread: runs `task` later on the main thread.
  virtual void PostTask(CefRefPtr<CefTask> task) = 0;
  virtual bool RunsTasksOnCurrentThread() const = 0;

  virtual ~MainMessageLoop();

  // Any thread: runs `closure` later on the main thread.
  void PostClosure(base::OnceClosure closure);

 protected:
  MainMessageLoop();
};

}  // namespace client

#endif  // COMMON_MAIN_MESSAGE_LOOP_H_
