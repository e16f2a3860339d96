// Preloaded into the real browser by the end-to-end tests (LD_PRELOAD): takes one command a
// line from the FIFO "commands" in the folder named by VEK_INPUT_DRIVER and answers each with
// one line on the FIFO "answers" there. Commands run on the main thread against the
// application's main window, through the window system's input route:
//   window            -> "<width> <height>" of the window's content, or "none"
//   key <keys>        -> "ok" once sent (platform::testing::SendKey's notation), else "bad"
//   click <x> <y> [<button>] -> "ok" after a click at content point (x, y), origin bottom
//                        left, with the left button or `button` (0 left, 1 right, 2 middle)
//   pixel <x> <y>     -> the ARGB value there as eight hexadecimal digits
//   drop <x> <y> <mask> <url> [<text>] -> "accepted" or "refused": a drag of the link `url`
//                        (a file when it starts with "/"; with the rest of the line as its
//                        text) that allows the operations `mask` (platform::kDragOperation...
//                        bits) enters at (x, y) and is dropped there
//   presentation      -> "<presentation options>" and, for each visible window in the order
//                        they were made, "|<content full screen 0|1>,<level>"
//   progress          -> "<text> <bar value>" of the visible window with a progress bar, or
//                        "none"
//   alert             -> "<message>|<informative text>|<button titles joined by ,>" of the
//                        alert on screen, or "none"
//   press <title>     -> "ok" once the alert's button `title` is pressed, else "none"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/main_thread.h"
#include "platform/progress_indicator.h"
#include "platform/test_input.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"

namespace {

platform::Window* MainWindow() {
  platform::Application* application = platform::Application::Shared();
  if (!application)
    return nullptr;
  if (platform::Window* window = application->MainWindow())
    return window;
  for (platform::Window* window : application->Windows()) {
    if (window->IsVisible())
      return window;
  }
  return nullptr;
}

// The first view below `view` (itself included) of type T, or null.
template <typename T>
T* FindView(platform::View* view) {
  if (T* found = dynamic_cast<T*>(view))
    return found;
  for (const std::shared_ptr<platform::View>& subview : view->Subviews()) {
    if (T* found = FindView<T>(subview.get()))
      return found;
  }
  return nullptr;
}

std::string Progress() {
  for (platform::Window* window : platform::Application::Shared()->Windows()) {
    auto* bar = FindView<platform::ProgressIndicator>(window->ContentView());
    auto* text = FindView<platform::TextField>(window->ContentView());
    if (window->IsVisible() && bar && text) {
      char value[32];
      std::snprintf(value, sizeof(value), "%g", bar->DoubleValue());
      return text->StringValue() + " " + value;
    }
  }
  return "none";
}

std::string Presentation() {
  platform::Application* application = platform::Application::Shared();
  std::string text = std::to_string(application->PresentationOptions());
  for (platform::Window* window : application->Windows()) {
    if (window->IsVisible()) {
      text += std::string("|") + (window->ContentView()->IsInFullScreenMode() ? "1" : "0") + "," +
              std::to_string(window->Level());
    }
  }
  return text;
}

std::string Alert() {
  const std::optional<platform::testing::ShownAlert> alert = platform::testing::CurrentAlert();
  if (!alert)
    return "none";
  std::string buttons;
  for (const std::string& title : alert->button_titles)
    buttons += (buttons.empty() ? "" : ",") + title;
  return alert->message_text + "|" + alert->informative_text + "|" + buttons;
}

std::string Run(const std::string& line) {
  std::istringstream command(line);
  std::string verb;
  command >> verb;
  if (!platform::Application::Shared())
    return "none";
  if (verb == "progress")
    return Progress();
  if (verb == "alert")
    return Alert();
  if (verb == "presentation")
    return Presentation();
  if (verb == "press") {
    std::string title;
    std::getline(command >> std::ws, title);
    return platform::testing::PressAlertButton(title) ? "ok" : "none";
  }
  platform::Window* window = MainWindow();
  if (!window)
    return "none";
  if (verb == "window") {
    const platform::Rect content = window->ContentView()->Bounds();
    return std::to_string(static_cast<int>(content.width)) + " " +
           std::to_string(static_cast<int>(content.height));
  }
  if (verb == "key") {
    std::string keys;
    command >> keys;
    return platform::testing::SendKey(*window, keys) ? "ok" : "bad";
  }
  double x = 0, y = 0;
  int button = 0;
  command >> x >> y >> button;
  if (verb == "drop") {
    platform::DraggingInfo drag;
    drag.location_in_window = {x, y};
    drag.source_operation_mask = static_cast<unsigned>(button);
    std::string dragged;
    command >> dragged >> std::ws;
    (dragged.front() == '/' ? drag.file_paths : drag.urls).push_back(dragged);
    std::getline(command, drag.text);
    using platform::testing::DragAction;
    bool accepted = platform::testing::SendDrag(*window, DragAction::kEnter, drag);
    accepted = platform::testing::SendDrag(*window, DragAction::kMove, drag) && accepted;
    accepted = platform::testing::SendDrag(*window, DragAction::kDrop, drag) && accepted;
    return accepted ? "accepted" : "refused";
  }
  if (verb == "click") {
    platform::testing::SendMouse(*window, platform::testing::MouseAction::kPress, {x, y},
                                 button);
    platform::testing::SendMouse(*window, platform::testing::MouseAction::kRelease, {x, y},
                                 button);
    return "ok";
  }
  if (verb == "pixel") {
    const platform::Image image = platform::testing::CaptureWindow(*window);
    char text[16];
    std::snprintf(text, sizeof(text), "%08x",
                  image.PixelAt(static_cast<int>(x), image.Height() - 1 - static_cast<int>(y)));
    return text;
  }
  return "bad";
}

void Serve(const std::string& folder) {
  std::ifstream commands(folder + "/commands");
  std::ofstream answers(folder + "/answers");
  std::string line;
  while (std::getline(commands, line)) {
    std::promise<std::string> answer;
    platform::PostToMainThread([&] { answer.set_value(Run(line)); });
    answers << answer.get_future().get() << std::endl;
  }
}

__attribute__((constructor)) void StartDriver() {
  const char* folder = std::getenv("VEK_INPUT_DRIVER");
  if (!folder)
    return;
  // Only the browser itself; the helper processes it starts must not take the FIFOs.
  unsetenv("VEK_INPUT_DRIVER");
  unsetenv("LD_PRELOAD");
  std::thread(Serve, std::string(folder)).detach();
}

}  // namespace
