#ifndef CEF_LIBCEF_BROWSER_JS_DIALOG_RUNNER_H_
#define CEF_LIBCEF_BROWSER_JS_DIALOG_RUNNER_H_

#include <functional>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_jsdialog_handler.h"

namespace cef_internal {

// A dialog a page opened (alert, confirm, prompt, or the before-unload question).
struct JavaScriptDialog {
  bool before_unload = false;
  cef_jsdialog_type_t type = JSDIALOGTYPE_ALERT;
  std::string origin_url;
  std::string message;
  std::string default_prompt;
};

// The page's answer: OK (`accept`) or Cancel, with the prompt's text.
using DialogAnswer = std::function<void(bool accept, const std::string& user_input)>;

// UI thread. Asks `handler` (may be null) about `dialog`; without a handler that takes it, a
// modal platform alert asks the user (in a task of its own, so the caller's work finishes
// first). `answer` runs exactly once, also when a handler drops the callback unanswered
// (Cancel).
void RunJavaScriptDialog(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefJSDialogHandler> handler,
                         const JavaScriptDialog& dialog,
                         DialogAnswer answer);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_JS_DIALOG_RUNNER_H_
