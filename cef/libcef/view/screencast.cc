/*
 * Turns the screencast events of one page session into images on the main thread. The reader
 * thread acknowledges each frame and queues it in pending_, the decoder thread takes the whole
 * queue, picks one frame and puts it in decoded_, and a task on the main thread hands that to the
 * callback. One mutex guards the session, viewport, flags and both hand-over slots, and commands
 * to the engine are sent after it is released. Attach starts the decoder; Shutdown must run before
 * the Core goes, because it ends that thread and the listeners.
 */
#include "libcef/view/screencast.h"

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <openssl/evp.h>

#include "include/base/cef_logging.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/image.h"
#include "platform/main_thread.h"

namespace cef_internal {

namespace {

using cef_engine::devtools::Connection;
using cef_engine::devtools::ReplyOf;
using cef_engine::protocol::Empty;
namespace page = cef_engine::protocol::page;

constexpr int kJpegQuality = 90;
// The frames kept for the decoder, newest last.
constexpr size_t kFramesKept = 3;

// True when `frame` has the size of `viewport`, in logical or device pixels.
bool HasSizeOf(const platform::Image& frame, const Viewport& viewport) {
  // One pixel of tolerance absorbs rounding of fractional sizes: a width of 801 at scale 1.5 is
  // 1201.5, and both 1201 and 1202 pass. Width and height must match at the same scale, so for 800
  // x 600 at scale 2 a frame of 1600 x 1200 fits but 1600 x 600 does not.
  auto near = [](int pixels, double size) { return std::abs(pixels - size) <= 1; };
  for (double scale : {1.0, viewport.scale}) {
    if (near(frame.Width(), viewport.width * scale) &&
        near(frame.Height(), viewport.height * scale))
      return true;
  }
  return false;
}

cef_engine::protocol::emulation::SetDeviceMetricsOverride MetricsCommand(const Viewport& viewport) {
  return {.width = viewport.width,
          .height = viewport.height,
          .device_scale_factor = viewport.scale,
          .mobile = false};
}

// Attaching, resuming and restarting share this command, so the format and quality stay the same
// across them.
page::StartScreencast StartCommand() {
  return {.format = page::StartScreencast::Format::kJpeg,
          .quality = kJpegQuality,
          .every_nth_frame = 1};
}

void LogFailure(const char* what, const ReplyOf<Empty>& reply) {
  if (!reply.ok())
    LOG(WARNING) << what << " failed: " << reply.error->message;
}

}  // namespace

// The state the reader, decoder and main threads share.
class Screencast::Core : public std::enable_shared_from_this<Core> {
 public:
  Core(Connection* connection, bool device_pixels, FrameCallback on_frame)
      : connection_(connection), device_pixels_(device_pixels), on_frame_(std::move(on_frame)) {}

