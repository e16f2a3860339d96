/*
 * Exchanges JSON messages, each ended by a null byte, over two file descriptors. Send() writes a
 * small message at once on the calling thread if the pipe is free, and otherwise queues it for
 * WriteLoop. `writing_`, guarded by `mutex_`, admits one writer at a time and so keeps messages
 * whole and in order. ReadLoop collects bytes, parses complete messages and gives them to the
 * delegate. MarkClosed() ends both threads through `closed_`, the condition variable and the
 * eventfd; the reader thread then tells the delegate.
 */
#include "libcef/devtools/pipe_transport.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <json/reader.h>

#include <string_view>

#include "libcef/devtools/devtools_log.h"
#include "libcef/devtools/json_text.h"
#include "libcef/devtools/thread_checks.h"

namespace cef_engine::devtools {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

thread_local bool g_reader_thread = false;
thread_local bool g_writer_thread = false;

// SIGPIPE held back on the calling thread while it writes to the pipe: a write to a pipe whose
// reader is gone must fail with EPIPE, not end the process. The signal such a write raised is
// taken before the thread's own mask is back, unless one was pending already.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_signal_);
    sigaddset(&pipe_signal_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal_, &mask_);
    // Only a signal that was already blocked can have been left pending on purpose, so otherwise
    // there is nothing to look up.
    if (sigismember(&mask_, SIGPIPE)) {
      sigset_t pending;
      sigpending(&pending);
      pending_before_ = sigismember(&pending, SIGPIPE);
    }
  }
  // A SIGPIPE still pending here is delivered if the old mask lets it through, so TakeRaised() has
  // to come first.
  ~PipeSignalHeld() { pthread_sigmask(SIG_SETMASK, &mask_, nullptr); }

  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  // After a write that failed with EPIPE.
  void TakeRaised() {
    // Pending SIGPIPEs merge into one, so taking it would also take the earlier one.
    if (pending_before_)
      return;
    // A zero timeout: returns at once if no signal is pending.
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal_, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }

 private:
  sigset_t pipe_signal_;
  sigset_t mask_;
  bool pending_before_ = false;
};

ssize_t WriteRetryingInterrupts(int fd, const std::string& bytes) {
  ssize_t count;
  do {
    count = write(fd, bytes.data(), bytes.size());
  } while (count < 0 && errno == EINTR);
  return count;
}

}  // namespace

// True on the reader thread of any transport; IsReaderThread() asks about this one.
bool OnReaderThread() {
  return g_reader_thread;
}

bool OnWriterThread() {
  return g_writer_thread;
}

PipeTransport::PipeTransport(int write_fd, int read_fd)
    : write_fd_(write_fd),
      read_fd_(read_fd),
      wake_fd_(eventfd(0, EFD_CLOEXEC)),
      json_reader_(Json::CharReaderBuilder().newCharReader()) {
  // A full pipe then gives EAGAIN instead of blocking: Send() does not hold up its caller, and
  // WriteAll() can wait in poll(), where closing wakes it.
  fcntl(write_fd_, F_SETFL, fcntl(write_fd_, F_GETFL) | O_NONBLOCK);
}

PipeTransport::~PipeTransport() {
  // Both threads must have ended before the descriptors they use are closed.
  Stop();
  close(write_fd_);
  close(read_fd_);
  close(wake_fd_);
}

void PipeTransport::Start(Delegate* delegate) {
  // Set before the threads start, as the reader uses it without a lock.
  delegate_ = delegate;
  reader_ = std::thread(&PipeTransport::ReadLoop, this);
  writer_ = std::thread(&PipeTransport::WriteLoop, this);
}

// True means the message was accepted, not that it was written; a later write error closes the
// transport.
bool PipeTransport::Send(std::string message) {
  message.push_back('\0');
  bool queued;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
      return false;
    // Only a write of at most PIPE_BUF bytes is whole or nothing when the pipe is full.
    queued = writing_ || !queue_.empty() || message.size() > PIPE_BUF;
    if (queued) {
      queue_.push_back(std::move(message));
    } else {
      // Claims the pipe before the lock is released, so that later messages queue up behind this
      // one and the writer thread keeps off.
      writing_ = true;
    }
  }
  if (queued) {
    queue_condition_.notify_one();
    return true;
  }
  WriteNowOrQueue(std::move(message));
  return true;
}

void PipeTransport::WriteNowOrQueue(std::string message) {
  size_t written = 0;
  int error = 0;
  {
    PipeSignalHeld held;
    const ssize_t count = WriteRetryingInterrupts(write_fd_, message);
    if (count < 0) {
      error = errno;
      if (error == EPIPE)
        held.TakeRaised();
    } else {
      written = static_cast<size_t>(count);
    }
  }
  // EAGAIN means the pipe was full and nothing was written; the message then goes to the queue
  // whole.
  const bool failed = error != 0 && error != EAGAIN;
  bool queued;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writing_ = false;
    if (!failed && written < message.size()) {
      message.erase(0, written);
      // To the front, because messages queued during the write must come after it.
      queue_.push_front(std::move(message));
    }
    // Also true when this message went out but others were queued meanwhile. Their notification
    // found `writing_` still set, so the writer needs another.
    queued = !queue_.empty();
  }
  if (failed)
    CloseForWriteError(error);
  else if (queued)
    queue_condition_.notify_one();
}

