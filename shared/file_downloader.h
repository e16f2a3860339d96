#ifndef SHARED_FILE_DOWNLOADER_H_
#define SHARED_FILE_DOWNLOADER_H_

#include <log4cxx/logger.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

// Fetches one address into one file with a single blocking libcurl transfer. HTTP statuses
// of 300 and above fail, redirects are not followed, the setting "httpsProxy" is the proxy,
// and a transfer that connects or moves too slowly ends. Made, used for one Download and
// destroyed on one thread.
class FileDownloader {
 public:
  // Called with the libcurl easy handle after the downloader's own options are set.
  using CurlOptCallback = void (*)(void* curl);

  FileDownloader(std::string address, std::string file_path);
  ~FileDownloader();
  FileDownloader(const FileDownloader&) = delete;
  FileDownloader& operator=(const FileDownloader&) = delete;

  void SetCurlOptCallback(CurlOptCallback callback);

  // Opens the target for binary writing, creating or emptying it; false when it cannot be.
  bool SetupBuffer();

  // True when the whole answer was written to the file; false, with one ERROR line, when the
  // target cannot be written or the transfer fails. A failure leaves what was written so far.
  bool Download();

  // libcurl's write function: writes `size` times `count` bytes to the std::ofstream
  // `stream`; 0, which ends the transfer, without a stream or when writing fails.
  static size_t fileWriter(char* data, size_t size, size_t count, void* stream);

  static log4cxx::LoggerPtr logger;

 private:
  bool Transfer();
  bool CloseFile();

  const std::string address_;
  const std::string file_path_;
  CurlOptCallback curl_opt_callback_ = nullptr;
  std::unique_ptr<std::ofstream> file_;
};

#endif  // SHARED_FILE_DOWNLOADER_H_
