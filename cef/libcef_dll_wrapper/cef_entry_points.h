/*
 * Fixes the binary contract between client code and the framework library: a struct of plain
 * function pointers, headed by a version and a size. The wrapper's static methods and global
 * functions call through its members, and the objects they make come back as CefRefPtr. Arguments
 * cross the boundary as C++ types, among them CefString, std::vector and references, so both sides
 * need matching headers and a compatible C++ ABI. A member's position is as much a part of the
 * contract as its signature, because compiled callers read the pointers by offset.
 */
#ifndef CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_
#define CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_

#include <cstddef>
#include <cstdint>

#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_display.h"
#include "include/cef_drag_data.h"
#include "include/cef_image.h"
#include "include/cef_menu_model.h"
#include "include/cef_parser.h"
#include "include/cef_preference.h"
#include "include/cef_process_message.h"
#include "include/cef_request.h"
#include "include/cef_request_context.h"
#include "include/cef_response.h"
#include "include/cef_shared_process_message_builder.h"
#include "include/cef_stream.h"
#include "include/cef_task.h"
#include "include/cef_trace.h"
#include "include/cef_values.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_window.h"

// The framework's entry points: one table that the framework library exports under the C name
// kCefEntryPointsSymbol and that CefScopedLibraryLoader resolves. Every global function of the
// API reaches the library through it. Change kCefEntryPointsVersion with any change of its
// layout or meaning.
inline constexpr uint32_t kCefEntryPointsVersion = 5;
// The lookup goes by this string at run time, so it must match the exported C name exactly; a
// mismatch compiles and links, and shows only when the library is loaded.
inline constexpr char kCefEntryPointsSymbol[] = "cef_entry_points";

// On a 64-bit platform version and size fill bytes 0 to 7, so log_min_severity lies at offset 8
// and initialize at 16. A pointer inserted between those two would move initialize to 24, and a
// client built earlier would call the new function in its place.
struct CefEntryPoints {
  // Stays first and of fixed width, so that it can be read at offset 0 before anything is assumed
  // about the rest. The size can't replace it: swapping two pointers changes the meaning of the
  // table but not its size.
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
  // Serves both CefPostDelayedTask and CefPostTask, which passes a delay of 0; there is no
  // separate entry for posting without a delay.
  bool (*post_delayed_task)(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);
  CefRefPtr<CefTaskRunner> (*task_runner_for_thread)(CefThreadId thread_id);
  CefRefPtr<CefTaskRunner> (*task_runner_for_current_thread)();

  CefRefPtr<CefCommandLine> (*create_command_line)();
  CefRefPtr<CefCommandLine> (*global_command_line)();

  CefRefPtr<CefValue> (*create_value)();
  // The data is untyped and has no terminator to go by, so size must give its length in bytes.
  CefRefPtr<CefBinaryValue> (*create_binary_value)(const void* data, size_t size);
  CefRefPtr<CefDictionaryValue> (*create_dictionary_value)();
  CefRefPtr<CefListValue> (*create_list_value)();

  bool (*parse_url)(const CefString& url, CefURLParts& parts);
  CefString (*uri_encode)(const CefString& text, bool use_plus);
  CefString (*base64_encode)(const void* data, size_t size);
  // Has two outputs, the returned value and error_msg_out. The latter is a reference, so a caller
  // must supply a string even if it has no use for the text.
  CefRefPtr<CefValue> (*parse_json)(const CefString& json_string,
                                    cef_json_parser_options_t options,
                                    CefString& error_msg_out);
  CefString (*get_mime_type)(const CefString& extension);

  bool (*get_path)(PathKey key, CefString& path);
  // A new folder `prefix` + a unique suffix in the system temporary folder.
  bool (*create_new_temp_directory)(const CefString& prefix, CefString& path);
  // Deletes a file or a folder with everything in it; true when nothing is left.
  bool (*delete_path)(const CefString& path);

  bool (*create_browser)(const CefWindowInfo& window_info,
                         CefRefPtr<CefClient> client,
                         const CefString& url,
                         const CefBrowserSettings& settings,
                         CefRefPtr<CefDictionaryValue> extra_info,
                         CefRefPtr<CefRequestContext> request_context);
  // Takes the same six arguments as create_browser in the same order and differs only in what it
  // returns, so a change to one parameter list usually belongs in both.
  CefRefPtr<CefBrowser> (*create_browser_sync)(const CefWindowInfo& window_info,
                                               CefRefPtr<CefClient> client,
                                               const CefString& url,
                                               const CefBrowserSettings& settings,
                                               CefRefPtr<CefDictionaryValue> extra_info,
                                               CefRefPtr<CefRequestContext> request_context);

