/*
 * Listens for TCP and UDP on one loopback port and keeps a text line for each arrival. The
 * constructor opens both sockets and a wake pipe, then starts a thread that runs Serve(), which
 * polls all three descriptors. That thread appends to the list while callers copy it through
 * Arrivals(), so both sides take the mutex. The destructor writes to the pipe to end the loop.
 */
#include "e2e/recording_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace e2e {

namespace {

constexpr char kNotFound[] =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool Bind(int fd, int port) {
  const sockaddr_in address = Loopback(port);
  return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

int BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// The first line of what a client sent, its bytes outside printable ASCII as '.'.
std::string FirstLine(int fd) {
  // Waits at most one second, so a client that connects and stays silent gives an empty line
  // instead of blocking Serve() for good. On a timeout or a failed read the size is not positive
  // and the loop below is skipped.
  pollfd readable{fd, POLLIN, 0};
  char buffer[256];
  ssize_t size = poll(&readable, 1, 1000) == 1 ? recv(fd, buffer, sizeof(buffer), 0) : 0;
  std::string line;
  for (ssize_t i = 0; i < size && buffer[i] != '\r' && buffer[i] != '\n'; ++i)
    line += std::isprint(static_cast<unsigned char>(buffer[i])) ? buffer[i] : '.';
  return line;
}

}  // namespace

RecordingHost::RecordingHost() {
  // The UDP socket takes the TCP socket's port; another program may hold it for UDP already.
  for (int attempt = 0; attempt < 50 && udp_ == -1; ++attempt) {
    // Port 0 lets the kernel pick a free port, which BoundPort() then reads back for the UDP
    // socket and Url().
    tcp_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!Bind(tcp_, 0) || listen(tcp_, 64) != 0)
      throw std::runtime_error("the recording host cannot listen");
    port_ = BoundPort(tcp_);
    udp_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (!Bind(udp_, port_)) {
      // Both sockets are closed so that the next attempt starts with a newly picked port; -1 keeps
      // the loop going.
      close(udp_);
      close(tcp_);
      udp_ = -1;
    }
  }
  if (udp_ == -1 || pipe2(wake_, O_CLOEXEC) != 0)
    throw std::runtime_error("the recording host cannot listen for UDP");
  // Started last, because Serve() copies the descriptors once at its start.
  thread_ = std::thread([this] { Serve(); });
}

RecordingHost::~RecordingHost() {
  const char stop = 0;
  (void)!write(wake_[1], &stop, 1);
  // The descriptors may be closed only after the join, as the thread polls them until it sees the
  // byte.
  thread_.join();
  for (int fd : {tcp_, udp_, wake_[0], wake_[1]})
    close(fd);
}

std::string RecordingHost::Url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RecordingHost::Arrivals() const {
  std::lock_guard<std::mutex> lock(lock_);
  return arrivals_;
}

void RecordingHost::Record(std::string arrival) {
  std::lock_guard<std::mutex> lock(lock_);
  arrivals_.push_back(std::move(arrival));
}

void RecordingHost::Serve() {
  pollfd fds[] = {{tcp_, POLLIN, 0}, {udp_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (poll(fds, 3, -1) >= 0 && !(fds[2].revents & POLLIN)) {
    if (fds[0].revents & POLLIN) {
      const int connection = accept4(tcp_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        // Recorded before the reply, so a client that has its 404 is already in Arrivals().
        Record("tcp " + FirstLine(connection));
        (void)!send(connection, kNotFound, sizeof(kNotFound) - 1, MSG_NOSIGNAL);
        close(connection);
      }
    }
    if (fds[1].revents & POLLIN) {
      char datagram[2048];
      // A datagram longer than the buffer is cut and counted as 2048 bytes.
      const ssize_t size = recv(udp_, datagram, sizeof(datagram), 0);
      Record("udp " + std::to_string(size) + " bytes");
    }
  }
}

}  // namespace e2e
