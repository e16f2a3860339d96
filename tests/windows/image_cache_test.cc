// The image cache of the Views windows over the real framework's threads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "browser/image_cache.h"
#include "include/cef_app.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_scoped_temp_dir.h"
#include "tests/windows/engine_runtime.h"

namespace {

using client::ImageCache;

// What one LoadImages call answered, and whether on the UI thread.
struct Answer {
  // Unset until the callback runs, which keeps "no answer yet" apart from an answer with an empty
  // set.
  std::optional<ImageCache::ImageSet> images;
  bool on_ui = false;
};

// The suite shares one engine, while each test gets a folder and a cache of its own, so ids and
// file names can repeat between tests.
class ImageCacheTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  void SetUp() override { ASSERT_TRUE(folder_.CreateUniqueTempDir()); }

  std::string PathOf(const std::string& name) { return folder_.GetPath().ToString() + "/" + name; }

  // Writes a `size` x `size` image in `format` ("PNG", "JPG"), or `bytes` as they are.
  std::string Write(const std::string& name, int size, const char* format = "PNG") {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(0xff336699);
    // `format` decides the bytes whatever the name says. That lets a test write PNG data to
    // "f.jpeg", or to "d", which has no extension to choose by.
    image.save(QString::fromStdString(PathOf(name)), format);
    return PathOf(name);
  }

  // Runs LoadImages; `answer` is filled when the callback runs.
  void Load(const ImageCache::ImageInfoSet& infos, std::shared_ptr<Answer> answer) {
    // The callback holds its own reference to the answer, so one that runs after its test has
    // given up still writes to a live object.
    cache_->LoadImages(infos, base::BindOnce(
                                  [](std::shared_ptr<Answer> answer,
                                     const ImageCache::ImageSet& images) {
                                    answer->images = images;
                                    answer->on_ui = CefCurrentlyOn(TID_UI);
                                  },
                                  answer));
  }

  // Loads `infos` and waits for the answer.
  ImageCache::ImageSet LoadAndWait(const ImageCache::ImageInfoSet& infos) {
    auto answer = std::make_shared<Answer>();
    Load(infos, answer);
    EXPECT_TRUE(RunUntil([&] { return answer->images.has_value(); }));
    EXPECT_TRUE(answer->on_ui);
    // After a timeout there is no value; the empty set then stands in, and the failed EXPECT above
    // has already marked the test.
    return answer->images.value_or(ImageCache::ImageSet());
  }

  // The test's thread is the UI thread, so its tasks run only while this turns the loop. With
  // 20000 passes of at least 1 ms each it gives up after 20 seconds or more. `done` is asked
  // before each pass and once more for the result, so it must bear being called again after it has
  // answered true.
  static bool RunUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < 20000 && !done(); ++pass) {
      CefDoMessageLoopWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  CefScopedTempDir folder_;
  scoped_refptr<ImageCache> cache_ = new ImageCache();
};

TEST_F(ImageCacheTest, AnIdsFilesMakeOneImageThatIsServedFromTheCacheAfterwards) {
  // 16 pixels at 1x and 32 pixels at 2x are the same size in density independent units, so the one
  // image reports a width of 16.
  const ImageCache::ImageInfo pair =
      ImageCache::ImageInfo::Create2x("pair", Write("icon.png", 16), Write("icon@2x.png", 32),
                                      false);
  // An empty info keeps its place in the answer as null, so the results line up with the request
  // by index.
  const ImageCache::ImageSet images = LoadAndWait({pair, ImageCache::ImageInfo::Empty()});
  ASSERT_EQ(images.size(), 2u);
  ASSERT_TRUE(images[0]);
  EXPECT_FALSE(images[1]);
  EXPECT_EQ(images[0]->GetWidth(), 16u);
  EXPECT_TRUE(images[0]->HasRepresentation(1.0f));
  EXPECT_TRUE(images[0]->HasRepresentation(2.0f));

  // The files are gone; the cache answers at once with the same image.
  std::filesystem::remove_all(folder_.GetPath().ToString());
  auto again = std::make_shared<Answer>();
  // Load and not LoadAndWait: the loop is not turned before the next check, so the callback must
  // have run inside the call.
  Load({pair}, again);
  ASSERT_TRUE(again->images);
  EXPECT_EQ((*again->images)[0], images[0]);
  EXPECT_EQ(cache_->GetCachedImage("pair"), images[0]);

  auto empty = std::make_shared<Answer>();
  Load({}, empty);
  EXPECT_TRUE(empty->images && empty->images->empty());
}

