/*
 * Measures how fast closures posted to the main thread get run, with and without a delay. Each
 * iteration posts a batch, runs the loop, and lets the last closure quit it by counting down a
 * shared number. Qt's offscreen platform is used, so no display is needed.
 */
#include <stdlib.h>

#include <thread>

#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/main_thread.h"
#include "platform/run_loop.h"

namespace platform {
namespace {

// Posts a batch of closures from `posters` threads and runs the loop until all have run.
void BM_PostToMainThreadAndRun(benchmark::State& state) {
  const int posters = static_cast<int>(state.range(0));
  constexpr int kPostsPerThread = 1000;
  for (auto _ : state) {
    // A plain int is enough: the posting threads only capture it, and the closures that lower it
    // run on the main thread.
    int remaining = posters * kPostsPerThread;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < posters; ++thread) {
      threads.emplace_back([&] {
        for (int post = 0; post < kPostsPerThread; ++post) {
          PostToMainThread([&] {
            if (--remaining == 0)
              RunLoop::Quit();
          });
        }
      });
    }
    RunLoop::Run();
    // The joins come after Run, so the loop already drains closures while the threads still post.
    for (std::thread& thread : threads)
      thread.join();
  }
  state.SetItemsProcessed(state.iterations() * posters * kPostsPerThread);
}
BENCHMARK(BM_PostToMainThreadAndRun)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A closure with a delay, as the engine's delayed tasks and the timers post them.
void BM_PostDelayedToMainThreadAndRun(benchmark::State& state) {
  constexpr int kPosts = 1000;
  for (auto _ : state) {
    int remaining = kPosts;
    for (int post = 0; post < kPosts; ++post) {
      PostDelayedToMainThread(
          [&] {
            if (--remaining == 0)
              RunLoop::Quit();
          },
          post % 3);
    }
    RunLoop::Run();
  }
  state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_PostDelayedToMainThreadAndRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
  // Set before the benchmarks run, as Qt reads it when the application starts.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::Application::Shutdown();
  return 0;
}
