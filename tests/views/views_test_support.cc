/*
 * Opens windows for the tests, records what they report and reads their pixels. The link from a
 * Views window to its platform window is the title that OnWindowCreated sets: PlatformWindowOf
 * searches the application's windows for it, and PixelAt captures the one found.
 */
#include "views/views_test_support.h"

#include <atomic>

#include "platform/application.h"
#include "platform/image.h"
#include "platform/test_input.h"
#include "platform/window.h"

namespace views_test {

CefRefPtr<CefWindow> TestWindowDelegate::Open() {
  return CefWindow::CreateTopLevelWindow(this);
}

void TestWindowDelegate::OnWindowCreated(CefRefPtr<CefWindow> window) {
  static std::atomic<int> count{0};
  this->window = window;
  // The counter is shared by all delegates, so titles don't repeat within a process: "views test
  // 1", then "views test 2".
  title = "views test " + std::to_string(++count);
  window->SetTitle(title);
  if (on_created)
    on_created(window);
}

void TestWindowDelegate::OnWindowDestroyed(CefRefPtr<CefWindow> window) {
  events.push_back("destroyed");
  this->window = nullptr;
}

bool TestWindowDelegate::OnAccelerator(CefRefPtr<CefWindow> window, int command_id) {
  events.push_back("accelerator " + std::to_string(command_id));
  return true;
}

bool TestWindowDelegate::OnKeyEvent(CefRefPtr<CefWindow> window, const CefKeyEvent& event) {
  if (event.type == KEYEVENT_RAWKEYDOWN)
    key_downs.push_back(event.windows_key_code);
  // False lets the key go on to the views after it is recorded.
  return false;
}

void SizedPanelDelegate::OnWindowChanged(CefRefPtr<CefView> view, bool added) {
  events.push_back(added ? "added" : "removed");
}

CefRefPtr<CefPanel> SizedPanel(const CefSize& size, cef_color_t color) {
  CefRefPtr<CefPanel> panel = CefPanel::CreatePanel(new SizedPanelDelegate(size));
  if (color)
    panel->SetBackgroundColor(color);
  return panel;
}

platform::Window* PlatformWindowOf(const TestWindowDelegate& delegate) {
  platform::Application* application =
      platform::Application::SharedApplication<platform::Application>();
  for (platform::Window* candidate : application->Windows()) {
    if (candidate->Title() == delegate.title)
      return candidate;
  }
  return nullptr;
}

uint32_t PixelAt(const TestWindowDelegate& delegate, const CefPoint& point) {
  platform::Window* platform_window = PlatformWindowOf(delegate);
  // Zero has zero alpha, so it can't equal an opaque colour, and a polling test simply tries
  // again.
  if (!platform_window)
    return 0;
  return platform::testing::CaptureWindow(*platform_window).PixelAt(point.x, point.y);
}

}  // namespace views_test
