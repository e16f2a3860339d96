#ifndef CEF_INCLUDE_CEF_FRAME_H_
#define CEF_INCLUDE_CEF_FRAME_H_

#include "include/cef_base.h"
#include "include/cef_process_message.h"
#include "include/cef_request.h"
#include "include/cef_string_visitor.h"

class CefBrowser;

// One frame of a page: the main frame or an iframe. Main thread unless a method says
// otherwise; calls on a frame that is gone do nothing.
class CefFrame : public virtual CefBaseRefCounted {
 public:
  // False once the frame has left its page. Any thread.
  virtual bool IsValid() = 0;
  // Edit commands on the frame's focused element, as the page's own shortcuts would do them.
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void SelectAll() = 0;
  // Loads `request` (URL, method, headers, body) in the frame: the navigation's request is
  // sent with them, and the client's handlers see it so. Any thread.
  virtual void LoadRequest(CefRefPtr<CefRequest> request) = 0;
  // Loads `url` in the frame. Any thread.
  virtual void LoadURL(const CefString& url) = 0;
  // Runs `code` in the frame's page as a script at `script_url` and `start_line` (for error
  // messages); the result is dropped. Any thread.
  virtual void ExecuteJavaScript(const CefString& code,
                                 const CefString& script_url,
                                 int start_line) = 0;
  // Hands the frame's document as HTML markup / as the text it shows to `visitor`, once, on
  // the main thread; an empty text when the frame has no document. Any thread.
  virtual void GetSource(CefRefPtr<CefStringVisitor> visitor) = 0;
  virtual void GetText(CefRefPtr<CefStringVisitor> visitor) = 0;
  // True for the main frame. Any thread.
  virtual bool IsMain() = 0;
  // True when the frame has the focus. Any thread.
  virtual bool IsFocused() = 0;
  // The frame's name (its name attribute); empty for the main frame. Any thread.
  virtual CefString GetName() = 0;
  // The frame's identifier, unique in the process for the frame's life. Any thread.
  virtual CefString GetIdentifier() = 0;
  // The frame that holds this one; null for the main frame. Any thread.
  virtual CefRefPtr<CefFrame> GetParent() = 0;
  // The URL of the frame's document; empty before it has one. Any thread.
  virtual CefString GetURL() = 0;
  // The browser the frame belongs to. Any thread.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Sends `message` to the frame's page (`target_process` PID_RENDERER), which receives it in
  // `__cefRenderer.onmessage`. The message is sent as it is now and must not be used again.
  // Any thread.
  virtual void SendProcessMessage(cef_process_id_t target_process,
                                  CefRefPtr<CefProcessMessage> message) = 0;
};

#endif  // CEF_INCLUDE_CEF_FRAME_H_
