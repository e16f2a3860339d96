/*
 * Passes the body of a paused response through the client's filter and answers the request with
 * the collected output. The body is taken as a stream and read piece by piece; each piece is
 * filtered on the IO thread before the next is asked for, which keeps the pieces in order.
 * Responses that are not filtered continue with at most some headers added. The first failure sets
 * failed_, which the later steps test before they go on.
 */
#include "libcef/network/response_filter_runner.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/thread_util.h"
#include "libcef/network/base64.h"
#include "libcef/network/fetch_answers.h"
#include "libcef/network/header_names.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;
namespace io = cef_engine::protocol::io;
using cef_engine::devtools::ReplyOf;

constexpr int kPieceSize = 64 * 1024;
constexpr size_t kOutputSize = 64 * 1024;

// Takes in the whole range from 300 to 399, so 304 counts as well.
bool IsRedirect(const PausedRequest& paused) {
  return paused.response_status >= 300 && paused.response_status < 400;
}

// The response's headers for a body that is sent as it is: no encoding, no length.
CefResponse::HeaderMap HeadersForBody(const PausedRequest& paused,
                                      const CefResponse::HeaderMap& added) {
  CefResponse::HeaderMap headers = HeaderMapOf(paused.response_headers);
  // These headers describe the body as the server sent it. The filtered body is already decoded
  // and may have another length, so keeping "gzip", for instance, would make the receiver decode
  // plain data. The added headers are applied after this removal.
  std::erase_if(headers, [](const auto& header) {
    const std::string name = header.first.ToString();
    return SameHeaderName(name, "Content-Encoding") || SameHeaderName(name, "Content-Length") ||
           SameHeaderName(name, "Transfer-Encoding");
  });
  for (const auto& [name, value] : added)
    SetHeader(headers, name, value, true);
  return headers;
}

}  // namespace

void ResponseFilterRunner::Start(std::shared_ptr<InterceptionContext> context,
                                 PausedRequest paused,
                                 ResponseWork work) {
  auto runner = std::make_shared<ResponseFilterRunner>(std::move(context), std::move(paused),
                                                       std::move(work));
  // Tests the runner's members because `paused` and `work` have been moved from.
  if (!runner->work_.filter || runner->paused_.response_error ||
      IsRedirect(runner->paused_)) {
    return runner->PassOn();
  }
  if (!PostWork(TID_IO, [runner] { runner->Init(); }))
    runner->Fail();
}

ResponseFilterRunner::ResponseFilterRunner(std::shared_ptr<InterceptionContext> context,
                                           PausedRequest paused,
                                           ResponseWork work)
    : context_(std::move(context)), paused_(std::move(paused)), work_(std::move(work)) {}

void ResponseFilterRunner::PassOn() {
  // With nothing to add, or with an error in place of a response, the request simply continues.
  // Otherwise the full header list is sent, with the added headers set over the original ones.
  if (work_.added_headers.empty() || paused_.response_error) {
    ContinueRequest(*context_, paused_.session_id, {.request_id = paused_.request_id});
    return;
  }
  CefResponse::HeaderMap headers = HeaderMapOf(paused_.response_headers);
  for (const auto& [name, value] : work_.added_headers)
    SetHeader(headers, name, value, true);
  ContinueResponse(*context_, paused_.session_id,
                   {.request_id = paused_.request_id,
                    .response_code = paused_.response_status,
                    .response_headers = HeaderEntries(headers)});
}

void ResponseFilterRunner::Init() {
  REQUIRE_IO_THREAD();
  // Must be asked before the body is taken as a stream: after that the request can no longer
  // continue as it was, and a body has to be supplied.
  if (!work_.filter->InitFilter())
    return PassOn();
  auto self = shared_from_this();
  context_->Send(fetch::TakeResponseBodyAsStream{.request_id = paused_.request_id},
                 paused_.session_id,
                 [self](const ReplyOf<fetch::TakeResponseBodyAsStreamResult>& reply) {
                   if (!reply.ok())
                     return self->Fail();
                   self->stream_ = reply.result.stream;
                   self->ReadNext();
                 });
}

