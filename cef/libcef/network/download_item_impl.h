/*
 * Holds a snapshot of one download and shows it to the embedder through CefDownloadItem. The
 * tracker keeps changing its own DownloadState, and each item copies it, so what an item reports
 * does not move with the download.
 */
#ifndef CEF_LIBCEF_NETWORK_DOWNLOAD_ITEM_IMPL_H_
#define CEF_LIBCEF_NETWORK_DOWNLOAD_ITEM_IMPL_H_

#include <cstdint>
#include <string>

#include "include/cef_download_item.h"

namespace cef_internal {

// What is known of one download at one moment.
struct DownloadState {
  uint32_t id = 0;
  std::string url;
  std::string suggested_name;
  std::string full_path;
  // -1 means the size is not known; GetPercentComplete then answers -1 unless the download is
  // complete.
  int64_t total_bytes = -1;
  int64_t received_bytes = 0;
  bool in_progress = true;
  bool complete = false;
  bool canceled = false;
};

// A CefDownloadItem over a copy of a download's state.
class DownloadItemImpl : public CefDownloadItem {
 public:
  explicit DownloadItemImpl(const DownloadState& state) : state_(state) {}

  // CefDownloadItem methods:
  bool IsValid() override { return true; }
  bool IsInProgress() override { return state_.in_progress; }
  bool IsComplete() override { return state_.complete; }
  bool IsCanceled() override { return state_.canceled; }
  int GetPercentComplete() override;
  int64_t GetTotalBytes() override { return state_.total_bytes; }
  int64_t GetReceivedBytes() override { return state_.received_bytes; }
  CefString GetFullPath() override { return state_.full_path; }
  uint32_t GetId() override { return state_.id; }
  CefString GetURL() override { return state_.url; }
  CefString GetSuggestedFileName() override { return state_.suggested_name; }

 private:
  // A const copy, so the getters need no lock whatever thread the item is read on.
  const DownloadState state_;

  IMPLEMENT_REFCOUNTING(DownloadItemImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_DOWNLOAD_ITEM_IMPL_H_