TEST_F(ImageCacheTest, AFileThatIsSlowOrMissingNeverHoldsTheUiThreadAndGivesNoImage) {
  const std::string slow = PathOf("slow.png");
  // Opening a FIFO for reading blocks until a writer opens it, which makes a file that is slow for
  // as long as the test wants.
  ASSERT_EQ(mkfifo(slow.c_str(), 0600), 0);
  auto answer = std::make_shared<Answer>();
  // Both files go in one call, so the answer for the missing one has to wait for the slow one.
  Load({ImageCache::ImageInfo::Create1x("slow", slow, false),
        ImageCache::ImageInfo::Create1x("missing", PathOf("missing.png"), false)},
       answer);

  // The file thread waits in the read; the UI thread goes on running its tasks.
  bool ui_task_ran = false;
  // Posted after the load, so it can run only if the blocked read is not holding the UI thread.
  CefPostTask(TID_UI, base::BindOnce([](bool* ran) { *ran = true; }, &ui_task_ran));
  ASSERT_TRUE(RunUntil([&] { return ui_task_ran; }));
  EXPECT_FALSE(answer->images);

  // A writer that comes and goes ends the read with no data.
  int writer = -1;
  ASSERT_TRUE(RunUntil([&] {
    // With O_NONBLOCK, opening a FIFO to write fails until somebody has it open for reading, so
    // success proves the file thread has reached the file. The guard keeps RunUntil's last call
    // from opening a second descriptor.
    if (writer < 0)
      writer = open(slow.c_str(), O_WRONLY | O_NONBLOCK);
    return writer >= 0;
  }));
  // Closing the only writer gives the reader an end of file with no bytes.
  close(writer);
  ASSERT_TRUE(RunUntil([&] { return answer->images.has_value(); }));
  EXPECT_TRUE(answer->on_ui);
  EXPECT_EQ(*answer->images, (ImageCache::ImageSet{nullptr, nullptr}));
  // A failed load leaves nothing under its id.
  EXPECT_FALSE(cache_->GetCachedImage("slow"));
  EXPECT_FALSE(cache_->GetCachedImage("missing"));
}

TEST_F(ImageCacheTest, EachFileDecidesByItsTypeAndContents) {
  std::ofstream(PathOf("text.png")) << "not an image";
  const std::string one = Write("one.png", 8);
  // Each row has an id of its own; with a shared one, a later row could be answered from the cache
  // without reading its file. `two_x` counts only where `image` is true.
  const struct Case {
    const char* name;
    ImageCache::ImageInfo info;
    bool image;
    bool two_x;
  } cases[] = {
      {"without the 1x file nothing is read",
       ImageCache::ImageInfo::Create2x("a", PathOf("none.png"), Write("a@2x.png", 16), false),
       false, false},
      {"without the 2x file the 1x makes it",
       ImageCache::ImageInfo::Create2x("b", one, PathOf("none@2x.png"), false), true, false},
      {"a JPEG in capitals", ImageCache::ImageInfo::Create1x("c", Write("c.JPG", 8, "JPG"), false),
       true, false},
      {"no extension", ImageCache::ImageInfo::Create1x("d", Write("d", 8), false), false, false},
      {"undecodable", ImageCache::ImageInfo::Create1x("e", PathOf("text.png"), false), false,
       false},
      {"a PNG named JPEG", ImageCache::ImageInfo::Create1x("f", Write("f.jpeg", 8), false), false,
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ImageCache::ImageSet images = LoadAndWait({test.info});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(bool(images[0]), test.image);
    // Also checked when the load failed: both sides are then null.
    EXPECT_EQ(cache_->GetCachedImage(test.info.id), images[0]);
    if (images[0])
      EXPECT_EQ(images[0]->HasRepresentation(2.0f), test.two_x);
  }
}

TEST_F(ImageCacheTest, ACallFromAnotherThreadIsAnsweredOnTheUiThreadAndAForcedReloadReadsAgain) {
  const std::string path = Write("icon.png", 8);
  auto answer = std::make_shared<Answer>();
  // Joining first means the request has been made in full before the UI loop turns, and the locals
  // captured by reference outlive the thread.
  std::thread([&] { Load({ImageCache::ImageInfo::Create1x("icon", path, false)}, answer); }).join();
  ASSERT_TRUE(RunUntil([&] { return answer->images.has_value(); }));
  EXPECT_TRUE(answer->on_ui);
  // Holding the first image keeps its address from being used again, so the comparison with the
  // reloaded one means something.
  CefRefPtr<CefImage> first = (*answer->images)[0];
  ASSERT_TRUE(first);

  // Same path, new size: a width of 24 and not 8 shows that the file was read again.
  Write("icon.png", 24);
  ImageCache::ImageInfo reload = ImageCache::ImageInfo::Create1x("icon", path, false);
  reload.force_reload = true;
  const ImageCache::ImageSet images = LoadAndWait({reload});
  ASSERT_TRUE(images[0]);
  EXPECT_NE(images[0], first);
  EXPECT_EQ(images[0]->GetWidth(), 24u);
  EXPECT_EQ(cache_->GetCachedImage("icon"), images[0]);
}

}  // namespace
