#ifndef PLATFORM_NOTIFICATION_CENTER_H_
#define PLATFORM_NOTIFICATION_CENTER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace platform {

// Posted by Application::Hide and Unhide, with the application as object.
inline constexpr char kApplicationDidHideNotification[] = "NSApplicationDidHideNotification";
inline constexpr char kApplicationDidUnhideNotification[] =
    "NSApplicationDidUnhideNotification";

// A posted notification: its name and the object that posted it (may be null).
struct Notification {
  std::string name;
  const void* object = nullptr;
};

// Delivers notifications to the observers of their name (the NSNotificationCenter
// stand-in). Main thread only; observers run synchronously in the order they were added.
class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification& notification)>;
  // Names one added observer.
  using ObserverId = uint64_t;

  // The process's centre.
  static NotificationCenter& Default();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // `observer` runs for every notification called `name` whose object is `object`; from
  // any object when `object` is null.
  ObserverId AddObserver(const std::string& name, const void* object, Observer observer);
  // The observer runs no more, also when removed while a notification is being delivered.
  void RemoveObserver(ObserverId id);

  void PostNotification(const std::string& name, const void* object);

 private:
  struct Entry {
    std::string name;
    const void* object;
    Observer observer;
  };

  std::map<ObserverId, Entry> observers_;
  ObserverId next_id_ = 1;
};

}  // namespace platform

#endif  // PLATFORM_NOTIFICATION_CENTER_H_
