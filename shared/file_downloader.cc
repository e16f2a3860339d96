/*
 * Downloads one address into one file and reports the outcome as a single true or false. Download
 * opens and empties the target, runs the transfer, in which libcurl hands each received block to
 * fileWriter, and then closes the file. The stream in file_ links these steps: it must be open
 * before libcurl gets its pointer and must exist until the transfer has ended.
 */
#include "shared/file_downloader.h"

#include <curl/curl.h>

#include <utility>

#include "shared/vek_configuration.h"

namespace {

constexpr char kUserAgentHeader[] =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
    "Gecko) Chrome/102.0.5005.63 Safari/537.36";

// A server that does not answer the connection within this time ends the transfer.
constexpr long kConnectTimeoutSeconds = 30;
// A transfer slower than this many bytes a second for this many seconds ends.
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;

// libcurl's global state, set up once for the process and never torn down.
void InitializeCurlOnce() {
  // A function-local static is initialized exactly once even when threads arrive together. It has
  // to come before curl_easy_init, which would otherwise do the global setup itself.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_ALL);
  (void)initialized;
}

}  // namespace

log4cxx::LoggerPtr FileDownloader::logger =
    log4cxx::Logger::getLogger("com.vek.kx.FileDownloader");

FileDownloader::FileDownloader(std::string address, std::string file_path)
    : address_(std::move(address)), file_path_(std::move(file_path)) {}

FileDownloader::~FileDownloader() = default;

void FileDownloader::SetCurlOptCallback(CurlOptCallback callback) {
  curl_opt_callback_ = callback;
}

bool FileDownloader::SetupBuffer() {
  file_ = std::make_unique<std::ofstream>(file_path_, std::ios::binary | std::ios::trunc);
  return file_->is_open();
}

bool FileDownloader::Download() {
  if (!SetupBuffer()) {
    LOG4CXX_ERROR(logger, "Cannot open the download target: " << file_path_);
    return false;
  }
  if (address_.empty())
    return false;
  const bool transferred = Transfer();
  // The file is closed after a failed transfer too, but a closing error is logged only after a
  // good one, so one failure does not produce two lines.
  const bool closed = CloseFile();
  if (transferred && !closed)
    LOG4CXX_ERROR(logger, "Cannot write the download target: " << file_path_);
  return transferred && closed;
}

bool FileDownloader::Transfer() {
  InitializeCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl)
    return false;
  LOG4CXX_DEBUG(logger, "Setting up curl request");
  curl_slist* headers = curl_slist_append(nullptr, kUserAgentHeader);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_URL, address_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  const std::string proxy = VekConfiguration::get()->GetConfig("httpsProxy");
  if (!proxy.empty())
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, fileWriter);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, file_.get());
  // These limits catch only stalled transfers; there is no limit on the total time, so a large
  // file may take as long as it keeps moving.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // Time-outs through signals are unsafe in a process with other threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (curl_opt_callback_)
    curl_opt_callback_(curl);

  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // Redirects are not followed, so their answer is not the file.
  if (result == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
      status >= 300 && status < 400) {
    // CURLOPT_FAILONERROR acts from status 400 on, so a 302 arrives as CURLE_OK and becomes a
    // failure here, after its body has gone to the file.
    result = CURLE_HTTP_RETURNED_ERROR;
  }
  if (result != CURLE_OK)
    LOG4CXX_ERROR(logger, "Got CURL Error on file download: " << curl_easy_strerror(result));
  curl_easy_cleanup(curl);
  // libcurl does not copy the header list, so it is freed only after the handle that uses it.
  curl_slist_free_all(headers);
  return result == CURLE_OK;
}

bool FileDownloader::CloseFile() {
  file_->flush();
  file_->close();
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  return !file_->fail();
}

// static
size_t FileDownloader::fileWriter(char* data, size_t size, size_t count, void* stream) {
  auto* file = static_cast<std::ofstream*>(stream);
  if (!file)
    return 0;
  file->write(data, static_cast<std::streamsize>(size * count));
  return file->good() ? size * count : 0;
}
