// The one symbol the framework library exports: its table of entry points.
#include "libcef_dll_wrapper/cef_entry_points.h"

#include "base/log_severity.h"
#include "include/base/cef_logging.h"
#include "libcef/browser/browser_entry_points.h"
#include "libcef/browser/preference_manager_impl.h"
#include "libcef/browser/process_message_impl.h"
#include "libcef/browser/tracer.h"
#include "libcef/command_line_impl.h"
#include "libcef/context.h"
#include "libcef/menu/menu_model_impl.h"
#include "libcef/file_util.h"
#include "libcef/network/cross_origin_whitelist.h"
#include "libcef/network/request_impl.h"
#include "libcef/network/response_impl.h"
#include "libcef/network/stream_reader_impl.h"
#include "libcef/network/stream_writer_impl.h"
#include "libcef/parser_impl.h"
#include "libcef/threads/task_runner_impl.h"
#include "libcef/threads/threads.h"
#include "libcef/url/url_parser.h"
#include "libcef/view/display_impl.h"
#include "libcef/view/drag_data_impl.h"
#include "libcef/views/views_entry_points.h"
#include "libcef/values/binary_value_impl.h"
#include "libcef/values/dictionary_value_impl.h"
#include "libcef/values/list_value_impl.h"
#include "libcef/values/value_impl.h"
#include "platform/main_thread.h"
#include "platform/run_loop.h"

namespace cef_internal {
namespace {

// Context::Initialize() needs an object, so this free function supplies the one from
// Context::Get() and the table below can name it directly. The wrappers that follow do the same
// for other objects and for constructors, and pass results back unchanged.
bool Initialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> app) {
  return Context::Get().Initialize(args, settings, app);
}

void Shutdown() {
  Context::Get().Shutdown();
}

// Reads the code at the moment of the call; nothing is cached here.
int GetExitCode() {
  return Context::Get().exit_code();
}

void RunMessageLoop() {
  // Off the main thread the call returns at once without entering the loop. The function returns
  // void, so the log line is the only sign the caller gets.
  if (!platform::IsMainThread()) {
    LOG(ERROR) << "CefRunMessageLoop must be called on the main thread.";
    return;
  }
  // Blocks in the platform's loop. The table's quit entry is platform::RunLoop::Quit itself, so a
  // quit request does not pass through a main thread check in this file.
  platform::RunLoop::Run();
}

void DoMessageLoopWork() {
  if (!platform::IsMainThread()) {
    LOG(ERROR) << "CefDoMessageLoopWork must be called on the main thread.";
    return;
  }
  // Unlike RunMessageLoop(), this does not enter platform::RunLoop: it hands the call to the UI
  // thread object's DoWork(), under the same main thread rule.
  Threads::Get().ui().DoWork();
}

bool CurrentlyOn(CefThreadId thread_id) {
  return Threads::Get().CurrentlyOn(thread_id);
}

// The table has no separate entry for undelayed posts, so a delay of 0 takes this path like any
// other. The result is that of Post(), and a caller that ignores false would not notice a task
// that was not accepted.
bool PostDelayedTask(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms) {
  return Threads::Get().Post(thread_id, task, delay_ms);
}

// The new object converts to a CefRefPtr on return, which takes the first reference; from then on
// the reference count decides its lifetime and nothing here deletes it. The other creators that
// return `new` work the same way.
CefRefPtr<CefCommandLine> CreateCommandLine() {
  return new CommandLineImpl();
}

// Asks the Context for its command line, where CreateCommandLine() makes a separate object on each
// call.
CefRefPtr<CefCommandLine> GlobalCommandLine() {
  return Context::Get().GlobalCommandLine();
}

// Only the interface type leaves the function, so ValueImpl can change without touching the
// table's signature.
CefRefPtr<CefValue> CreateValue() {
  return new ValueImpl();
}

CefRefPtr<CefDictionaryValue> CreateDictionaryValue() {
  return new DictionaryValueImpl();
}

CefRefPtr<CefListValue> CreateListValue() {
  return new ListValueImpl();
}

// The delegate goes to the model's constructor as given, with no null test on the way.
CefRefPtr<CefMenuModel> CreateMenuModel(CefRefPtr<CefMenuModelDelegate> delegate) {
  return new MenuModelImpl(delegate);
}

// The CefString is converted to a UTF-8 std::string here, so Tracer works with standard strings.
// The callback and the returned bool pass through as they are.
bool BeginTracing(const CefString& categories, CefRefPtr<CefCompletionCallback> callback) {
  return Tracer::Get().Begin(categories.ToString(), callback);
}

// Goes through the same Tracer accessor as BeginTracing(), which is how the two calls meet: this
// file keeps no tracing state of its own.
bool EndTracing(const CefString& tracing_file, CefRefPtr<CefEndTracingCallback> callback) {
  return Tracer::Get().End(tracing_file.ToString(), callback);
}

}  // namespace
}  // namespace cef_internal

