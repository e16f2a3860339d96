#ifndef CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_
#define CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_

#include <cstddef>
#include <cstdint>

#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/cef_parser.h"
#include "include/cef_task.h"
#include "include/cef_values.h"

// The framework's entry points: one table that the framework library exports under the C name
// kCefEntryPointsSymbol and that CefScopedLibraryLoader resolves. Every global function of the
// API reaches the library through it. Change kCefEntryPointsVersion with any change of its
// layout or meaning.
inline constexpr uint32_t kCefEntryPointsVersion = 1;
inline constexpr char kCefEntryPointsSymbol[] = "cef_entry_points";

struct CefEntryPoints {
  uint32_t version;
  // sizeof(CefEntryPoints) as the framework was built.
  uint32_t size;

  // The minimum severity the framework's log writes (LOGGING_* scale).
  int (*log_min_severity)();

  bool (*initialize)(const CefMainArgs& args,
                     const CefSettings& settings,
                     CefRefPtr<CefApp> application);
  void (*shutdown)();
  int (*get_exit_code)();
  void (*run_message_loop)();
  void (*quit_message_loop)();
  void (*do_message_loop_work)();

  bool (*currently_on)(CefThreadId thread_id);
  bool (*post_delayed_task)(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);
  CefRefPtr<CefTaskRunner> (*task_runner_for_thread)(CefThreadId thread_id);
  CefRefPtr<CefTaskRunner> (*task_runner_for_current_thread)();

  CefRefPtr<CefCommandLine> (*create_command_line)();
  CefRefPtr<CefCommandLine> (*global_command_line)();

  CefRefPtr<CefValue> (*create_value)();
  CefRefPtr<CefBinaryValue> (*create_binary_value)(const void* data, size_t size);
  CefRefPtr<CefDictionaryValue> (*create_dictionary_value)();
  CefRefPtr<CefListValue> (*create_list_value)();

  bool (*parse_url)(const CefString& url, CefURLParts& parts);
  CefString (*uri_encode)(const CefString& text, bool use_plus);
  CefString (*base64_encode)(const void* data, size_t size);
  CefString (*get_mime_type)(const CefString& extension);

  bool (*get_path)(PathKey key, CefString& path);
  // A new folder `prefix` + a unique suffix in the system temporary folder.
  bool (*create_new_temp_directory)(const CefString& prefix, CefString& path);
  // Deletes a file or a folder with everything in it; true when nothing is left.
  bool (*delete_path)(const CefString& path);
};

#endif  // CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_