  // The viewport and pause state are copied under the same lock that sets the session. A change
  // made after that finds the session set and sends its own command; one made before is in the
  // copies.
  void Attach(const std::string& session_id, std::function<void()> ready) {
    bool paused;
    Viewport viewport;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!session_id_.empty() || stopping_) {
        ready();
        return;
      }
      session_id_ = session_id;
      viewport = viewport_;
      paused = paused_;
      // The thread outlives Detach, so a session attached later reuses it. Assigning over a
      // running std::thread would terminate the process.
      if (!decoder_.joinable())
        decoder_ = std::thread([this] { DecodeFrames(); });
    }
    using Routes = cef_engine::devtools::EventTable<Core>;
    static const Routes kRoutes = {Routes::On(&Core::OnFrameEvent)};
    // Listening begins before any command is sent, so the first frame of the stream cannot arrive
    // unheard.
    listeners_ = kRoutes.Listen(connection_, session_id, shared_from_this());
    // The stream starts only in the reply to the sizing command, so the engine has dealt with the
    // size first. The captured self keeps the Core alive until the reply comes.
    connection_->Send(MetricsCommand(viewport), session_id,
                      [this, self = shared_from_this(), session_id, paused,
                       ready = std::move(ready)](const ReplyOf<Empty>& reply) {
                        LogFailure("Sizing the page", reply);
                        // A paused page is sized but not streamed. SetPaused(false) sends the
                        // start command later.
                        if (paused) {
                          ready();
                          return;
                        }
                        connection_->Send(StartCommand(), session_id,
                                          [ready](const ReplyOf<Empty>& started) {
                                            LogFailure("Starting the screencast", started);
                                            ready();
                                          });
                      });
  }

  void Detach(const std::string& session_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A session other than the streamed one is ignored, so its end does not stop the current
    // stream.
    if (session_id != session_id_)
      return;
    session_id_.clear();
    // Frames still waiting belong to the session that ended and must not be decoded.
    pending_.clear();
  }

  void SetViewport(const Viewport& viewport) {
    std::string session_id;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (viewport == viewport_)
        return;
      viewport_ = viewport;
      session_id = session_id_;
    }
    // Without a session the viewport is only stored, and Attach sends it.
    if (session_id.empty())
      return;
    // The engine does not always paint a page again when only its size changes: a new
    // stream starts with a frame.
    connection_->Send(MetricsCommand(viewport), session_id,
                      [this, self = shared_from_this(), session_id](const ReplyOf<Empty>& reply) {
                        LogFailure("Sizing the page", reply);
                        // The restart waits for the sizing reply, so the new stream's first frame
                        // can have the new size. It happens even when the engine refused the size,
                        // which is only logged.
                        RestartStream(session_id);
                      });
  }

  void SetPaused(bool paused) {
    std::string session_id;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Repeating the current state sends nothing, so starts and stops are not doubled.
      if (paused == paused_)
        return;
      paused_ = paused;
      session_id = session_id_;
    }
    if (session_id.empty())
      return;
    auto log = [](const ReplyOf<Empty>& reply) { LogFailure("Switching the screencast", reply); };
    if (paused)
      connection_->Send(page::StopScreencast{}, session_id, log);
    else
      connection_->Send(StartCommand(), session_id, log);
  }

  // Main thread: the engine stops streaming, no frame is delivered any more and the decoder
  // has ended.
  void Shutdown() {
    std::string session_id;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The flag is set under the mutex so that the decoder cannot check it, miss the change and
      // then sleep through the notification.
      stopping_ = true;
      // Emptying the session also makes OnFrameEvent drop frames that still arrive while the
      // listeners are being removed.
      session_id.swap(session_id_);
    }
    wake_.notify_all();
    // This waits for a batch being decoded to finish. The thread is not joinable when no session
    // was ever attached.
    if (decoder_.joinable())
      decoder_.join();
    for (const Connection::ListenerId listener : listeners_)
      connection_->RemoveEventListener(listener);
    if (!session_id.empty())
      connection_->Send(page::StopScreencast{}, session_id);
  }

 private:
  // Stops and starts the stream of `session_id` unless it is paused or gone.
  void RestartStream(const std::string& session_id) {
    {
      // The state is checked again because the page may have been paused, detached or shut down
      // while the sizing command was under way.
      std::lock_guard<std::mutex> lock(mutex_);
      if (paused_ || stopping_ || session_id != session_id_)
        return;
    }
    connection_->Send(page::StopScreencast{}, session_id);
    connection_->Send(StartCommand(), session_id, [](const ReplyOf<Empty>& reply) {
      LogFailure("Restarting the screencast", reply);
    });
  }

  // Reader thread: acknowledges at once and keeps the newest frames for the decoder.
  void OnFrameEvent(page::ScreencastFrameEvent event, const std::string& session_id) {
    // The acknowledgement comes before the checks, so frames dropped below are acknowledged too.
    // The event's own session_id is echoed in the command, while the parameter names the session
    // the command goes to.
    connection_->Send(page::ScreencastFrameAck{.session_id = event.session_id}, session_id);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (session_id != session_id_ || paused_)
        return;
      pending_.push_back(std::move(event.data));
      // With three frames waiting, a fourth pushes out the oldest, which bounds memory when
      // decoding is slow.
      if (pending_.size() > kFramesKept)
        pending_.pop_front();
    }
    wake_.notify_one();
  }

  // Decoder thread.
  void DecodeFrames() {
    for (;;) {
      std::deque<std::string> frames;
      Viewport viewport;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Stopping wins over waiting frames, so shutdown does not decode what is left in the
        // queue.
        if (stopping_)
          return;
        // Taking the whole queue at once leaves the reader free to add frames during the slow
        // decoding. The viewport is copied in the same step, so the batch is judged against one
        // size.
        frames.swap(pending_);
        viewport = viewport_;
      }
      std::optional<platform::Image> frame = FrameToShow(frames, viewport);
      if (frame)
        Publish(device_pixels_ ? ToDevicePixels(std::move(*frame), viewport) : std::move(*frame));
    }
  }

  // Decoder thread: of `frames` (newest last), the newest of the viewport's size; else the
  // newest, unless one of the viewport's size showed already. The stream a resize restarts
  // can send its first frame before the last ones the stream it replaced painted at the old
  // size: those never show after it.
  std::optional<platform::Image> FrameToShow(const std::deque<std::string>& frames,
                                             const Viewport& viewport) {
    std::optional<platform::Image> newest;
    // Going from newest to oldest, decoding stops at the first fit. After a resize to 1000 x 800,
    // a queue of 1000 x 800 then 800 x 600 yields the first; a later batch with only 800 x 600
    // yields nothing, because the new size showed already.
    for (auto data = frames.rbegin(); data != frames.rend(); ++data) {
      platform::Image frame = DecodeFrame(*data);
      if (frame.IsEmpty()) {
        LOG(WARNING) << "A screencast frame could not be decoded";
        continue;
      }
      if (HasSizeOf(frame, viewport)) {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_size_of_ = viewport;
        return frame;
      }
      if (!newest)
        newest = std::move(frame);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A changed viewport no longer equals the recorded one, so frames of other sizes may show
    // again until one fits.
    if (shown_size_of_ == viewport)
      return std::nullopt;
    return newest;
  }

  // A frame of logical size scaled to the device pixels of `viewport`.
  static platform::Image ToDevicePixels(platform::Image frame, const Viewport& viewport) {
    // A frame wider than the logical width is taken to be in device pixels already. For a viewport
    // 800 wide at scale 1.5, an 800 x 600 frame becomes 1200 x 900, while one 1200 wide is
    // returned as it is.
    if (viewport.scale == 1 || frame.Width() > viewport.width)
      return frame;
    return frame.ScaledTo(static_cast<int>(std::lround(frame.Width() * viewport.scale)),
                          static_cast<int>(std::lround(frame.Height() * viewport.scale)));
  }

  // Decoder thread: hands `frame` to the main thread, replacing one not yet taken.
  void Publish(platform::Image frame) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A filled slot means a task is already posted and will pick up the newer frame, so a busy
      // main thread does not collect a backlog of tasks.
      const bool posted = decoded_.has_value();
      decoded_ = std::move(frame);
      if (posted)
        return;
    }
    // The weak pointer lets the Core go while the task is still queued; the task then does
    // nothing.
    platform::PostToMainThread([weak = weak_from_this()] {
      if (std::shared_ptr<Core> core = weak.lock())
        core->Deliver();
    });
  }

  // Main thread.
  void Deliver() {
    std::optional<platform::Image> frame;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_)
        return;
      // Swapping empties the slot, which makes the next Publish post a task again. The callback
      // runs after the lock is released, so it may call methods that take the mutex, such as
      // SetViewport.
      frame.swap(decoded_);
    }
    if (frame)
      on_frame_(*frame);
  }

  Connection* const connection_;
  const bool device_pixels_;
  const FrameCallback on_frame_;
  std::vector<Connection::ListenerId> listeners_;
  std::thread decoder_;

  std::mutex mutex_;
  // Signalled when a frame is queued and when stopping_ is set.
  std::condition_variable wake_;
  std::string session_id_;
  Viewport viewport_;
  bool paused_ = false;
  bool stopping_ = false;
  std::deque<std::string> pending_;            // encoded, for the decoder, newest last
  std::optional<Viewport> shown_size_of_;      // a frame of its size was shown
  std::optional<platform::Image> decoded_;     // for the main thread
};

