/*
 * Offers a page's dialog to the client's handler first and falls back to a modal alert on the UI
 * thread. Both routes share one callback object that owns the page's answer and gives it up once:
 * to the first Continue, or to its destructor as Cancel. The fallback task holds a reference to
 * it, so the answer outlives the call that posted it.
 */
#include "libcef/browser/js_dialog_runner.h"

#include <mutex>

#include "libcef/browser/thread_util.h"
#include "platform/alert.h"

namespace cef_internal {
namespace {

class JSDialogCallbackImpl : public CefJSDialogCallback {
 public:
  explicit JSDialogCallbackImpl(DialogAnswer answer) : answer_(std::move(answer)) {}
  ~JSDialogCallbackImpl() override { Answer(false, ""); }

  // CefJSDialogCallback methods:
  void Continue(bool success, const CefString& user_input) override {
    Answer(success, user_input.ToString());
  }

 private:
  void Answer(bool accept, const std::string& user_input) {
    DialogAnswer answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The swap empties the member, so later calls, the destructor's included, find nothing to
      // run. The answer itself runs after the mutex is released.
      answer.swap(answer_);
    }
    if (answer)
      answer(accept, user_input);
  }

  std::mutex mutex_;
  DialogAnswer answer_;

  IMPLEMENT_REFCOUNTING(JSDialogCallbackImpl);
};

// The platform alert of `dialog`; true when its first button (OK) was chosen.
bool RunAlert(const JavaScriptDialog& dialog) {
  platform::Alert alert;
  alert.SetWindowTitle("JavaScript - " + dialog.origin_url);
  if (dialog.before_unload) {
    alert.SetMessageText("Is it OK to leave this page?");
    alert.SetInformativeText(dialog.message);
  } else {
    alert.SetMessageText(dialog.message);
    // The alert gets no text field; the prompt's default is shown as plain text and becomes the
    // answer on OK.
    if (dialog.type == JSDIALOGTYPE_PROMPT)
      alert.SetInformativeText(dialog.default_prompt);
  }
  alert.AddButton("OK");
  // A before-unload dialog is tested by its flag, as its type may still be the default
  // JSDIALOGTYPE_ALERT, which gets OK only.
  if (dialog.before_unload || dialog.type != JSDIALOGTYPE_ALERT)
    alert.AddButton("Cancel");
  return alert.RunModal() == platform::kAlertFirstButtonReturn;
}

bool AskHandler(CefRefPtr<CefBrowser> browser,
                CefRefPtr<CefJSDialogHandler> handler,
                const JavaScriptDialog& dialog,
                CefRefPtr<CefJSDialogCallback> callback,
                bool& suppress) {
  if (!handler)
    return false;
  // This call has no suppress argument, so a before-unload question that is not taken goes on to
  // the alert.
  if (dialog.before_unload)
    return handler->OnBeforeUnloadDialog(browser, dialog.message, false, callback);
  return handler->OnJSDialog(browser, dialog.origin_url, dialog.type, dialog.message,
                             dialog.default_prompt, callback, suppress);
}

}  // namespace

void RunJavaScriptDialog(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefJSDialogHandler> handler,
                         const JavaScriptDialog& dialog,
                         DialogAnswer answer) {
  CefRefPtr<CefJSDialogCallback> callback = new JSDialogCallbackImpl(std::move(answer));
  bool suppress = false;
  if (AskHandler(browser, handler, dialog, callback, suppress))
    return;
  if (suppress) {
    callback->Continue(false, "");
    return;
  }
  // Captures copies, since the caller's dialog may be gone when the task runs.
  PostWork(TID_UI, [dialog, callback] {
    const bool accept = RunAlert(dialog);
    callback->Continue(accept, accept ? dialog.default_prompt : "");
  });
}

}  // namespace cef_internal
