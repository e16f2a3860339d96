/*
 * Stands in for the engine's drag data with public fields that a test fills in and the overridden
 * getters read back. What the drag counts as follows from which fields are set, and file contents
 * go out through a stream writer.
 */
#ifndef TESTS_OSR_FAKE_DRAG_DATA_H_
#define TESTS_OSR_FAKE_DRAG_DATA_H_

#include <algorithm>
#include <string>

#include "include/cef_drag_data.h"

// A page's drag: a link, a fragment's text, or one file's name and contents, of which at most
// `written_limit` bytes get written.
class FakeDragData : public CefDragData {
 public:
  // Copies what the page drags but not written_limit or clones, so a clone writes without a limit.
  // The count goes up on the source, not on the copy.
  CefRefPtr<CefDragData> Clone() override {
    CefRefPtr<FakeDragData> clone = new FakeDragData();
    clone->link_url = link_url;
    clone->link_title = link_title;
    clone->fragment_text = fragment_text;
    clone->file_name = file_name;
    clone->contents = contents;
    ++clones;
    return clone;
  }
  bool IsLink() override { return !link_url.empty(); }
  // A link takes precedence: with both a URL and a text set, this is false.
  bool IsFragment() override { return !IsLink() && !fragment_text.empty(); }
  bool IsFile() override { return false; }
  CefString GetLinkURL() override { return link_url; }
  CefString GetLinkTitle() override { return link_title; }
  CefString GetFragmentText() override { return fragment_text; }
  CefString GetFragmentHtml() override { return ""; }
  CefString GetFileName() override { return file_name; }
  // Without a writer it reports the full size, which the limit does not affect. With one it
  // returns the bytes written: 10 bytes of contents under a limit of 4 give 4.
  size_t GetFileContents(CefRefPtr<CefStreamWriter> writer) override {
    if (!writer)
      return contents.size();
    return writer->Write(contents.data(), 1, std::min(contents.size(), written_limit));
  }
  void SetFragmentText(const CefString& text) override { fragment_text = text; }
  void AddFile(const CefString& path, const CefString& display_name) override {}
  void ResetFileContents() override { contents.clear(); }

  std::string link_url;
  std::string link_title;
  std::string fragment_text;
  std::string file_name;
  std::string contents;
  size_t written_limit = std::string::npos;
  int clones = 0;

 private:
  IMPLEMENT_REFCOUNTING(FakeDragData);
};

#endif  // TESTS_OSR_FAKE_DRAG_DATA_H_
