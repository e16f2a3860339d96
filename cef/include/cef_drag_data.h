#ifndef CEF_INCLUDE_CEF_DRAG_DATA_H_
#define CEF_INCLUDE_CEF_DRAG_DATA_H_

#include "include/cef_base.h"
#include "include/cef_stream.h"

// What a drag carries: a link, a fragment of a page (text or markup), files, or the contents
// of one file dragged out of a page. One thread at a time; data handed to a callback is valid
// during the call (keep a Clone to use it later).
class CefDragData : public virtual CefBaseRefCounted {
 public:
  // New empty drag data, for a drag the application hands to CefBrowserHost.
  static CefRefPtr<CefDragData> Create();

  // A copy that can be changed without changing this one.
  virtual CefRefPtr<CefDragData> Clone() = 0;

  virtual bool IsLink() = 0;
  virtual bool IsFragment() = 0;
  virtual bool IsFile() = 0;
  // The link's URL; empty when it is no link.
  virtual CefString GetLinkURL() = 0;
  // The link's title; empty when it has none.
  virtual CefString GetLinkTitle() = 0;
  // The fragment's plain text and markup; empty when it is no fragment.
  virtual CefString GetFragmentText() = 0;
  virtual CefString GetFragmentHtml() = 0;
  // The name of the file whose contents a page drags out, else of the first file dragged;
  // empty when none.
  virtual CefString GetFileName() = 0;
  // Writes the contents of the file a page drags out into `writer` and returns the number of
  // bytes written; with a null writer only returns their size. 0 when there are none.
  virtual size_t GetFileContents(CefRefPtr<CefStreamWriter> writer) = 0;

  // Sets the fragment's plain text.
  virtual void SetFragmentText(const CefString& text) = 0;
  // Adds the file at `path`, shown as `display_name` (its own name when empty).
  virtual void AddFile(const CefString& path, const CefString& display_name) = 0;
  // Forgets the file contents (and their file name), so the data drops as what else it holds.
  virtual void ResetFileContents() = 0;
};

#endif  // CEF_INCLUDE_CEF_DRAG_DATA_H_
