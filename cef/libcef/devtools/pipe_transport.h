#ifndef CEF_LIBCEF_DEVTOOLS_PIPE_TRANSPORT_H_
#define CEF_LIBCEF_DEVTOOLS_PIPE_TRANSPORT_H_

#include <json/reader.h>
#include <json/value.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cef_engine::devtools {

// NUL-terminated JSON messages over a pair of pipe ends. One reader thread splits the
// incoming stream and parses each message where it was read. A small message goes into the
// pipe from the thread that sends it while nothing else is queued or being written and the
// pipe has room; everything else is queued for one writer thread, so that no caller ever
// waits on the engine reading and the engine reads the messages in the order they were sent.
class PipeTransport {
 public:
  class Delegate {
   public:
    // Reader thread: one parsed message, the delegate's to take apart (messages that do not
    // parse are logged and dropped).
    virtual void OnMessage(Json::Value&& message) = 0;
    // Reader thread, once: the stream ended (EOF, a read or write error, or Stop()).
    virtual void OnTransportClosed() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // Takes ownership of both fds.
  PipeTransport(int write_fd, int read_fd);
  // Stop()s. Never from the delegate's callbacks.
  ~PipeTransport();

  PipeTransport(const PipeTransport&) = delete;
  PipeTransport& operator=(const PipeTransport&) = delete;

  // Starts the reader and writer threads; |delegate| must outlive Stop().
  void Start(Delegate* delegate);
  // Any thread: writes or queues |message| (without its NUL). False once the transport has
  // closed.
  bool Send(std::string message);
  // Ends both threads after the delegate was told the stream closed. Never from the delegate.
  void Stop();
  // True on the reader thread.
  bool IsReaderThread() const;

 private:
  void ReadLoop();
  void WriteLoop();
  // Hands on every complete message of the bytes read so far and drops them; the first
  // `scanned` bytes are known to hold no NUL, and on return all of them are.
  void DispatchComplete(std::string* buffer, size_t* scanned);
  // Writes what fits into the pipe now; the rest goes first in the queue. Only while it holds
  // `writing_`.
  void WriteNowOrQueue(std::string message);
  // Writer thread: 0 once every byte is written, else the error (ECANCELED: closed meanwhile).
  int WriteAll(const std::string& bytes);
  void CloseForWriteError(int error);
  void MarkClosed();

  const int write_fd_;
  const int read_fd_;
  const int wake_fd_;  // eventfd that ends the reader's poll()
  const std::unique_ptr<Json::CharReader> json_reader_;  // reader thread only
  Delegate* delegate_ = nullptr;
  std::thread reader_;
  std::thread writer_;

  std::mutex mutex_;
  std::condition_variable queue_condition_;
  std::deque<std::string> queue_;
  bool writing_ = false;  // a thread is writing to the pipe
  bool closed_ = false;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_PIPE_TRANSPORT_H_
