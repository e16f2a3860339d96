#include "libcef/view/drag_data_impl.h"

#include <filesystem>

namespace cef_internal {

bool DragDataImpl::IsLink() {
  return !info_.urls.empty();
}

bool DragDataImpl::IsFragment() {
  return !IsLink() && !IsFile() && !(info_.text.empty() && info_.html.empty());
}

bool DragDataImpl::IsFile() {
  return !info_.file_paths.empty();
}

CefString DragDataImpl::GetLinkURL() {
  return IsLink() ? info_.urls.front() : "";
}

CefString DragDataImpl::GetFragmentText() {
  return IsFragment() ? info_.text : "";
}

CefString DragDataImpl::GetFragmentHtml() {
  return IsFragment() ? info_.html : "";
}

CefString DragDataImpl::GetFileName() {
  return IsFile() ? std::filesystem::path(info_.file_paths.front()).filename().string() : "";
}

}  // namespace cef_internal
