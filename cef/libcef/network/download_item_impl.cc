/*
 * Works out progress in percent: 50 of 200 bytes gives 25, an unknown total -1.
 */
#include "libcef/network/download_item_impl.h"

namespace cef_internal {

int DownloadItemImpl::GetPercentComplete() {
  if (state_.complete)
    return 100;
  if (state_.total_bytes <= 0)
    return -1;
  return static_cast<int>(state_.received_bytes * 100 / state_.total_bytes);
}

}  // namespace cef_internal
