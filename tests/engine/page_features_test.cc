/*
 * Exercises what a loaded page offers its user: editing, display events, zoom and sound, image
 * downloads and file choice. The fixture opens one shared page before each test and closes it
 * after. Most tests act on it through scripts or browser calls and read the outcome from the
 * title, which the client records as an event; so a title doubles as a signal that the page got
 * that far.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/browser_test.h"
#include "include/cef_values.h"
#include "platform/open_panel.h"

namespace engine_test {
namespace {

constexpr char kFeaturesPage[] = R"(<title>features</title>
<link rel="icon" href="/icon.png">
<input id="from" value="hello"><input id="to" oninput="document.title = 'to ' + this.value">
<audio id="sound"></audio>
<input type="file" id="file" onchange="document.title = 'file ' + this.files[0].name">
<script>
console.warn('careful', 3);
</script>)";

class PageFeaturesTest : public BrowserTest {
 protected:
  PageFeaturesTest() { server_.AddPage("/features", kFeaturesPage); }

  // A failed assertion here makes the framework skip the test body, so tests use browser_ without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(engine_.initialized());
    browser_ = CreateBrowser(client_, server_.Url("/features"));
    ASSERT_TRUE(browser_ && client_->WaitForEvent("Title features"));
  }
  void TearDown() override { CloseAll(client_); }

  void Run(const std::string& code) { browser_->GetMainFrame()->ExecuteJavaScript(code, "", 0); }
  // Runs `expression` as if the user had acted (a click).
  void RunWithGesture(const std::string& expression) {
    // Goes through DevTools because ExecuteJavaScript has no way to pass a gesture, and the engine
    // grants fullscreen and file choosers only to pages the user has acted on.
    CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
    params->SetString("expression", expression);
    params->SetBool("userGesture", true);
    browser_->GetHost()->ExecuteDevToolsMethod(0, "Runtime.evaluate", params);
  }

  CefRefPtr<CefBrowser> browser_;
};

TEST_F(PageFeaturesTest, EditCommandsActOnTheFocusedField) {
  CefRefPtr<CefFrame> frame = browser_->GetMainFrame();
  // As when the browser's window has the keyboard focus.
  CefRefPtr<CefDictionaryValue> focused = CefDictionaryValue::Create();
  focused->SetBool("enabled", true);
  browser_->GetHost()->ExecuteDevToolsMethod(0, "Emulation.setFocusEmulationEnabled", focused);
  Run("document.getElementById('from').focus()");
  // Acts on the field focused just before, and Copy takes what SelectAll selected, so the three
  // steps can't be reordered.
  frame->SelectAll();
  frame->Copy();
  Run("document.getElementById('to').focus(); document.title = 'focused'");
  // A paste is a key command of the engine, not ordered with the page's scripts.
  ASSERT_TRUE(client_->WaitForEvent("Title focused"));
  frame->Paste();
  ASSERT_TRUE(client_->WaitForEvent("Title to hello"));
  // Undo empties the field again. The page sets "to " with a trailing space, which document.title
  // strips, hence "Title to".
  frame->Undo();
  EXPECT_TRUE(client_->WaitForEvent("Title to"));
  frame->Redo();
  // Redo repeats an event already recorded by the paste, so waiting for the text alone would
  // succeed at once; a count of 2 proves the second one.
  EXPECT_TRUE(RunUntil([&] {
    const std::vector<std::string> events = client_->events();
    return std::count(events.begin(), events.end(), "Title to hello") == 2;
  }));
}

TEST_F(PageFeaturesTest, DisplayEventsOfThePageReachTheDisplayHandler) {
  const std::string url = server_.Url("/features");
  EXPECT_TRUE(client_->WaitForEvent("Console " + std::to_string(LOGSEVERITY_WARNING) + " careful 3 " +
                           url + ":7"));
  EXPECT_TRUE(client_->WaitForEvent("Favicons " + server_.Url("/icon.png")));
  // Without a gesture the engine rejects the fullscreen request.
  RunWithGesture("document.documentElement.requestFullscreen()");
  EXPECT_TRUE(client_->WaitForEvent("Fullscreen on"));
}

TEST_F(PageFeaturesTest, ZoomAndMuteApplyToThePage) {
  // One step in from 100 percent gives a factor of 1.10, and the reset below brings back 1.00.
  browser_->GetHost()->Zoom(CEF_ZOOM_COMMAND_IN);
  browser_->GetHost()->SetAudioMuted(true);
  const std::string report =
      "document.title = 'zoom ' + document.documentElement.currentCSSZoom.toFixed(2) +"
      " ' muted ' + document.getElementById('sound').muted";
  Run(report);
  EXPECT_TRUE(client_->WaitForEvent("Title zoom 1.10 muted true"));
  browser_->GetHost()->Zoom(CEF_ZOOM_COMMAND_RESET);
  browser_->GetHost()->SetAudioMuted(false);
  Run(report);
  EXPECT_TRUE(client_->WaitForEvent("Title zoom 1.00 muted false"));
}

// Records what a downloaded image came back as.
class ImageResult : public CefDownloadImageCallback {
 public:
  bool done = false;
  // Starts at -1 so that a reported status of 0, as for the missing image, differs from no report.
  int status = -1;
  size_t width = 0;

  // CefDownloadImageCallback methods:
  void OnDownloadImageFinished(const CefString& image_url, int http_status_code,
                               CefRefPtr<CefImage> image) override {
    done = true;
    status = http_status_code;
    // A failed download passes no image, which is recorded as width 0.
    width = image ? image->GetWidth() : 0;
  }

 private:
  IMPLEMENT_REFCOUNTING(ImageResult);
};

TEST_F(PageFeaturesTest, DownloadedImageComesBackScaledOrNotAtAll) {
  // A 2 x 1 PNG.
  const std::string image =
      "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8DwH4QB"
      "EfcD/ePF9e8AAAAASUVORK5CYII=";
  CefRefPtr<ImageResult> scaled = new ImageResult();
  // The limit of 1 pixel is below the image's width of 2, so it comes back scaled to width 1. The
  // data URL needs no server, yet reports status 200.
  browser_->GetHost()->DownloadImage(image, false, 1, false, scaled);
  CefRefPtr<ImageResult> missing = new ImageResult();
  // The server has no such page, so this one is expected to finish with status 0 and no image.
  // Both downloads run at once and are awaited together.
  browser_->GetHost()->DownloadImage(server_.Url("/no-image.png"), true, 16, false, missing);
  ASSERT_TRUE(RunUntil([&] { return scaled->done && missing->done; }));
  EXPECT_EQ(scaled->status, 200);
  EXPECT_EQ(scaled->width, 1u);
  EXPECT_EQ(missing->status, 0);
  EXPECT_EQ(missing->width, 0u);
}

TEST_F(PageFeaturesTest, FileInputChoosesThroughThePlatformPanel) {
  CefScopedTempDir folder;
  ASSERT_TRUE(folder.CreateUniqueTempDir());
  const std::string path = folder.GetPath().ToString() + "/answers.txt";
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the page reads it.
  std::ofstream(path) << "42";
  // Starts as true so that the check for false below also proves that the panel was asked.
  bool multiple = true;
  platform::OpenPanel::SetModalHandlerForTesting([&](const platform::OpenPanel& panel) {
    multiple = panel.AllowsMultipleSelection();
    return std::vector<std::string>{path};
  });
  // The engine opens a file chooser only on a user gesture, so a plain script would not do.
  RunWithGesture("document.getElementById('file').click()");
  EXPECT_TRUE(client_->WaitForEvent("Title file answers.txt"));
  EXPECT_FALSE(multiple);
  // The handler refers to locals of this test, so it is removed before they go.
  platform::OpenPanel::SetModalHandlerForTesting(nullptr);
}

}  // namespace
}  // namespace engine_test
