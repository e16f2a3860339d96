/*
 * Runs a downloader that stores an HTTP answer in a local file against real servers on the
 * loopback address. The fixture makes a temporary folder, a target path and the server's routes,
 * and the server thread starts only in SetUp, when the routes are in place. The tests then compare
 * the result of Download() with the bytes in the target, the requests the server recorded and the
 * ERROR messages taken from the downloader's logger. Requests are recorded on server threads while
 * the test thread reads them, so that list is guarded by a mutex and handed out as a copy.
 */
#include "shared/file_downloader.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <log4cxx/appenderskeleton.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "shared/vek_configuration.h"
#include "support/server_loop.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/102.0.5005.63 Safari/537.36";

// Keeps the message of every ERROR event.
class ErrorRecorder : public log4cxx::AppenderSkeleton {
 public:
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  void close() override {}
  // The raw message is recorded, so the appender works without a layout.
  bool requiresLayout() const override { return false; }

 protected:
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    // The comparison is for equality, so FATAL events are dropped along with warnings and lower
    // levels.
    if (event->getLevel()->toInt() != log4cxx::Level::ERROR_INT)
      return;
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(event->getRenderedMessage());
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A local HTTP server on an ephemeral port that remembers the requests it answered.
class Server {
 public:
  Server() {
    // Binding here rather than in Start() fixes the port early, so Url() gives a usable address
    // before the server listens.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Before the answer goes out, so that a client that has its answer finds its request.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      // Unhandled lets routing go on to the registered handler; the hook only records.
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~Server() {
    // Handlers waiting in Hold() have to wake first, because the listening call returns only after
    // its worker threads have finished.
    Release();
    test_support::StopServerLoop(server_, thread_, port_);
  }

  httplib::Server& routes() { return server_; }
  void Start() { thread_ = std::thread([this] { server_.listen_after_bind(); }); }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<httplib::Request> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // Blocks the calling handler until the server goes.
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers spurious wake-ups, and a handler that arrives after the release returns
    // at once.
    released_changed_.wait(lock, [this] { return released_; });
  }

 private:
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    released_changed_.notify_all();
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_changed_;
  // Guarded by mutex_; it goes from false to true once and is never reset, so a server cannot be
  // started afresh after Release().
  bool released_ = false;
  std::vector<httplib::Request> requests_;
};

class FileDownloaderTest : public testing::Test {
 protected:
  FileDownloaderTest() {
    char pattern[] = "/tmp/vek-download-test-XXXXXX";
    // mkdtemp writes the final name over the six X characters, so the pattern must be a writable
    // array and not a literal.
    folder_ = mkdtemp(pattern);
    target_ = folder_ + "/package.zip";
    // The logger is a static member shared by all tests of the process, which is why the
    // destructor takes this appender off again.
    FileDownloader::logger->addAppender(errors_);
    server_.routes().Get("/package.zip", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("package bytes", "application/zip");
    });
    server_.routes().Get("/missing.zip", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    server_.routes().Get("/moved.zip", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/package.zip");
    });
    server_.routes().Get("/stalled.zip", [this](const httplib::Request&,
                                                httplib::Response& response) {
      // The answer announces 100 bytes but delivers one and then blocks, so the client is left
      // waiting for the other 99. Returning false after the release cancels the answer.
      response.set_content_provider(100, "application/zip",
                                    [this](size_t, size_t, httplib::DataSink& sink) {
                                      sink.write("f", 1);
                                      server_.Hold();
                                      return false;
                                    });
    });
  }
  ~FileDownloaderTest() override {
    FileDownloader::logger->removeAppender(errors_);
    fs::remove_all(folder_);
  }

  void SetUp() override { server_.Start(); }

  std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before a download begins.
  void WriteTarget(const std::string& text) { std::ofstream(target_, std::ios::binary) << text; }

  std::string folder_;
  std::string target_;
  std::shared_ptr<ErrorRecorder> errors_ = std::make_shared<ErrorRecorder>();
  Server server_;
};

