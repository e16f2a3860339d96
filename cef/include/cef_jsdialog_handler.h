#ifndef CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// The answer to a page's dialog. Call once, on any thread; a callback released unanswered
// dismisses the dialog (as Cancel).
class CefJSDialogCallback : public virtual CefBaseRefCounted {
 public:
  // `success` is OK (true) or Cancel; `user_input` is the prompt's text.
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

// The page's alert, confirm, prompt and before-unload dialogs. Main thread. Without a handler
// (or when a method returns false) the framework shows a modal platform alert and hands its
// answer to the page.
class CefJSDialogHandler : public virtual CefBaseRefCounted {
 public:
  // A page at `origin_url` opens a dialog of `dialog_type`. True when the handler answers
  // `callback` (now or later); false for the framework's dialog, or with `suppress_message`
  // set to dismiss it without showing anything.
  virtual bool OnJSDialog(CefRefPtr<CefBrowser> browser,
                          const CefString& origin_url,
                          cef_jsdialog_type_t dialog_type,
                          const CefString& message_text,
                          const CefString& default_prompt_text,
                          CefRefPtr<CefJSDialogCallback> callback,
                          bool& suppress_message) {
    return false;
  }
  // The page's beforeunload handler asks whether to leave (`is_reload` for a reload). True
  // when the handler answers `callback` (OK leaves); false for the framework's dialog.
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                                    const CefString& message_text,
                                    bool is_reload,
                                    CefRefPtr<CefJSDialogCallback> callback) {
    return false;
  }
  // Dialogs still open are to be dismissed (the page navigates away or closes).
  virtual void OnResetDialogState(CefRefPtr<CefBrowser> browser) {}
  // The dialog was answered.
  virtual void OnDialogClosed(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