void ResponseFilterRunner::ReadNext() {
  auto self = shared_from_this();
  // No offset is given, so each read goes on where the last one ended.
  context_->Send(io::Read{.handle = stream_, .size = kPieceSize}, paused_.session_id,
                 [self](const ReplyOf<io::ReadResult>& reply) { self->OnRead(reply); });
}

void ResponseFilterRunner::OnRead(const ReplyOf<io::ReadResult>& reply) {
  if (!reply.ok())
    return Fail();
  std::string piece = reply.result.data;
  // A missing flag counts as plain data.
  if (reply.result.base64_encoded.value_or(false)) {
    auto decoded = DecodeBase64(piece);
    if (!decoded)
      return Fail();
    piece = std::move(*decoded);
  }
  // The last reply may carry data along with the end mark, so the piece is filtered before Finish
  // runs.
  const bool end = reply.result.eof;
  auto self = shared_from_this();
  const bool posted = PostWork(TID_IO, [self, piece = std::move(piece), end] {
    self->Filter(piece);
    if (self->failed_)
      return;
    if (end)
      self->Finish();
    else
      self->ReadNext();
  });
  if (!posted)
    Fail();
}

bool ResponseFilterRunner::FilterOnce(const char* data, size_t size, size_t& read) {
  char output[kOutputSize];
  size_t written = 0;
  read = 0;
  const cef_response_filter_status_t status =
      work_.filter->Filter(const_cast<char*>(data), size, read, output, kOutputSize, written);
  // A count above the buffer's size is cut to it, so that a filter reporting 70000 bytes adds
  // 65536 and nothing is read past the array.
  output_.append(output, std::min(written, kOutputSize));
  // A filter that claims more input than it was given, such as 101 of 100 bytes, is an error; the
  // caller's offset would otherwise pass the end of the piece.
  if (status == RESPONSE_FILTER_ERROR || read > size) {
    Fail();
    return false;
  }
  // True means progress, by input taken or output written. False without failed_ means that the
  // filter did neither.
  return written > 0 || read > 0;
}

void ResponseFilterRunner::Filter(const std::string& piece) {
  REQUIRE_IO_THREAD();
  size_t offset = 0;
  // A filter may take a piece in parts: of 100 bytes, 60 and then 40. If it only writes, the
  // offset stays and the same input is offered again. A call with no progress ends the loop as a
  // failure, as it could otherwise go on without end. An empty piece makes no call.
  while (offset < piece.size()) {
    size_t read = 0;
    if (!FilterOnce(piece.data() + offset, piece.size() - offset, read)) {
      if (!failed_) {
        LOG(ERROR) << "A response filter took no input and gave no output";
        Fail();
      }
      return;
    }
    offset += read;
  }
}

void ResponseFilterRunner::Finish() {
  REQUIRE_IO_THREAD();
  // The body has ended: the filter is called without input for as long as it writes, whatever
  // it answers, so that output it held back for want of room is not lost.
  size_t read = 0;
  // With a size of 0, a `read` above 0 is already an error, so what was written alone decides
  // whether the loop goes on.
  while (FilterOnce(nullptr, 0, read)) {
  }
  if (failed_)
    return;
  context_->Send(io::Close{.handle = stream_}, paused_.session_id);
  FulfillRequest(context_, paused_.session_id, paused_.request_id, paused_.response_status,
                 paused_.response_status_text, HeadersForBody(paused_, work_.added_headers),
                 output_);
}

void ResponseFilterRunner::Fail() {
  // Lets only the first failure answer the request; later calls return here.
  if (failed_)
    return;
  failed_ = true;
  FailRequest(context_, paused_.session_id, paused_.request_id, ERR_FAILED);
}

}  // namespace cef_internal
