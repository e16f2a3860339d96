#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_drag_data.h"
#include "include/cef_frame.h"
#include "include/cef_image.h"
#include "include/cef_navigation_entry.h"
#include "include/cef_values.h"

class CefBrowserHost;
class CefClient;
class CefExtension;
class CefRequestContext;

// One browser: a page and its history. Main thread unless a method says otherwise.
class CefBrowser : public virtual CefBaseRefCounted {
 public:
  // False once the browser has closed; the other calls then do nothing. Any thread.
  virtual bool IsValid() = 0;
  // The host that controls this browser; never null. Any thread.
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  // True when the history has an entry before / after the current one. Any thread.
  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  // Moves through the history; nothing when there is no such entry.
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  // True while the page loads. Any thread.
  virtual bool IsLoading() = 0;
  // Loads the current page again (from the cache where it may / ignoring the cache).
  virtual void Reload() = 0;
  virtual void ReloadIgnoreCache() = 0;
  // Stops loading the page.
  virtual void StopLoad() = 0;
  // The browser's process-wide identifier, above 0. Any thread.
  virtual int GetIdentifier() = 0;
  // True when `that` is this browser. Any thread.
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  // True for a browser a page opened (window.open). Any thread.
  virtual bool IsPopup() = 0;
  // True once the main frame holds a document. Any thread.
  virtual bool HasDocument() = 0;
  // The main frame; null before the first page starts loading. Any thread.
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  // The frame that has the focus, else the main frame. Any thread.
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
  // The frame with `identifier` (CefFrame::GetIdentifier); null when there is none. Any thread.
  virtual CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& identifier) = 0;
  // The number of frames and their identifiers. Any thread.
  virtual size_t GetFrameCount() = 0;
  virtual void GetFrameIdentifiers(std::vector<CefString>& identifiers) = 0;
};

// Told when CefBrowserHost::DownloadImage has finished. Main thread.
class CefDownloadImageCallback : public virtual CefBaseRefCounted {
 public:
  // `image` is null when the download or the decoding failed; `http_status_code` is 0 when
  // no response came.
  virtual void OnDownloadImageFinished(const CefString& image_url,
                                       int http_status_code,
                                       CefRefPtr<CefImage> image) = 0;
};

// Told which files the user chose in CefBrowserHost::RunFileDialog. Main thread.
class CefRunFileDialogCallback : public virtual CefBaseRefCounted {
 public:
  // The absolute paths chosen; empty when the dialog was cancelled.
  virtual void OnFileDialogDismissed(const std::vector<CefString>& file_paths) = 0;
};

// Told when CefBrowserHost::PrintToPDF has finished. Main thread.
class CefPdfPrintCallback : public virtual CefBaseRefCounted {
 public:
  // `ok` is false when no PDF was written to `path`.
  virtual void OnPdfPrintFinished(const CefString& path, bool ok) = 0;
};