TEST_F(FileDownloaderTest, WritesTheAnswerOverAnExistingTargetWithTheUserAgent) {
  // The old text has 24 bytes and the answer 13, so a target opened without truncation would keep
  // an 11-byte tail and fail the comparison.
  WriteTarget("an older and longer file");
  FileDownloader downloader(server_.Url("/package.zip"), target_);
  EXPECT_TRUE(downloader.Download());
  EXPECT_EQ(Contents(target_), "package bytes");
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].get_header_value("User-Agent"), kUserAgent);
  EXPECT_THAT(errors_->Lines(), IsEmpty());
}

// Each case must fail and log exactly one line. The server sees three requests, for the missing
// file, the redirect and the full target; following the redirect would add a fourth.
TEST_F(FileDownloaderTest, FailuresAnswerFalseWithOneErrorLine) {
  const struct {
    const char* name;
    std::string address;
    std::string target;
    std::string line;
  } cases[] = {
      {"not found", server_.Url("/missing.zip"), target_,
       "Got CURL Error on file download: HTTP response code said error"},
      {"redirect", server_.Url("/moved.zip"), target_,
       "Got CURL Error on file download: HTTP response code said error"},
      {"no server", "http://127.0.0.1:1/package.zip", target_,
       "Got CURL Error on file download: Couldn't connect to server"},
      {"target folder missing", server_.Url("/package.zip"), folder_ + "/none/package.zip",
       "Cannot open the download target: " + folder_ + "/none/package.zip"},
      {"target full", server_.Url("/package.zip"), "/dev/full",
       "Cannot write the download target: /dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTarget("an older file");
    const std::vector<std::string> before = errors_->Lines();
    FileDownloader downloader(c.address, c.target);
    EXPECT_FALSE(downloader.Download());
    std::vector<std::string> lines = errors_->Lines();
    // The recorder lives through the whole loop, so lines from earlier cases are cut off. In the
    // third case two old lines go and only the new one is compared.
    lines.erase(lines.begin(), lines.begin() + before.size());
    EXPECT_THAT(lines, ElementsAre(c.line));
  }
  // A target that cannot be opened asks the server for nothing.
  EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(FileDownloaderTest, ANotFoundAnswerLeavesTheTargetEmpty) {
  WriteTarget("an older file");
  FileDownloader downloader(server_.Url("/missing.zip"), target_);
  EXPECT_FALSE(downloader.Download());
  // The old text is gone even though the download failed, and the body of the 404 answer is not
  // stored in its place.
  EXPECT_EQ(Contents(target_), "");
}

TEST_F(FileDownloaderTest, AServerThatStopsSendingEndsTheTransfer) {
  FileDownloader downloader(server_.Url("/stalled.zip"), target_);
  // The low-speed limit stays the downloader's; only the time it may last is shortened.
  downloader.SetCurlOptCallback([](void* curl) {
    // One second replaces the downloader's own duration, so this has to be applied after that
    // value is set. The option is read as a long from a variadic call, hence 1L.
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_LOW_SPEED_TIME, 1L);
  });
  EXPECT_FALSE(downloader.Download());
  EXPECT_THAT(errors_->Lines(), ElementsAre(HasSubstr("Timeout was reached")));
  // The one byte that arrived before the stall stays in the target after the failure.
  EXPECT_EQ(Contents(target_), "f");
}

TEST_F(FileDownloaderTest, TheHttpsProxySettingCarriesTheRequest) {
  Server proxy;
  // The pattern has to match any request target, since a proxied request names a full URL instead
  // of a path.
  proxy.routes().Get(".*", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("through the proxy", "application/zip");
  });
  proxy.Start();
  VekConfiguration::get()->SetStringConfig("httpsProxy", proxy.Url(""));
  // Names under .invalid are reserved and never resolve, so an answer can only have come through
  // the proxy.
  FileDownloader downloader("http://update.invalid/package.zip", target_);
  const bool downloaded = downloader.Download();
  // The store is shared by the whole process. The setting is cleared before the checks, because a
  // failing ASSERT leaves the test early and would pass the proxy on to later tests.
  VekConfiguration::get()->SetStringConfig("httpsProxy", "");
  EXPECT_TRUE(downloaded);
  EXPECT_EQ(Contents(target_), "through the proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].path, "http://update.invalid/package.zip");
  EXPECT_EQ(proxy.Requests()[0].get_header_value("Host"), "update.invalid");
}

}  // namespace
