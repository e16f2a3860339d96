/*
 * Downloads a file through a real page and checks what reaches the disk when the handler refuses,
 * cancels or saves it. DownloadClient answers the engine's callbacks by its Answer and notes the
 * progress for the test to wait on. The engine writes into a folder of its own first, and a target
 * file appears only when a download was allowed, continued and not cancelled. Some cases continue
 * only after the engine has finished writing.
 */
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "include/cef_download_handler.h"
#include "libcef/network/download_folder.h"
#include "network/intercepted_page.h"
#include "network/test_server.h"

namespace {

// Refusing happens in CanDownload; the other two let the download begin and differ in
// OnDownloadUpdated.
enum class Answer { kRefuse, kCancelAtFirstUpdate, kSave };

// A download handler that refuses, cancels or saves every download, and records the updates.
// With `hold`, OnBeforeDownload keeps its callback for the test to continue.
class DownloadClient : public CefClient, public CefDownloadHandler {
 public:
  DownloadClient(Answer answer, std::string target, bool hold)
      : answer_(answer), target_(std::move(target)), hold_(hold) {}

  // Atomic, as the callbacks set them while the test polls.
  std::atomic<int> begun{0};
  std::atomic<bool> finished{false};
  std::atomic<bool> complete{false};
  std::string suggested_name;
  CefRefPtr<CefBeforeDownloadCallback> held;

  // CefClient methods:
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }

  // CefDownloadHandler methods:
  bool CanDownload(CefRefPtr<CefBrowser> browser,
                   const CefString& url,
                   const CefString& request_method) override {
    // Counted for refused downloads too, since this is the one call the test can wait for in that
    // case.
    ++begun;
    return answer_ != Answer::kRefuse;
  }
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefDownloadItem> download_item,
                        const CefString& name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    suggested_name = name.ToString();
    if (hold_)
      held = callback;
    else
      callback->Continue(target_, false);
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    // Updates name the target the handler chose, not the engine's own file.
    EXPECT_EQ(download_item->GetFullPath().ToString(), target_);
    if (answer_ == Answer::kCancelAtFirstUpdate)
      callback->Cancel();
    if (download_item->IsComplete() || download_item->IsCanceled()) {
      // Set before `finished`, so a test that has seen `finished` reads the final value.
      complete = download_item->IsComplete();
      finished = true;
    }
  }

 private:
  const Answer answer_;
  const std::string target_;
  const bool hold_;

  IMPLEMENT_REFCOUNTING(DownloadClient);
};

bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

// True once the engine has written a whole file of `size` bytes into `path`.
bool HoldsFinishedFile(const std::string& path, uintmax_t size) {
  // The engine renames and removes files during the walk. With an error code, a vanished file or
  // folder just yields no match instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    // Chromium writes to a .crdownload file until a download is complete, so that name is passed
    // over whatever its size.
    if (entry.path().extension() != ".crdownload" && entry.is_regular_file(error) &&
        entry.file_size(error) == size) {
      return true;
    }
  }
  return false;
}

TEST(DownloadTest, OnlyAnAllowedAndContinuedDownloadIsWritten) {
  TestServer server;
  const std::string body(3 * 1000 * 1000, 'd');
  server.server().Get("/file.bin", [&body](const httplib::Request&, httplib::Response& response) {
    // The attachment header turns the click into a download and supplies the name that
    // OnBeforeDownload should suggest.
    response.set_header("Content-Disposition", "attachment; filename=\"exam.bin\"");
    response.set_content(body, "application/octet-stream");
  });
  server.Serve("/page", "<html><body><a id=get href='/file.bin'>get</a></body></html>");
  server.Start();
  std::string pattern = (std::filesystem::temp_directory_path() / "download_test_XXXXXX").string();
  // Fills in the X characters in place, so `pattern` is the real folder name from here on and the
  // target can be built from it.
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::string target = pattern + "/exam.bin";

  const struct {
    Answer answer;
    const char* what;
    bool continued_once_written;  // the handler continues after the engine has it all
  } cases[] = {{Answer::kRefuse, "refused", false},
               {Answer::kCancelAtFirstUpdate, "cancelled", false},
               {Answer::kCancelAtFirstUpdate, "cancelled after the engine wrote it", true},
               {Answer::kSave, "saved", false},
               {Answer::kSave, "saved after the engine wrote it", true}};
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.what);
    // A file saved by an earlier case would spoil the checks for its absence.
    std::filesystem::remove(target);
    CefRefPtr<DownloadClient> client =
        new DownloadClient(test_case.answer, target, test_case.continued_once_written);
    InterceptedPage page(client);
    ASSERT_TRUE(page.ok());
    // Keeps a shared reference for the whole case, so the folder object is there for the checks
    // that follow the download.
    const std::shared_ptr<cef_internal::DownloadFolder> folder =
        cef_internal::DownloadFolder::Acquire();
    page.Load(server.origin() + "/page");

    page.Eval("document.getElementById('get').click()");

    ASSERT_TRUE(WaitFor([&] { return client->begun > 0; }));
    if (test_case.answer == Answer::kRefuse) {
      // Refused downloads hear nothing more; the engine's own file is gone once it ended.
      EXPECT_TRUE(WaitFor([&] { return IsEmptyFolder(folder->path()); }));
      EXPECT_FALSE(std::filesystem::exists(target));
      continue;
    }
    if (test_case.continued_once_written) {
      // Waits for the full size, so the handler's answer arrives when there is nothing left to
      // transfer.
      ASSERT_TRUE(WaitFor([&] { return HoldsFinishedFile(folder->path(), body.size()); }));
      page.Eval("0");  // mostly the engine has told of the finished download by the reply
      client->held->Continue(target, false);
    }
    // Reached by cancelled and saved downloads alike, since both end in a last update.
    ASSERT_TRUE(WaitFor([&] { return client->finished.load(); }));
    EXPECT_EQ(client->suggested_name, "exam.bin");
    // Whatever the outcome, the engine's folder must be left empty: a saved file has moved to the
    // target, a cancelled one is removed.
    EXPECT_TRUE(WaitFor([&] { return IsEmptyFolder(folder->path()); }));
    if (test_case.answer == Answer::kSave) {
      EXPECT_TRUE(client->complete);
      // The full 3,000,000 bytes must arrive, not merely a file of the right name.
      EXPECT_EQ(std::filesystem::file_size(target), body.size());
    } else {
      // Cancelling wins even when the engine already held the whole file before the handler
      // continued.
      EXPECT_FALSE(client->complete);
      EXPECT_FALSE(std::filesystem::exists(target));
    }
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