  CefRefPtr<CefProcessMessage> (*create_process_message)(const CefString& name);
  CefRefPtr<CefSharedProcessMessageBuilder> (*create_shared_process_message_builder)(
      const CefString& name, size_t byte_size);

  CefRefPtr<CefRequest> (*create_request)();
  CefRefPtr<CefPostData> (*create_post_data)();
  CefRefPtr<CefPostDataElement> (*create_post_data_element)();
  CefRefPtr<CefResponse> (*create_response)();
  CefRefPtr<CefStreamReader> (*create_stream_reader_for_file)(const CefString& file_name);
  CefRefPtr<CefStreamReader> (*create_stream_reader_for_data)(void* data, size_t size);
  CefRefPtr<CefStreamWriter> (*create_stream_writer_for_file)(const CefString& file_name);
  CefRefPtr<CefStreamWriter> (*create_stream_writer_for_handler)(
      CefRefPtr<CefWriteHandler> handler);
  CefRefPtr<CefDragData> (*create_drag_data)();

  CefRefPtr<CefPreferenceManager> (*global_preference_manager)();
  CefRefPtr<CefRequestContext> (*global_request_context)();
  // Data members can't be overloaded, so the two overloads of CefRequestContext::CreateContext
  // need an entry each: this one starts from settings, create_shared_request_context from an
  // existing context.
  CefRefPtr<CefRequestContext> (*create_request_context)(
      const CefRequestContextSettings& settings, CefRefPtr<CefRequestContextHandler> handler);
  CefRefPtr<CefRequestContext> (*create_shared_request_context)(
      CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler);

  CefRefPtr<CefDisplay> (*primary_display)();
  CefRefPtr<CefDisplay> (*display_matching_bounds)(const CefRect& bounds,
                                                   bool input_pixel_coords);
  // Hands its result back through the caller's vector instead of a return value.
  void (*all_displays)(std::vector<CefRefPtr<CefDisplay>>& displays);

  bool (*add_cross_origin_whitelist_entry)(const CefString& source_origin,
                                           const CefString& target_protocol,
                                           const CefString& target_domain,
                                           bool allow_target_subdomains);
  bool (*remove_cross_origin_whitelist_entry)(const CefString& source_origin,
                                              const CefString& target_protocol,
                                              const CefString& target_domain,
                                              bool allow_target_subdomains);
  bool (*clear_cross_origin_whitelist)();

  CefRefPtr<CefMenuModel> (*create_menu_model)(CefRefPtr<CefMenuModelDelegate> delegate);

  bool (*begin_tracing)(const CefString& categories, CefRefPtr<CefCompletionCallback> callback);
  bool (*end_tracing)(const CefString& tracing_file, CefRefPtr<CefEndTracingCallback> callback);

  CefRefPtr<CefImage> (*create_image)();
  bool (*is_rtl)();
  CefRefPtr<CefPanel> (*create_panel)(CefRefPtr<CefPanelDelegate> delegate);
  // The window holds a reference to itself while it is open, so a caller may drop the returned one
  // without closing it.
  CefRefPtr<CefWindow> (*create_top_level_window)(CefRefPtr<CefWindowDelegate> delegate);
  // Takes the arguments of create_browser without window_info, and with the view's delegate added
  // at the end.
  CefRefPtr<CefBrowserView> (*create_browser_view)(CefRefPtr<CefClient> client,
                                                   const CefString& url,
                                                   const CefBrowserSettings& settings,
                                                   CefRefPtr<CefDictionaryValue> extra_info,
                                                   CefRefPtr<CefRequestContext> request_context,
                                                   CefRefPtr<CefBrowserViewDelegate> delegate);
  CefRefPtr<CefBrowserView> (*browser_view_for_browser)(CefRefPtr<CefBrowser> browser);
  CefRefPtr<CefLabelButton> (*create_label_button)(CefRefPtr<CefButtonDelegate> delegate,
                                                   const CefString& text);
  CefRefPtr<CefTextfield> (*create_textfield)(CefRefPtr<CefTextfieldDelegate> delegate);
  CefRefPtr<CefMenuButton> (*create_menu_button)(CefRefPtr<CefMenuButtonDelegate> delegate,
                                                 const CefString& text);
};

#endif  // CEF_LIBCEF_DLL_WRAPPER_CEF_ENTRY_POINTS_H_
