#include "libcef/network/response_stage.h"

namespace cef_internal {

void ResponseStage::Expect(const std::string& session_id,
                           const std::string& request_id,
                           ResponseWork work) {
  std::lock_guard<std::mutex> lock(mutex_);
  expected_[{session_id, request_id}] = std::move(work);
}

std::optional<ResponseWork> ResponseStage::Take(const std::string& session_id,
                                                const std::string& request_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = expected_.find({session_id, request_id});
  if (found == expected_.end())
    return std::nullopt;
  ResponseWork work = std::move(found->second);
  expected_.erase(found);
  return work;
}

void ResponseStage::DropSession(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(expected_, [&](const auto& entry) { return entry.first.first == session_id; });
}

}  // namespace cef_internal
