#ifndef CEF_LIBCEF_BROWSER_FRAME_IMPL_H_
#define CEF_LIBCEF_BROWSER_FRAME_IMPL_H_

#include <mutex>
#include <optional>
#include <string>

#include "include/cef_frame.h"

namespace cef_internal {

class BrowserHostImpl;

// A frame of a browser's page, named by the engine's frame id. Its document facts change on
// the UI thread and are read on any thread; its actions go to the browser.
class FrameImpl : public CefFrame {
 public:
  FrameImpl(CefRefPtr<BrowserHostImpl> browser, std::string id, std::string parent_id,
            std::string session_id);

  const std::string& id() const { return id_; }
  const std::string& parent_id() const { return parent_id_; }

  // The protocol session that owns the frame (the page's, or an out-of-process iframe's).
  std::string session_id();
  void set_session_id(const std::string& session_id);
  // The frame's default script context; nullopt while it has none.
  std::optional<int> context_id();
  void set_context_id(std::optional<int> context_id);
  // A committed document.
  void SetDocument(const std::string& url, const std::string& name);
  void SetURL(const std::string& url);
  void set_focused(bool focused);
  // The frame left its page; every action does nothing from now on. Drops the browser.
  void Detach();

  // CefFrame methods:
  bool IsValid() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void SelectAll() override;
  void LoadRequest(CefRefPtr<CefRequest> request) override;
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
  void GetText(CefRefPtr<CefStringVisitor> visitor) override;
  bool IsMain() override { return parent_id_.empty(); }
  bool IsFocused() override;
  CefString GetName() override;
  CefString GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  void SendProcessMessage(cef_process_id_t target_process,
                          CefRefPtr<CefProcessMessage> message) override;

 private:
  // The browser while the frame is valid.
  CefRefPtr<BrowserHostImpl> browser();
  void EditCommand(const char* command);
  // Hands the string value of `expression` in the frame's document to `visitor`.
  void VisitDocument(const std::string& expression, CefRefPtr<CefStringVisitor> visitor);

  const std::string id_;
  const std::string parent_id_;

  std::mutex mutex_;
  CefRefPtr<BrowserHostImpl> browser_;
  std::string session_id_;
  std::optional<int> context_id_;
  std::string url_;
  std::string name_;
  bool focused_ = false;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_FRAME_IMPL_H_