platform::Image Screencast::DecodeFrame(const std::string& data) {
  // Four Base64 characters give three bytes, and the extra three cover an incomplete last group:
  // 10 characters reserve 2 * 3 + 3 = 9 bytes.
  std::string bytes(data.size() / 4 * 3 + 3, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  EVP_ENCODE_CTX* context = EVP_ENCODE_CTX_new();
  EVP_DecodeInit(context);
  int length = 0;
  int tail = 0;
  // EVP_DecodeUpdate returns a negative value on error and 0 once it has seen the end of the data,
  // so 0 counts as success here. EVP_DecodeFinal must return 1, which rejects input that ends
  // inside a group.
  const bool decoded =
      EVP_DecodeUpdate(context, out, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<int>(data.size())) >= 0 &&
      EVP_DecodeFinal(context, out + length, &tail) == 1;
  EVP_ENCODE_CTX_free(context);
  if (!decoded)
    return platform::Image();
  return platform::Image::FromEncodedData(bytes.data(), static_cast<size_t>(length + tail));
}

// The Core has to be owned by a shared_ptr from the start, because its callbacks use
// shared_from_this and weak_from_this.
Screencast::Screencast(Connection* connection, bool device_pixels, FrameCallback on_frame)
    : core_(std::make_shared<Core>(connection, device_pixels, std::move(on_frame))) {}

// Dropping the pointer would not be enough: pending replies can keep the Core alive, and its
// decoder would go on running.
Screencast::~Screencast() {
  core_->Shutdown();
}

void Screencast::Attach(const std::string& session_id, std::function<void()> ready) {
  core_->Attach(session_id, std::move(ready));
}

void Screencast::Detach(const std::string& session_id) {
  core_->Detach(session_id);
}

void Screencast::SetViewport(const Viewport& viewport) {
  core_->SetViewport(viewport);
}

void Screencast::SetPaused(bool paused) {
  core_->SetPaused(paused);
}

}  // namespace cef_internal
