/*
 * Represents one frame of a browser and passes its operations on to the browser host under the
 * frame's id. The changeable state, namely session, context, address, name, focus and the browser
 * reference, sits behind one mutex. Operations fetch the host through browser(), which copies the
 * reference under that lock, and call it with the lock released. After Detach there is no host:
 * commands do nothing, lookups give null and string visitors get an empty string.
 */
#include "libcef/browser/frame_impl.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/thread_util.h"

namespace cef_internal {

FrameImpl::FrameImpl(CefRefPtr<BrowserHostImpl> browser, std::string id, std::string parent_id,
                     std::string session_id)
    : id_(std::move(id)),
      parent_id_(std::move(parent_id)),
      browser_(std::move(browser)),
      session_id_(std::move(session_id)) {}

std::string FrameImpl::session_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return session_id_;
}

void FrameImpl::set_session_id(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  session_id_ = session_id;
}

// Empty while no context is known, and again after Detach.
std::optional<int> FrameImpl::context_id() {
  std::lock_guard<std::mutex> lock(mutex_);
  return context_id_;
}

void FrameImpl::set_context_id(std::optional<int> context_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  context_id_ = context_id;
}

void FrameImpl::SetDocument(const std::string& url, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
  name_ = name;
}

// Changes the address alone; the name from the last SetDocument stays.
void FrameImpl::SetURL(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

void FrameImpl::set_focused(bool focused) {
  std::lock_guard<std::mutex> lock(mutex_);
  focused_ = focused;
}

void FrameImpl::Detach() {
  // Declared before the lock, so it is destroyed after the mutex is released. If this was the last
  // reference, the browser's destructor then runs without the frame's mutex held.
  CefRefPtr<BrowserHostImpl> browser;
  std::lock_guard<std::mutex> lock(mutex_);
  browser.swap(browser_);
  context_id_.reset();
}

// Needs both a host that is still attached and that host's own agreement, asked outside the lock.
bool FrameImpl::IsValid() {
  CefRefPtr<BrowserHostImpl> host = browser();
  return host && host->IsValid();
}

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  // The test covers a document without a root element, which gives an empty string instead of a
  // script error.
  VisitDocument("document.documentElement ? document.documentElement.outerHTML : ''", visitor);
}

void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
  VisitDocument("document.documentElement ? document.documentElement.innerText : ''", visitor);
}

// Shared by GetSource and GetText. A visitor is called even when the frame is detached, so a
// caller waiting for the text still gets an answer.
void FrameImpl::VisitDocument(const std::string& expression,
                              CefRefPtr<CefStringVisitor> visitor) {
  if (!visitor)
    return;
  if (CefRefPtr<BrowserHostImpl> host = browser())
    host->VisitFrameString(id_, expression, visitor);
  else
    RunOnUiThread([visitor] { visitor->Visit(CefString()); });
}

void FrameImpl::Undo() {
  EditCommand("undo");
}

void FrameImpl::Redo() {
  EditCommand("redo");
}

void FrameImpl::Cut() {
  EditCommand("cut");
}

void FrameImpl::Copy() {
  EditCommand("copy");
}

void FrameImpl::Paste() {
  EditCommand("paste");
}

void FrameImpl::SelectAll() {
  EditCommand("selectAll");
}

void FrameImpl::LoadRequest(CefRefPtr<CefRequest> request) {
  // A null request is dropped silently, just like a call on a detached frame.
  if (CefRefPtr<BrowserHostImpl> host = browser(); host && request)
    host->LoadRequestInFrame(id_, request);
}

void FrameImpl::LoadURL(const CefString& url) {
  if (CefRefPtr<BrowserHostImpl> host = browser())
    host->LoadURLInFrame(id_, url.ToString());
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  if (CefRefPtr<BrowserHostImpl> host = browser())
    host->ExecuteJavaScriptInFrame(id_, code.ToString(), script_url.ToString(), start_line);
}

bool FrameImpl::IsFocused() {
  std::lock_guard<std::mutex> lock(mutex_);
  return focused_;
}

CefString FrameImpl::GetName() {
  std::lock_guard<std::mutex> lock(mutex_);
  return name_;
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  // An empty parent id marks a frame without a parent. It is read without the lock because it is
  // set in the constructor and no method here changes it.
  if (parent_id_.empty())
    return nullptr;
  CefRefPtr<BrowserHostImpl> host = browser();
  // Looked up by id on each call, so the frame holds no reference to its parent.
  return host ? host->GetFrameByIdentifier(parent_id_) : nullptr;
}

CefString FrameImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return browser();
}

void FrameImpl::SendProcessMessage(cef_process_id_t target_process,
                                   CefRefPtr<CefProcessMessage> message) {
  // A message that is no longer valid, for instance because it was sent before, is refused with a
  // warning; a detached frame drops a good one without any.
  if (target_process != PID_RENDERER || !message || !message->IsValid()) {
    LOG(WARNING) << "A process message goes only once, and only to PID_RENDERER";
    return;
  }
  if (CefRefPtr<BrowserHostImpl> host = browser())
    host->SendProcessMessageToFrame(id_, message);
}

// The returned reference keeps the host alive for the whole call, even if Detach runs meanwhile on
// another thread.
CefRefPtr<BrowserHostImpl> FrameImpl::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_;
}

void FrameImpl::EditCommand(const char* command) {
  if (CefRefPtr<BrowserHostImpl> host = browser())
    host->EditCommandInFrame(id_, command);
}

}  // namespace cef_internal
