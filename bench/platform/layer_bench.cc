#include <stdlib.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/layer.h"
#include "platform/run_loop.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// One engine frame shown in a 1280x800 browser view and painted; the argument is how many
// rows differ from the frame before.
void BM_LayerSetContentsAndRepaint(benchmark::State& state) {
  const int changed_rows = static_cast<int>(state.range(0));
  auto window = Window::Create({0, 0, kWidth, kHeight}, kWindowStyleMaskBorderless);
  auto view = std::make_shared<View>(Rect{0, 0, kWidth, kHeight});
  view->SetWantsLayer(true);
  window->ContentView()->AddSubview(view);
  window->OrderFront();
  Image frames[2] = {Image(kWidth, kHeight), Image(kWidth, kHeight)};
  frames[0].Fill(0xFF204080);
  frames[1] = frames[0];
  for (int y = 0; y < changed_rows; ++y) {
    for (int x = 0; x < kWidth; ++x)
      frames[1].SetPixel(x, y, 0xFFFFFFFF);
  }
  view->GetLayer()->SetContents(frames[0]);
  RunLoop::RunOnce(0);
  int next = 1;
  for (auto _ : state) {
    view->GetLayer()->SetContents(frames[next]);
    RunLoop::RunOnce(0);  // the repaint
    next = 1 - next;
  }
  state.SetItemsProcessed(state.iterations());
  window->Close();
}
BENCHMARK(BM_LayerSetContentsAndRepaint)->Arg(kHeight)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
