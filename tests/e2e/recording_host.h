#ifndef TESTS_E2E_RECORDING_HOST_H_
#define TESTS_E2E_RECORDING_HOST_H_

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A host that a locked-down page must never reach: on one ephemeral port of 127.0.0.1 it
// records every TCP connection it accepts, with the first line sent on it (a request, a
// WebSocket handshake, a TLS hello), and every UDP datagram (QUIC, STUN). Each connection gets
// a 404 and is closed.
class RecordingHost {
 public:
  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& scheme, const std::string& path = "") const;
  // What arrived so far, one line each: "tcp <first line>" or "udp <size> bytes".
  std::vector<std::string> Arrivals() const;

 private:
  void Serve();
  void Record(std::string arrival);

  int tcp_ = -1;
  int udp_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  std::vector<std::string> arrivals_;
};

}  // namespace e2e

#endif  // TESTS_E2E_RECORDING_HOST_H_
