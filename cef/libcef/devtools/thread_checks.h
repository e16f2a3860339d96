#ifndef CEF_LIBCEF_DEVTOOLS_THREAD_CHECKS_H_
#define CEF_LIBCEF_DEVTOOLS_THREAD_CHECKS_H_

// Checks of the thread a call belongs on. In builds with CEF_THREAD_CHECKS (debug and
// sanitizer builds) a call on another thread logs which thread it needed and where it was,
// then aborts; other builds check nothing.
namespace cef_engine::devtools {

// True on the reader / writer thread of a pipe transport.
bool OnReaderThread();
bool OnWriterThread();

// Logs the failed check and aborts.
[[noreturn]] void ThreadCheckFailed(const char* thread, const char* function);

}  // namespace cef_engine::devtools

#if defined(CEF_THREAD_CHECKS)
#define CEF_CHECK_THREAD(on_thread, name)                                 \
  do {                                                                    \
    if (!(on_thread))                                                     \
      ::cef_engine::devtools::ThreadCheckFailed(name, __PRETTY_FUNCTION__); \
  } while (false)
#else
#define CEF_CHECK_THREAD(on_thread, name) \
  do {                                    \
  } while (false)
#endif

#define REQUIRE_READER_THREAD() \
  CEF_CHECK_THREAD(::cef_engine::devtools::OnReaderThread(), "the DevTools reader thread")
#define REQUIRE_WRITER_THREAD() \
  CEF_CHECK_THREAD(::cef_engine::devtools::OnWriterThread(), "the DevTools writer thread")

#endif  // CEF_LIBCEF_DEVTOOLS_THREAD_CHECKS_H_
