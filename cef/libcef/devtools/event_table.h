#ifndef CEF_LIBCEF_DEVTOOLS_EVENT_TABLE_H_
#define CEF_LIBCEF_DEVTOOLS_EVENT_TABLE_H_

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol_types.h"

namespace cef_engine::devtools {

// The handlers of one consumer of protocol events, one line per event:
//
//   const EventTable<Foo> kRoutes = {
//       EventTable<Foo>::On(&Foo::OnFrameNavigated),  // void (const FrameNavigatedEvent&,
//       ...                                          //       const std::string& session_id)
//   };
//
// The method a handler gets comes from its event type; Listen() has the connection route each
// event of a session to its one handler, decoded into the typed event on the reader thread
// once for all the tables that listen to it.
template <class Owner>
class EventTable {
 public:
  // Runs a handler's call on the thread the owner's handlers belong on, as long as the owner
  // is there; it keeps the owner alive meanwhile.
  using Poster = std::function<void(std::function<void(Owner&)> call)>;

  struct Route {
    const char* method;
    // Reader thread: the handler now.
    std::function<void(Owner& owner, const Event& event)> call_now;
    // Reader thread: the handler through `post`; nothing when the event is not wanted.
    std::function<void(const Event& event, const Poster& post)> call_posted;
  };

  // The route of the events of `handler`'s type; with `wanted`, only those for which it says
  // true (asked on the reader thread) reach the handler.
  template <class EventType>
  static Route On(void (Owner::*handler)(const EventType& event, const std::string& session_id),
                  bool (*wanted)(const EventType& event) = nullptr) {
    return Make<EventType, false>(
        [handler](Owner& owner, const EventType& event, const std::string& session_id) {
          (owner.*handler)(event, session_id);
        },
        wanted);
  }
  template <class EventType>
  static Route On(void (Owner::*handler)(const EventType& event),
                  bool (*wanted)(const EventType& event) = nullptr) {
    return Make<EventType, false>(
        [handler](Owner& owner, const EventType& event, const std::string&) {
          (owner.*handler)(event);
        },
        wanted);
  }
  // A handler that takes the event by value: with Listen(owner) it gets it moved.
  template <class EventType>
  static Route On(void (Owner::*handler)(EventType event, const std::string& session_id)) {
    return Make<EventType, true>(
        [handler](Owner& owner, auto&& event, const std::string& session_id) {
          (owner.*handler)(std::forward<decltype(event)>(event), session_id);
        },
        nullptr);
  }

  EventTable(std::initializer_list<Route> routes) : routes_(routes) {}

  // Any thread: the events of `session_id` (nullopt for every session) go to `owner` on the
  // reader thread, which `owner` stays alive for while it is listened to.
  std::vector<Connection::ListenerId> Listen(Connection* connection,
                                             std::optional<std::string> session_id,
                                             std::shared_ptr<Owner> owner) const {
    std::vector<Connection::ListenerId> ids;
    for (const Route& route : routes_) {
      ids.push_back(connection->AddEventListener(
          route.method, session_id,
          [owner, call = route.call_now](const Event& event) { call(*owner, event); }));
    }
    return ids;
  }
  // Like Listen(), but each handler's call goes through `post`.
  std::vector<Connection::ListenerId> Listen(Connection* connection,
                                             std::optional<std::string> session_id,
                                             Poster post) const {
    std::vector<Connection::ListenerId> ids;
    for (const Route& route : routes_) {
      ids.push_back(connection->AddEventListener(
          route.method, session_id,
          [post, call = route.call_posted](const Event& event) { call(event, post); }));
    }
    return ids;
  }

 private:
  // With `kTakes`, the handler called now takes the event (it has no `wanted`).
  template <class EventType, bool kTakes, class Invoke>
  static Route Make(Invoke invoke, bool (*wanted)(const EventType& event)) {
    return {EventType::kMethod,
            [invoke, wanted](Owner& owner, const Event& event) {
              if constexpr (kTakes) {
                invoke(owner, event.Take<EventType>(), event.session_id);
              } else {
                const std::shared_ptr<const EventType> typed = event.Decoded<EventType>();
                if (!wanted || wanted(*typed))
                  invoke(owner, *typed, event.session_id);
              }
            },
            [invoke, wanted](const Event& event, const Poster& post) {
              std::shared_ptr<const EventType> typed = event.Decoded<EventType>();
              if (wanted && !wanted(*typed))
                return;
              post([invoke, typed = std::move(typed), session_id = event.session_id](Owner& owner) {
                invoke(owner, *typed, session_id);
              });
            }};
  }

  const std::vector<Route> routes_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_EVENT_TABLE_H_
