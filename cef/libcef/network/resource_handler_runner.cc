/*
 * Takes a client's resource handler through opening, headers and body, then answers the paused
 * request once with the collected result or an error. A step that the handler answers at once runs
 * straight on, while a later answer comes through a callback that posts the next step to the IO
 * thread. The callbacks hold the runner by shared pointer, which keeps it and its buffers alive
 * while the handler works.
 */
#include "libcef/network/resource_handler_runner.h"

#include "libcef/browser/thread_util.h"
#include "libcef/network/fetch_answers.h"
#include "libcef/network/header_names.h"
#include "libcef/network/once_callback.h"
#include "libcef/network/response_impl.h"

namespace cef_internal {
namespace {

constexpr int kReadSize = 64 * 1024;

// A callback for one read that takes effect at most once. If the handler drops it unanswered, the
// destructor answers with an error, so that the request fails and does not stay paused.
class ReadCallback : public CefResourceReadCallback {
 public:
  explicit ReadCallback(std::function<void(int)> on_read) : on_read_(std::move(on_read)) {}

  // The read was answered at once: the callback does nothing from now on.
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    on_read_ = nullptr;
  }

  // CefResourceReadCallback methods:
  void Continue(int bytes_read) override {
    std::function<void(int)> on_read;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping under the lock leaves the member empty, so a second Continue, or the destructor
      // after an answer, does nothing. The function itself runs outside the lock.
      on_read.swap(on_read_);
    }
    if (on_read)
      on_read(bytes_read);
  }

 private:
  ~ReadCallback() override { Continue(ERR_ABORTED); }

  std::mutex mutex_;
  std::function<void(int)> on_read_;

  IMPLEMENT_REFCOUNTING(ReadCallback);
};

}  // namespace

void ResourceHandlerRunner::Start(std::shared_ptr<InterceptionContext> context,
                                  const std::string& session_id,
                                  const std::string& request_id,
                                  CefRefPtr<CefResourceHandler> handler,
                                  CefRefPtr<CefRequest> request) {
  // The runner must be owned by a shared pointer before Open, which calls shared_from_this. This
  // local reference ends with Start; from then on the pending callbacks and posted steps keep the
  // runner.
  auto runner =
      std::make_shared<ResourceHandlerRunner>(std::move(context), session_id, request_id, handler);
  runner->Open(request);
}

ResourceHandlerRunner::ResourceHandlerRunner(std::shared_ptr<InterceptionContext> context,
                                             std::string session_id,
                                             std::string request_id,
                                             CefRefPtr<CefResourceHandler> handler)
    : context_(std::move(context)),
      session_id_(std::move(session_id)),
      request_id_(std::move(request_id)),
      handler_(handler) {}

void ResourceHandlerRunner::PostToIo(std::function<void(ResourceHandlerRunner*)> step) {
  auto self = shared_from_this();
  // When the task cannot be posted, `step` does not run, and the request is failed here instead.
  if (!PostWork(TID_IO, [self, step] { step(self.get()); }))
    FailRequest(context_, session_id_, request_id_, ERR_ABORTED);
}

void ResourceHandlerRunner::Open(CefRefPtr<CefRequest> request) {
  bool handle_request = false;
  auto self = shared_from_this();
  CefRefPtr<OnceCallback> callback = new OnceCallback(
      [self] { self->PostToIo([](ResourceHandlerRunner* runner) { runner->ReadHeaders(); }); },
      [self] { self->PostToIo([](ResourceHandlerRunner* runner) { runner->Cancel(); }); });
  const bool opened = handler_->Open(request, handle_request, callback.get());
  // True with handle_request unset means that the answer comes later. True with it set goes on to
  // the headers now, and false cancels in either case.
  if (opened && !handle_request)
    return;  // the handler answers the callback later
  callback->Disarm();
  if (opened)
    ReadHeaders();
  else
    Cancel();
}

void ResourceHandlerRunner::ReadHeaders() {
  REQUIRE_IO_THREAD();
  response_ = CreateResponse();
  int64_t response_length = -1;
  handler_->GetResponseHeaders(response_, response_length, redirect_url_);
  // An error in the response comes first, even when a redirect URL was given as well.
  if (response_->GetError() != ERR_NONE) {
    handler_->Cancel();
    FailRequest(context_, session_id_, request_id_, response_->GetError());
    return;
  }
  // A redirect is answered without calling Read, so its body is empty.
  if (!redirect_url_.empty())
    return Finish();
  ReadBody();
}

void ResourceHandlerRunner::ReadBody() {
  REQUIRE_IO_THREAD();
  auto self = shared_from_this();
  while (true) {
    // The buffer is a member because a handler that answers later may write to it after Read has
    // returned. It must stay untouched until OnAsyncRead has taken the bytes.
    buffer_.resize(kReadSize);
    int bytes_read = 0;
    CefRefPtr<ReadCallback> callback = new ReadCallback([self](int bytes) {
      self->PostToIo([bytes](ResourceHandlerRunner* runner) { runner->OnAsyncRead(bytes); });
    });
    const bool more = handler_->Read(buffer_.data(), kReadSize, bytes_read, callback.get());
    // True with 0 bytes means wait, and a positive count goes round the loop again. Reads of 65536
    // and 100 bytes followed by false with 0 give a body of 65636 bytes; a negative count is an
    // error code.
    if (more && bytes_read == 0)
      return;  // the callback brings the bytes
    callback->Disarm();
    if (!more || bytes_read <= 0) {
      if (bytes_read < 0) {
        FailRequest(context_, session_id_, request_id_, static_cast<cef_errorcode_t>(bytes_read));
        return;
      }
      return Finish();
    }
    body_.append(buffer_.data(), static_cast<size_t>(bytes_read));
  }
}

void ResourceHandlerRunner::OnAsyncRead(int bytes_read) {
  REQUIRE_IO_THREAD();
  if (bytes_read < 0) {
    FailRequest(context_, session_id_, request_id_, static_cast<cef_errorcode_t>(bytes_read));
    return;
  }
  if (bytes_read == 0)
    return Finish();
  body_.append(buffer_.data(), static_cast<size_t>(bytes_read));
  ReadBody();
}

void ResourceHandlerRunner::Finish() {
  CefResponse::HeaderMap headers;
  response_->GetHeaderMap(headers);
  int status = response_->GetStatus();
  if (!redirect_url_.empty()) {
    SetHeader(headers, "Location", redirect_url_, true);
    // A redirect needs a status from 300 to 399: 200 or an unset 0 becomes 302, while 307 stays.
    // Without a redirect only 0 is replaced, by 200, so 404 stays.
    if (status < 300 || status >= 400)
      status = 302;
  } else if (status == 0) {
    status = 200;
  }
  std::string content_type = response_->GetMimeType().ToString();
  if (!content_type.empty()) {
    // The type "text/html" with the charset "utf-8" gives "text/html; charset=utf-8". A charset
    // without a type is not used.
    if (!response_->GetCharset().empty())
      content_type += "; charset=" + response_->GetCharset().ToString();
    SetHeader(headers, "Content-Type", content_type, false);
  }
  FulfillRequest(context_, session_id_, request_id_, status, response_->GetStatusText().ToString(),
                 headers, body_);
}

void ResourceHandlerRunner::Cancel() {
  handler_->Cancel();
  FailRequest(context_, session_id_, request_id_, ERR_ABORTED);
}

}  // namespace cef_internal
