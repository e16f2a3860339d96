// Preloaded into the real browser by the end-to-end tests (LD_PRELOAD): takes one command a
// line from the FIFO "commands" in the folder named by VEK_INPUT_DRIVER and answers each with
// one line on the FIFO "answers" there. Commands run on the main thread against the
// application's main window, through the window system's input route:
//   window            -> "<width> <height>" of the window's content, or "none"
//   key <keys>        -> "ok" once sent (platform::testing::SendKey's notation), else "bad"
//   click <x> <y> [<button>] -> "ok" after a click at content point (x, y), origin bottom
//                        left, with the left button or `button` (0 left, 1 right, 2 middle)
//   pixel <x> <y>     -> the ARGB value there as eight hexadecimal digits
//   drop <x> <y> <mask> <url> -> "accepted" or "refused": a drag of the link `url` that
//                        allows the operations `mask` (platform::kDragOperation... bits)
//                        enters at (x, y) and is dropped there
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/main_thread.h"
#include "platform/test_input.h"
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

std::string Run(const std::string& line) {
  std::istringstream command(line);
  std::string verb;
  command >> verb;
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
    drag.urls.emplace_back();
    command >> drag.urls.back();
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