// A const object at namespace scope would have internal linkage in C++; extern "C" gives it
// external linkage and an unmangled name that can be looked up as written. The visibility
// attribute keeps it exported even when the library is built with hidden symbols by default.
// Designated initializers must follow the declaration order of CefEntryPoints, so a new entry
// belongs at the same position here as in the struct. A function pointer left out compiles without
// an error and is null unless the struct gives it a default. `size` records the struct's size as
// this library was compiled.
extern "C" __attribute__((visibility("default"))) const CefEntryPoints cef_entry_points = {
    .version = kCefEntryPointsVersion,
    .size = sizeof(CefEntryPoints),
    .log_min_severity = logging::internal::LocalMinSeverity,
    .initialize = cef_internal::Initialize,
    .shutdown = cef_internal::Shutdown,
    .get_exit_code = cef_internal::GetExitCode,
    .run_message_loop = cef_internal::RunMessageLoop,
    .quit_message_loop = platform::RunLoop::Quit,
    .do_message_loop_work = cef_internal::DoMessageLoopWork,
    .currently_on = cef_internal::CurrentlyOn,
    .post_delayed_task = cef_internal::PostDelayedTask,
    .task_runner_for_thread = cef_internal::TaskRunnerForThread,
    .task_runner_for_current_thread = cef_internal::TaskRunnerForCurrentThread,
    .create_command_line = cef_internal::CreateCommandLine,
    .global_command_line = cef_internal::GlobalCommandLine,
    .create_value = cef_internal::CreateValue,
    .create_binary_value = cef_internal::BinaryValueImpl::Create,
    .create_dictionary_value = cef_internal::CreateDictionaryValue,
    .create_list_value = cef_internal::CreateListValue,
    .parse_url = cef_internal::ParseURL,
    .uri_encode = cef_internal::URIEncode,
    .base64_encode = cef_internal::Base64Encode,
    .parse_json = cef_internal::ParseJSONAndReturnError,
    .get_mime_type = cef_internal::GetMimeType,
    .get_path = cef_internal::GetPath,
    .create_new_temp_directory = cef_internal::CreateNewTempDirectory,
    .delete_path = cef_internal::DeletePath,
    .create_browser = cef_internal::CreateBrowser,
    .create_browser_sync = cef_internal::CreateBrowserSync,
    .create_process_message = cef_internal::CreateProcessMessage,
    .create_shared_process_message_builder = cef_internal::CreateSharedProcessMessageBuilder,
    .create_request = cef_internal::CreateRequest,
    .create_post_data = cef_internal::CreatePostData,
    .create_post_data_element = cef_internal::CreatePostDataElement,
    .create_response = cef_internal::CreateResponse,
    .create_stream_reader_for_file = cef_internal::CreateStreamReaderForFile,
    .create_stream_reader_for_data = cef_internal::CreateStreamReaderForData,
    .create_stream_writer_for_file = cef_internal::CreateStreamWriterForFile,
    .create_stream_writer_for_handler = cef_internal::CreateStreamWriterForHandler,
    .create_drag_data = cef_internal::CreateDragData,
    .global_preference_manager = cef_internal::GlobalPreferenceManager,
    .global_request_context = cef_internal::GlobalRequestContext,
    .create_request_context = cef_internal::CreateRequestContext,
    .create_shared_request_context = cef_internal::CreateSharedRequestContext,
    .primary_display = cef_internal::PrimaryDisplay,
    .display_matching_bounds = cef_internal::DisplayMatchingBounds,
    .all_displays = cef_internal::AllDisplays,
    .add_cross_origin_whitelist_entry = cef_internal::AddCrossOriginWhitelistEntry,
    .remove_cross_origin_whitelist_entry = cef_internal::RemoveCrossOriginWhitelistEntry,
    .clear_cross_origin_whitelist = cef_internal::ClearCrossOriginWhitelist,
    .create_menu_model = cef_internal::CreateMenuModel,
    .begin_tracing = cef_internal::BeginTracing,
    .end_tracing = cef_internal::EndTracing,
    .create_image = cef_internal::CreateImage,
    .is_rtl = cef_internal::IsRTL,
    .create_panel = cef_internal::CreatePanel,
    .create_top_level_window = cef_internal::CreateTopLevelWindow,
    .create_browser_view = cef_internal::CreateBrowserView,
    .browser_view_for_browser = cef_internal::BrowserViewForBrowser,
    .create_label_button = cef_internal::CreateLabelButton,
    .create_textfield = cef_internal::CreateTextfield,
    .create_menu_button = cef_internal::CreateMenuButton,
};
