/*
 * Checks that the permission handler's answer to a camera request decides what getUserMedia gives
 * the page. For each case a MediaClient with a fixed answer is put behind a new InterceptedPage,
 * the page asks for the camera, and the script's result is compared with what the client recorded.
 */
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "include/cef_permission_handler.h"
#include "network/intercepted_page.h"
#include "network/test_server.h"

namespace {

// Answers every media request with `allowed` (a part of what was asked), and records it.
class MediaClient : public CefClient, public CefPermissionHandler {
 public:
  explicit MediaClient(uint32_t allowed) : allowed_(allowed) {}

  std::atomic<uint32_t> requested{0};
  std::string origin;
  std::atomic<bool> on_ui_thread{false};

  // CefClient methods:
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }

  // CefPermissionHandler methods:
  bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame,
                                      const CefString& requesting_origin,
                                      uint32_t requested_permissions,
                                      CefRefPtr<CefMediaAccessCallback> callback) override {
    // Stored before `requested`, which the test loads first, so the plain string is complete by
    // the time it is read.
    origin = requesting_origin.ToString();
    on_ui_thread = OnUiThread();
    requested = requested_permissions;
    // The permissions are separate bits, so the mask never grants more than was asked. Allowing
    // only audio for a video request leaves 0, which the page sees as a refusal.
    callback->Continue(allowed_ & requested_permissions);
    return true;
  }

 private:
  const uint32_t allowed_;

  IMPLEMENT_REFCOUNTING(MediaClient);
};

// Both outcomes become strings, so the awaited promise never rejects and Eval can return either.
// One video track gives "granted 1".
constexpr char kAskForCamera[] =
    "navigator.mediaDevices.getUserMedia({video: true}).then("
    "stream => 'granted ' + stream.getVideoTracks().length, error => 'refused ' + error.name)";

TEST(MediaAccessTest, TheHandlersAnswerDecidesWhatThePageGets) {
  TestServer server;
  server.Serve("/page", "<html><body>camera</body></html>");
  server.Start();
  const struct {
    uint32_t allowed;
    const char* expected;
  } cases[] = {{CEF_MEDIA_PERMISSION_NONE, "refused NotAllowedError"},
               {CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE, "granted 1"},
               {CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE, "refused NotAllowedError"}};
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.expected);
    // Every case gets its own client, browser and profile, so an earlier answer cannot carry over
    // to the next.
    CefRefPtr<MediaClient> client = new MediaClient(test_case.allowed);
    // The switch makes Chromium offer a fake camera, so the result does not depend on the
    // machine's hardware.
    InterceptedPage page(client, {"--use-fake-device-for-media-stream"});
    ASSERT_TRUE(page.ok());
    page.Load(server.origin() + "/page");

    EXPECT_EQ(page.Eval(kAskForCamera).asString(), test_case.expected);
    // The request is for video in all cases, whatever the client allows.
    EXPECT_EQ(client->requested.load(), CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE);
    EXPECT_EQ(client->origin, server.origin());
    EXPECT_TRUE(client->on_ui_thread);
  }
}

}  // namespace
