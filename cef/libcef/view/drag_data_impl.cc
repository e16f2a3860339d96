/*
 * Converts drags between the engine's form, platform::DraggingInfo and CefDragData. FromPage
 * gathers the items of a page's drag into one info, and InfoOf gets an info back out of a
 * CefDragData. The kind of drag is not stored but derived from the fields that are filled, and a
 * getter whose kind does not fit answers with an empty string. Setting text or adding a file can
 * therefore change the kind.
 */
#include "libcef/view/drag_data_impl.h"

#include <filesystem>
#include <sstream>

namespace cef_internal {

namespace {

namespace input = cef_engine::protocol::input;

// The URLs of a text/uri-list: one a line, "#" lines are comments.
void AddUriList(const std::string& uri_list, std::vector<std::string>& urls) {
  std::istringstream lines(uri_list);
  for (std::string line; std::getline(lines, line);) {
    // getline splits at the line feed only. The carriage return has to go before the empty check,
    // or a blank CRLF line would be taken for a URL.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line.front() != '#')
      urls.push_back(line);
  }
}

}  // namespace

CefRefPtr<DragDataImpl> DragDataImpl::FromPage(const input::DragData& data) {
  platform::DraggingInfo info;
  info.source_operation_mask = static_cast<unsigned>(data.drag_operations_mask);
  std::string link_title;
  // A later item of the same type replaces the text, markup or link title, while URLs add up over
  // all lists.
  for (const input::DragDataItem& item : data.items) {
    if (item.mime_type == "text/plain") {
      info.text = item.data;
    } else if (item.mime_type == "text/html") {
      info.html = item.data;
    } else if (item.mime_type == "text/uri-list") {
      AddUriList(item.data, info.urls);
      link_title = item.title.value_or("");
    }
  }
  if (data.files)
    info.file_paths = *data.files;
  return new DragDataImpl(info, link_title);
}

platform::DraggingInfo DragDataImpl::InfoOf(CefRefPtr<CefDragData> data) {
  // An object of this class hands over its whole info, with file paths, further URLs and the
  // operation mask. Other implementations are read through the interface, which yields one link
  // and the fragment strings here.
  if (auto* own = dynamic_cast<DragDataImpl*>(data.get()))
    return own->info();
  platform::DraggingInfo info;
  if (data->IsLink())
    info.urls.push_back(data->GetLinkURL());
  info.text = data->GetFragmentText();
  info.html = data->GetFragmentHtml();
  return info;
}

CefRefPtr<CefDragData> DragDataImpl::Clone() {
  return new DragDataImpl(info_, link_title_);
}

bool DragDataImpl::IsLink() {
  return !info_.urls.empty();
}

bool DragDataImpl::IsFragment() {
  // A drag can be a link and a file at once, but a fragment is neither.
  return !IsLink() && !IsFile() && !(info_.text.empty() && info_.html.empty());
}

bool DragDataImpl::IsFile() {
  return !info_.file_paths.empty();
}

CefString DragDataImpl::GetLinkURL() {
  return IsLink() ? info_.urls.front() : "";
}

CefString DragDataImpl::GetLinkTitle() {
  return IsLink() ? link_title_ : "";
}

CefString DragDataImpl::GetFragmentText() {
  return IsFragment() ? info_.text : "";
}

CefString DragDataImpl::GetFragmentHtml() {
  return IsFragment() ? info_.html : "";
}

CefString DragDataImpl::GetFileName() {
  // Names the first file only, without its directories: "/tmp/a.txt" gives "a.txt".
  return IsFile() ? std::filesystem::path(info_.file_paths.front()).filename().string() : "";
}

void DragDataImpl::SetFragmentText(const CefString& text) {
  // On a link or file drag the text is stored and reaches info(), but GetFragmentText keeps
  // answering with an empty string.
  info_.text = text;
}

void DragDataImpl::AddFile(const CefString& path, const CefString& display_name) {
  // The engine drops files by path; a display name has no place to go.
  info_.file_paths.push_back(path);
}

CefRefPtr<CefDragData> CreateDragData() {
  return new DragDataImpl();
}

}  // namespace cef_internal
