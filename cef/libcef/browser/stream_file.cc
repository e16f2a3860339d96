/*
 * Copies an engine stream into a local file piece by piece. The file is opened on the file thread,
 * then each read's reply posts a write there, and only that write asks for the next piece, so one
 * read is pending at a time and the pieces land in order. A shared Transfer carries the state from
 * step to step and lives as long as a pending callback or task holds it.
 */
#include "libcef/browser/stream_file.h"

#include <fstream>
#include <memory>

#include "include/base/cef_logging.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/base64.h"

namespace cef_internal {

namespace {

namespace io = cef_engine::protocol::io;

// Upper bound for one read, 1048576 bytes, which also limits how much of the stream a step holds
// in memory. A stream of 2.5 times this size takes at least three reads.
constexpr int kPieceSize = 1024 * 1024;

// One stream on its way into a file.
struct Transfer {
  // Not owned; it must outlive the transfer, since each step sends through it.
  cef_engine::devtools::Connection* connection;
  std::string session_id;
  std::string handle;
  std::string path;
  std::ofstream file;
  std::function<void(bool)> done;
};

// Ends a transfer that reached the file thread, successful or not: releases the engine's stream,
// closes the file and reports.
void Finish(const std::shared_ptr<Transfer>& transfer, bool ok) {
  transfer->connection->Send(io::Close{.handle = transfer->handle}, transfer->session_id);
  if (transfer->file.is_open())
    transfer->file.close();
  // Checked after close(), because closing flushes the buffer and a full disk may show only then.
  // This also turns the true passed after a failed write into false.
  ok = ok && !transfer->file.fail();
  if (!ok)
    LOG(ERROR) << "Could not write " << transfer->path;
  transfer->done(ok);
}

void ReadNext(std::shared_ptr<Transfer> transfer) {
  transfer->connection->Send(
      io::Read{.handle = transfer->handle, .size = kPieceSize}, transfer->session_id,
      [transfer](const auto& reply) {
        // Stays empty when the read failed or its base64 does not decode; either ends the transfer
        // as failed.
        std::optional<std::string> piece;
        if (reply.ok()) {
          piece = reply.result.base64_encoded.value_or(false) ? DecodeBase64(reply.result.data)
                                                              : reply.result.data;
        }
        const bool eof = reply.result.eof;
        const bool posted = PostWork(TID_FILE_USER_BLOCKING, [transfer, piece, eof] {
          if (!piece)
            return Finish(transfer, false);
          // Written before the end is tested, as the last reply can still carry data.
          transfer->file.write(piece->data(), static_cast<std::streamsize>(piece->size()));
          if (eof || transfer->file.fail())
            return Finish(transfer, true);
          // Not a nested loop: this sends a request and returns, so the stack does not grow with
          // the length of the stream.
          ReadNext(transfer);
        });
        if (!posted)
          transfer->done(false);
      });
}

}  // namespace

void WriteStreamToFile(cef_engine::devtools::Connection* connection,
                       const std::string& session_id,
                       const std::string& handle,
                       const std::string& path,
                       std::function<void(bool ok)> done) {
  auto transfer = std::make_shared<Transfer>(
      Transfer{connection, session_id, handle, path, std::ofstream(), std::move(done)});
  const bool posted = PostWork(TID_FILE_USER_BLOCKING, [transfer] {
    transfer->file.open(transfer->path, std::ios::binary | std::ios::trunc);
    if (!transfer->file.is_open())
      return Finish(transfer, false);
    ReadNext(transfer);
  });
  if (!posted)
    transfer->done(false);
}

}  // namespace cef_internal
