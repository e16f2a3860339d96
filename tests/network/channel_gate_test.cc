// The channel gate over a Chromium of the test's own: a WebSocket, from the page or a worker,
// opens and works only once the handler allowed its URL, and a peer connection gathers only
// through allowed ICE servers, relayed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "network/intercepted_page.h"
#include "network/recording_handler.h"
#include "network/test_server.h"

namespace {

// A WebSocket server on 127.0.0.1 that echoes each short text message of one connection at a
// time; counts the connections it accepted.
class EchoServer {
 public:
  // Binds to port 0, so the system picks a free port, and reads it back for Url. Listening starts
  // before the thread does, so a client can connect as soon as the constructor returns.
  EchoServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~EchoServer() {
    // On Linux the shutdown wakes an accept4 that is blocked on the listener, which ends Serve and
    // lets the join return. A connection still being served has to end first.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connections() const { return connections_; }

 private:
  // Serves connections strictly one after another; a second client waits in the backlog until the
  // first is closed. A failed accept ends the thread.
  void Serve() {
    int connection;
    while ((connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
      // Counts before the handshake, so even a connection that never becomes a WebSocket is
      // noticed by the tests.
      ++connections_;
      if (Handshake(connection)) {
        while (EchoOneFrame(connection)) {
        }
      }
      close(connection);
    }
  }

  static bool Handshake(int connection) {
    std::string head;
    char c;
    // Reads single bytes so that nothing after the blank line is taken; those bytes already belong
    // to the first frame.
    while (head.find("\r\n\r\n") == std::string::npos && recv(connection, &c, 1, 0) == 1)
      head += c;
    const std::string field = "Sec-WebSocket-Key: ";
    const size_t at = head.find(field);
    if (at == std::string::npos)
      return false;
    // Takes the key up to the end of its line and appends the GUID that the WebSocket protocol
    // fixes. The client checks the hash of both in the answer.
    const std::string key =
        head.substr(at + field.size(), head.find("\r\n", at) - at - field.size()) +
        "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    // The 20 digest bytes become 28 base64 characters and a terminating zero, so the array has
    // room to spare and can be read as a C string.
    unsigned char accept[64] = {};
    EVP_EncodeBlock(accept, digest, SHA_DIGEST_LENGTH);
    const std::string answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " + std::string(reinterpret_cast<char*>(accept)) + "\r\n\r\n";
    return send(connection, answer.data(), answer.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(answer.size());
  }

  // Text frames of fewer than 126 bytes, masked as clients send them.
  static bool EchoOneFrame(int connection) {
    // Two header bytes and the four mask bytes. The mask directly follows the length only for
    // payloads below 126 bytes, which need no extended length field.
    unsigned char header[6];
    if (recv(connection, header, sizeof(header), MSG_WAITALL) != sizeof(header))
      return false;
    // The top bit of this byte marks the frame as masked and is no part of the length.
    const size_t length = header[1] & 0x7f;
    std::string payload(length, '\0');
    if (length && recv(connection, payload.data(), length, MSG_WAITALL) !=
                      static_cast<ssize_t>(length))
      return false;
    // Byte i is masked with mask byte i % 4, which starts at header[2]: payload byte 5 uses
    // header[3].
    for (size_t i = 0; i < length; ++i)
      payload[i] = static_cast<char>(payload[i] ^ header[2 + i % 4]);
    const unsigned char opcode = header[0] & 0x0f;
    // 0x80 marks a final frame. Servers send unmasked, so the length stands without a mask bit:
    // "ping" goes back as 0x81 0x04 and its four letters.
    std::string frame = {static_cast<char>(0x80 | opcode), static_cast<char>(length)};
    frame += payload;
    send(connection, frame.data(), frame.size(), MSG_NOSIGNAL);
    // A close frame has opcode 8: it is echoed too, which answers the client's close, and then the
    // false result makes Serve close the connection.
    return opcode == 1;
  }

  int listener_ = -1;
  int port_ = 0;
  // Atomic because the test reads it while the serving thread counts.
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A handler that refuses every URL that holds "refused".
CefRefPtr<RecordingHandler> GateClient() {
  CefRefPtr<RecordingHandler> client = new RecordingHandler();
  // Decides at once through the return value, so the callback is not needed.
  client->before_resource_load = [](CefRefPtr<CefRequest> request, CefRefPtr<CefCallback>) {
    return request->GetURL().ToString().find("refused") == std::string::npos ? RV_CONTINUE
                                                                             : RV_CANCEL;
  };
  return client;
}

// The channel URLs `client` was asked about, each with " from a frame" when it named one;
// fails the test for one asked off the IO thread.
std::vector<std::string> Asked(CefRefPtr<RecordingHandler> client, const std::string& scheme) {
  std::vector<std::string> asked;
  for (const SeenCall& call : client->LoadsOf(scheme + ":")) {
    // An EXPECT and not an ASSERT, so the list is still completed and returned after a call on the
    // wrong thread.
    EXPECT_TRUE(call.on_expected_thread) << call.url;
    asked.push_back(call.url + (call.frame_id.empty() ? "" : " from a frame"));
  }
  return asked;
}

// Sends "ping" on a WebSocket to `url`; the message that comes back, or "closed <code>".
std::string Ping(const std::string& url) {
  // The promise settles once: after an echo, the later close event changes nothing. Closing the
  // socket matters, as EchoServer takes no other connection before this one ends.
  return "new Promise((done) => { const socket = new WebSocket('" + url + "');"
         " socket.onopen = () => socket.send('ping');"
         " socket.onmessage = (event) => { done('echo ' + event.data); socket.close(); };"
         " socket.onclose = (event) => done('closed ' + event.code); })";
}

TEST(ChannelGateTest, WebSocketsOpenOnlyWhenTheHandlerAllowsTheirURL) {
  TestServer server;
  EchoServer echo;
  // The same exchange inside a worker, which gets the URL by message and posts the outcome back.
  const std::string worker_script =
      "onmessage = (event) => { const socket = new WebSocket(event.data);"
      " socket.onopen = () => socket.send('ping');"
      " socket.onmessage = (message) => postMessage('echo ' + message.data);"
      " socket.onclose = (closed) => postMessage('closed ' + closed.code); };";
  server.Serve("/page", "<html><body>channels</body></html>");
  server.Serve("/worker.js", worker_script, "text/javascript");
  server.Start();
  CefRefPtr<RecordingHandler> client = GateClient();
  InterceptedPage page(client);
  ASSERT_TRUE(page.ok());
  page.Load(server.origin() + "/page");

  EXPECT_EQ(page.Eval(Ping(echo.Url("/allowed"))).asString(), "echo ping");
  EXPECT_EQ(echo.connections(), 1);
  // 1006 is the code a page sees when a connection ends without a close frame, as it does when it
  // never opened.
  EXPECT_EQ(page.Eval(Ping(echo.Url("/refused"))).asString(), "closed 1006");
  EXPECT_EQ(page.Eval("new Promise((done) => { const worker = new Worker('/worker.js');"
                      " worker.onmessage = (event) => done(event.data);"
                      " worker.postMessage('" + echo.Url("/from-worker") + "'); })")
                .asString(),
            "echo ping");
  // Two and not three: the allowed page socket and the worker's. The refused one did not even
  // connect.
  EXPECT_EQ(echo.connections(), 2);
  // The worker's socket is asked about without a frame, hence the missing suffix.
  EXPECT_EQ(Asked(client, "ws"),
            std::vector<std::string>({echo.Url("/allowed") + " from a frame",
                                      echo.Url("/refused") + " from a frame",
                                      echo.Url("/from-worker")}));
}

TEST(ChannelGateTest, PeerConnectionsGatherOnlyRelayedThroughAllowedServers) {
  TestServer server;
  server.Serve("/page", "<html><body>peers</body></html>");
  server.Start();
  CefRefPtr<RecordingHandler> client = GateClient();
  InterceptedPage page(client);
  ASSERT_TRUE(page.ok());
  page.Load(server.origin() + "/page");

  // Asks for the policy 'all' and reports the policy in force after the offer, so "relay" shows
  // that the page's wish was overridden. The data channel gives the offer something to negotiate.
  // A rejected offer yields the name of its error.
  const auto offer = [&page](const std::string& server_url) {
    return page
        .Eval("(() => { const connection = new RTCPeerConnection({iceServers: [{urls: '" +
              server_url + "'}], iceTransportPolicy: 'all'});"
              " connection.createDataChannel('x');"
              " return connection.createOffer().then(() => 'offered ' +"
              " connection.getConfiguration().iceTransportPolicy + ' ' +"
              " connection.getConfiguration().iceServers.length, (error) => error.name); })()")
        .asString();
  };
  // The 1 is the number of ICE servers kept. Creating an offer needs no reply from them, so
  // nothing has to listen on that port.
  EXPECT_EQ(offer("stun:127.0.0.1:3478"), "offered relay 1");
  EXPECT_EQ(offer("stun:127.0.0.1:3478?refused"), "InvalidStateError");
  // Both servers were put to the handler, in the order of the offers, with the query still in the
  // URL.
  EXPECT_EQ(Asked(client, "stun"),
            std::vector<std::string>({"stun:127.0.0.1:3478 from a frame",
                                      "stun:127.0.0.1:3478?refused from a frame"}));
}

}  // namespace