void PipeTransport::Stop() {
  // Must come before the joins, which would otherwise wait for threads that see no reason to end.
  // Messages still queued are dropped. Neither of the two threads may call this, as it would join
  // itself.
  MarkClosed();
  if (reader_.joinable())
    reader_.join();
  if (writer_.joinable())
    writer_.join();
}

bool PipeTransport::IsReaderThread() const {
  return std::this_thread::get_id() == reader_.get_id();
}

void PipeTransport::MarkClosed() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  // Wakes a writer waiting for messages; the eventfd below wakes the poll() calls of both threads.
  // Nothing reads the eventfd, so it stays readable and one write is enough for both.
  queue_condition_.notify_all();
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof(one));
}

void PipeTransport::ReadLoop() {
  g_reader_thread = true;
  std::string buffer;
  // How much of `buffer` is known to hold no null byte, so that a long message is not searched
  // again with each chunk.
  size_t scanned = 0;
  char chunk[kReadChunk];
  pollfd sources[2] = {{read_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  while (true) {
    if (poll(sources, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      Log(LogSeverity::kError, std::string("DevTools pipe poll failed: ") + strerror(errno));
      break;
    }
    // Checked before reading, so input still in the pipe at closing is not delivered.
    if (sources[1].revents)
      break;
    const ssize_t count = read(read_fd_, chunk, sizeof(chunk));
    if (count < 0 && errno == EINTR)
      continue;
    // 0 is the end of input: the other side has closed the pipe.
    if (count <= 0) {
      if (count < 0)
        Log(LogSeverity::kError, std::string("DevTools pipe read failed: ") + strerror(errno));
      break;
    }
    buffer.append(chunk, count);
    DispatchComplete(&buffer, &scanned);
  }
  // Needed when the reader ends by itself, to stop the writer and make Send() refuse messages.
  MarkClosed();
  delegate_->OnTransportClosed();
}

void PipeTransport::DispatchComplete(std::string* buffer, size_t* scanned) {
  REQUIRE_READER_THREAD();
  size_t start = 0;
  for (size_t end = buffer->find('\0', *scanned); end != std::string::npos;
       end = buffer->find('\0', start)) {
    // Points into `buffer`, which therefore stays unchanged until the loop is done.
    const std::string_view text(buffer->data() + start, end - start);
    start = end + 1;
    Json::Value message;
    std::string error;
    if (ParseJsonText(*json_reader_, text, &message, &error)) {
      delegate_->OnMessage(std::move(message));
    } else {
      Log(LogSeverity::kWarning, "Dropped a DevTools message that does not parse (" +
                                     std::to_string(text.size()) + " bytes): " + error);
    }
  }
  // Removes all handled messages in one move and keeps the unfinished rest. With "{}", a null byte
  // and "{" in the buffer, one message is delivered, "{" stays and the next search starts at index
  // 1.
  buffer->erase(0, start);
  *scanned = buffer->size();
}

void PipeTransport::WriteLoop() {
  g_writer_thread = true;
  // Held back for the thread's whole life (see PipeSignalHeld).
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  while (true) {
    std::string message;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Waits for `writing_` to clear too, or its bytes could mix with those of a Send() writing
      // directly.
      queue_condition_.wait(lock, [this] { return closed_ || (!writing_ && !queue_.empty()); });
      if (closed_)
        return;
      message = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
    }
    // Runs without the lock, so Send() can queue messages while this waits for a full pipe.
    const int error = WriteAll(message);
    bool closed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      writing_ = false;
      closed = closed_;
    }
    // Closing cuts a waiting write short with ECANCELED, which is not to be logged as a failure.
    if (closed)
      return;
    if (error != 0) {
      CloseForWriteError(error);
      return;
    }
  }
}

// Returns 0 once everything is written, else the errno value.
int PipeTransport::WriteAll(const std::string& bytes) {
  REQUIRE_WRITER_THREAD();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(write_fd_, bytes.data() + done, bytes.size() - done);
    if (count >= 0) {
      done += count;
      continue;
    }
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN)
      return errno;
    // The pipe is full: waits for room or for closing, then tries the rest again.
    pollfd sources[2] = {{write_fd_, POLLOUT, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(sources, 2, -1) < 0 && errno != EINTR)
      return errno;
    if (sources[1].revents)
      return ECANCELED;  // closed meanwhile
  }
  return 0;
}

void PipeTransport::CloseForWriteError(int error) {
  Log(LogSeverity::kError, std::string("DevTools pipe write failed: ") + strerror(error));
  // The reader wakes from this and calls OnTransportClosed(), so the delegate hears of it on the
  // reader thread.
  MarkClosed();
}

}  // namespace cef_engine::devtools
