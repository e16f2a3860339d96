/*
 * Keeps observers in a map ordered by id and calls the matching ones synchronously. Ids only grow,
 * so map order is the order of adding. Observers may add or remove others, or post again, while
 * one runs.
 */
#include "platform/notification_center.h"

#include <vector>

namespace platform {

NotificationCenter& NotificationCenter::Default() {
  // Never deleted, so it stays usable while static objects are destroyed at exit.
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

NotificationCenter::ObserverId NotificationCenter::AddObserver(const std::string& name,
                                                               const void* object,
                                                               Observer observer) {
  const ObserverId id = next_id_++;
  observers_.emplace(id, Entry{name, object, std::move(observer)});
  return id;
}

void NotificationCenter::RemoveObserver(ObserverId id) {
  observers_.erase(id);
}

void NotificationCenter::PostNotification(const std::string& name, const void* object) {
  const Notification notification{name, object};
  std::vector<ObserverId> matching;
  for (const auto& [id, entry] : observers_) {
    if (entry.name == name && (!entry.object || entry.object == object))
      matching.push_back(id);
  }
  // Ids are looked up afresh: a removed observer is skipped, and one added during delivery waits
  // for the next post.
  for (ObserverId id : matching) {
    auto found = observers_.find(id);
    if (found == observers_.end())
      continue;
    Observer observer = found->second.observer;  // may remove itself while it runs
    observer(notification);
  }
}

}  // namespace platform
