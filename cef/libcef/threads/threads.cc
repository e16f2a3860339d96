/*
 * Routes posts and thread queries by id: TID_UI goes to the UI thread object or the platform's
 * main-thread check, the other ids to an array of task threads.
 */
#include "libcef/threads/threads.h"

#include "platform/main_thread.h"

namespace cef_internal {

// Find subtracts TID_FILE_BACKGROUND to get an array index, so TID_IO must land on 5 - 1 = 4, the
// last slot.
static_assert(TID_UI == 0 && TID_FILE_BACKGROUND == 1 && TID_IO == 5);

Threads& Threads::Get() {
  static Threads* threads = new Threads();
  return *threads;
}

Threads::Threads()
    : threads_{TaskThread("CefFileBackground"), TaskThread("CefFileVisible"),
               TaskThread("CefFileBlocking"), TaskThread("CefProcLauncher"),
               TaskThread("CefIO")} {}

void Threads::Start() {
  for (TaskThread& thread : threads_)
    thread.Start();
}

void Threads::Stop() {
  // Threads stop one after another, so a later one still takes posts while an earlier one is being
  // joined.
  for (TaskThread& thread : threads_)
    thread.Stop();
}

bool Threads::Post(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms) {
  // Refused here because the threads call Execute without a null check.
  if (!task)
    return false;
  if (thread_id == TID_UI) {
    ui_.Post(std::move(task), delay_ms);
    return true;
  }
  TaskThread* thread = Find(thread_id);
  return thread && thread->Post(std::move(task), delay_ms);
}

bool Threads::CurrentlyOn(CefThreadId thread_id) {
  if (thread_id == TID_UI)
    return platform::IsMainThread();
  TaskThread* thread = Find(thread_id);
  return thread && thread->IsCurrent();
}

std::optional<CefThreadId> Threads::CurrentThread() {
  for (int id = TID_UI; id <= TID_IO; ++id) {
    if (CurrentlyOn(static_cast<CefThreadId>(id)))
      return static_cast<CefThreadId>(id);
  }
  return std::nullopt;
}

TaskThread* Threads::Find(CefThreadId thread_id) {
  if (thread_id < TID_FILE_BACKGROUND || thread_id > TID_IO)
    return nullptr;
  return &threads_[thread_id - TID_FILE_BACKGROUND];
}

}  // namespace cef_internal
