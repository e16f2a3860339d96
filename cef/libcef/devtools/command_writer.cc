#include "libcef/devtools/command_writer.h"

#include <locale>

namespace cef_engine::devtools {
namespace {

std::unique_ptr<Json::StreamWriter> OneLineWriter() {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
}

}  // namespace

CommandWriter::CommandWriter() : writer_(OneLineWriter()) {
  stream_.imbue(std::locale::classic());
}

std::string CommandWriter::Write(int64_t id, const std::string& method,
                                 const Json::Value& params, const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  stream_ << "{\"id\":" << std::to_string(id)
          << ",\"method\":" << Json::valueToQuotedString(method.c_str());
  if (!session_id.empty())
    stream_ << ",\"sessionId\":" << Json::valueToQuotedString(session_id.c_str());
  if (!params.isNull()) {
    stream_ << ",\"params\":";
    writer_->write(params, &stream_);
  }
  stream_ << '}';
  // Hands over the stream's buffer and leaves the stream empty for the next command.
  return std::move(stream_).str();
}

}  // namespace cef_engine::devtools
