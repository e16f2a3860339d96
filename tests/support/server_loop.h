#ifndef TESTS_SUPPORT_SERVER_LOOP_H_
#define TESTS_SUPPORT_SERVER_LOOP_H_

#include <httplib.h>

#include <thread>

namespace test_support {

// Stops `server`, bound to `port` and served on `loop`, and joins the loop. A stop asked
// before the loop runs is lost and the loop would serve for good, so it waits for the loop.
inline void StopServerLoop(httplib::Server& server, std::thread& loop, int port) {
  while (port > 0 && loop.joinable() && !server.is_running())
    std::this_thread::yield();
  server.stop();
  if (loop.joinable())
    loop.join();
}

}  // namespace test_support

#endif  // TESTS_SUPPORT_SERVER_LOOP_H_
