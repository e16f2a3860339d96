/*
 * Keeps response work by request id under a lock; Take removes what it returns, so each expected
 * entry is handed out once.
 */
#include "libcef/network/response_stage.h"

namespace cef_internal {

void ResponseStage::Expect(const std::string& request_id, ResponseWork work) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Expect for an id replaces the earlier work.
  expected_[request_id] = std::move(work);
}

std::optional<ResponseWork> ResponseStage::Take(const std::string& request_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = expected_.find(request_id);
  if (found == expected_.end())
    return std::nullopt;
  ResponseWork work = std::move(found->second);
  expected_.erase(found);
  return work;
}

}  // namespace cef_internal