// The browser-process side of a browser. Main thread unless a method says otherwise.
class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  // Any thread. Starts creating a browser that shows `url` as `window_info` says, with
  // `client`'s handlers (CefBrowserProcessHandler::GetDefaultClient when null) in
  // `request_context` (the global context when null); `extra_info` may be null.
  // CefLifeSpanHandler::OnAfterCreated says when it exists. False when the framework does not
  // run.
  static bool CreateBrowser(const CefWindowInfo& window_info,
                            CefRefPtr<CefClient> client,
                            const CefString& url,
                            const CefBrowserSettings& settings,
                            CefRefPtr<CefDictionaryValue> extra_info,
                            CefRefPtr<CefRequestContext> request_context);
  // Main thread. As CreateBrowser, returning the new browser at once (before its first page
  // loads); null when the framework does not run.
  static CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& window_info,
                                                 CefRefPtr<CefClient> client,
                                                 const CefString& url,
                                                 const CefBrowserSettings& settings,
                                                 CefRefPtr<CefDictionaryValue> extra_info,
                                                 CefRefPtr<CefRequestContext> request_context);

  // The browser this host controls. Any thread.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Asks the browser to close. Without `force_close` the page's beforeunload handler may
  // refuse (its question goes to CefJSDialogHandler::OnBeforeUnloadDialog); then
  // CefLifeSpanHandler::DoClose and OnBeforeClose follow. With it the page is closed without
  // asking. Any thread.
  virtual void CloseBrowser(bool force_close) = 0;
  // Asks the page to close as CloseBrowser(false) does. True when the browser has already
  // closed (OnBeforeClose ran), false while closing is under way or was refused.
  virtual bool TryCloseBrowser() = 0;
  // Gives the browser's view the keyboard focus or takes it away.
  virtual void SetFocus(bool focus) = 0;
  // The browser's view (a platform::View*); for a windowless browser the parent view its
  // CefWindowInfo named (may be null). Any thread.
  virtual CefWindowHandle GetWindowHandle() = 0;
  // The client the browser was created with; may be null. Any thread.
  virtual CefRefPtr<CefClient> GetClient() = 0;
  // The request context the browser lives in; never null. Any thread.
  virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
  // Zooms the page one step in or out, or back to 100%.
  virtual void Zoom(cef_zoom_command_t command) = 0;
  // Downloads the image at `image_url` in the browser's context (a favicon with `is_favicon`)
  // and hands it, scaled down to at most `max_image_size` pixels a side (0: not scaled), to
  // `callback`, which is always called.
  virtual void DownloadImage(const CefString& image_url,
                             bool is_favicon,
                             uint32_t max_image_size,
                             bool bypass_cache,
                             CefRefPtr<CefDownloadImageCallback> callback) = 0;
  // Closes the developer tools of this browser; nothing when none are open.
  virtual void CloseDevTools() = 0;
  // Sends the protocol method `method` with `params` (may be null) to the browser's page
  // target and returns the message id used: `message_id`, or a new one when it is 0; 0 when
  // it could not be sent. The reply is not awaited. Any thread.
  virtual int ExecuteDevToolsMethod(int message_id,
                                    const CefString& method,
                                    CefRefPtr<CefDictionaryValue> params) = 0;
  // The history entry the browser shows; null before the first page commits.
  virtual CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() = 0;
  // Switches the accessibility tree on (STATE_ENABLED), off (STATE_DISABLED) or back to the
  // framework's default.
  virtual void SetAccessibilityState(cef_state_t accessibility_state) = 0;
  // Lets the page's content size drive CefDisplayHandler::OnAutoResize, within the sizes given.
  virtual void SetAutoResizeEnabled(bool enabled, const CefSize& min_size,
                                    const CefSize& max_size) = 0;
  // The extension the browser hosts; null for an ordinary page. Any thread.
  virtual CefRefPtr<CefExtension> GetExtension() = 0;
  // Mutes or unmutes the browser's audio.
  virtual void SetAudioMuted(bool mute) = 0;
  // True when the browser is windowless. Any thread.
  virtual bool IsWindowRenderingDisabled() = 0;
  // Frames per second a windowless browser paints. Any thread.
  virtual int GetWindowlessFrameRate() = 0;
  // Shows the platform's print panel for the page; printing paints the page as it shows now,
  // top to bottom, onto as many sheets as it needs.
  virtual void Print() = 0;
  // Writes the page as a PDF to `path` laid out as `settings` say; `callback` is always told.
  virtual void PrintToPDF(const CefString& path,
                          const CefPdfPrintSettings& settings,
                          CefRefPtr<CefPdfPrintCallback> callback) = 0;
  // Shows the platform's panel to open one file, several files, or to save one
  // (FILE_DIALOG_OPEN_FOLDER is not offered: answered as cancelled), starting at
  // `default_file_path` (a folder or a file name); `accept_filters` are extensions such as
  // ".pdf" (empty for any). `callback` is told the choice.
  virtual void RunFileDialog(cef_file_dialog_mode_t mode,
                             const CefString& title,
                             const CefString& default_file_path,
                             const std::vector<CefString>& accept_filters,
                             CefRefPtr<CefRunFileDialogCallback> callback) = 0;

  // Windowless browsers (windowed ones follow their view by themselves):
  // The size from CefRenderHandler::GetViewRect changed.
  virtual void WasResized() = 0;
  // The browser was hidden (no frames are painted) or shown again.
  virtual void WasHidden(bool hidden) = 0;
  // CefRenderHandler::GetScreenInfo changed.
  virtual void NotifyScreenInfoChanged() = 0;
  // Asks for a new full frame of `type`.
  virtual void Invalidate(cef_paint_element_type_t type) = 0;
  // Input for a windowless browser, in view coordinates. Key events go through
  // CefKeyboardHandler like those of a windowed browser.
  virtual void SendKeyEvent(const CefKeyEvent& event) = 0;
  virtual void SendMouseClickEvent(const CefMouseEvent& event,
                                   cef_mouse_button_type_t type,
                                   bool mouse_up,
                                   int click_count) = 0;
  virtual void SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) = 0;
  virtual void SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y) = 0;
  // One touch point pressed, moved, released or cancelled; the page gets the touch events of
  // every point down at that moment.
  virtual void SendTouchEvent(const CefTouchEvent& event) = 0;

  // The input method of a windowless browser, for the focused field of its page:
  // Shows `text` as the composition being typed, replacing the composition before (or, when
  // it is valid, `replacement_range` of the field's text) and selecting `selection_range`
  // of it. Underlines are not drawn: the page shows the composition in its own style. An
  // empty text ends the composition without inserting anything.
  virtual void ImeSetComposition(const CefString& text,
                                 const std::vector<CefCompositionUnderline>& underlines,
                                 const CefRange& replacement_range,
                                 const CefRange& selection_range) = 0;
  // Inserts `text` in place of the composition (or of the valid `replacement_range`); the
  // caret ends after the text whatever `relative_cursor_pos` says.
  virtual void ImeCommitText(const CefString& text,
                             const CefRange& replacement_range,
                             int relative_cursor_pos) = 0;
  // Inserts the composition as it stands; the caret ends after it, also with
  // `keep_selection`. Nothing without a composition.
  virtual void ImeFinishComposingText(bool keep_selection) = 0;
  // Removes the composition without inserting it.
  virtual void ImeCancelComposition() = 0;

  // A drag from outside over a windowless browser (view coordinates):
  // The drag entered, carrying `drag_data` and allowing `allowed_ops`. The client's
  // CefDragHandler::OnDragEnter may refuse it; then the page hears nothing of it until the
  // next DragTargetDragEnter. CefRenderHandler::UpdateDragCursor says what the page would do.
  virtual void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                                   const CefMouseEvent& event,
                                   cef_drag_operations_mask_t allowed_ops) = 0;
  virtual void DragTargetDragOver(const CefMouseEvent& event,
                                  cef_drag_operations_mask_t allowed_ops) = 0;
  virtual void DragTargetDragLeave() = 0;
  // Drops the drag where `event` says.
  virtual void DragTargetDrop(const CefMouseEvent& event) = 0;
  // The drag the page started (CefRenderHandler::StartDragging) ended at view point (`x`,
  // `y`) with `op`; then DragSourceSystemDragEnded follows. The page sees its drag end; the
  // operation is not passed on.
  virtual void DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) = 0;
  virtual void DragSourceSystemDragEnded() = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
