// Frame time of the window platform: a busy frame (200 sprites, 20 labels)
// drawn and presented in a 540 x 960 window. Run under xvfb-run -a. Reports
// the median and 99th percentile of the per-frame times as counters (ms).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowPlatform.h"
#include "sdl_bench_scene.h"

namespace {

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
}

void BM_WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run -a");
    return;
  }
  engine::log::SetMinLevel(engine::log::Level::Warning);
  // Time the drawing, not the wait for a (real or emulated) vertical blank.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  engine::Resources res(sdl_bench::AssetsRoot());
  auto platform = platform_sdl::CreateSdlPlatform(
      {.width = int(state.range(0)), .height = int(state.range(1)), .mute = true, .assetsRoot = sdl_bench::AssetsRoot()});
  if (!platform) {
    state.SkipWithError("no window");
    return;
  }
  int frame = 0;
  for (int i = 0; i < 30; ++i) platform->Present(sdl_bench::BusyFrame(res, frame++));  // warm the caches
  std::vector<double> ms;
  for (auto _ : state) {
    engine::DrawList list = sdl_bench::BusyFrame(res, frame++);
    auto t0 = std::chrono::steady_clock::now();
    platform->Present(list);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
  }
  Percentiles(state, ms);
  // What the painter handed the renderer for the last frame, and how often
  // the atlas had to clear a page.
  if (auto* window = dynamic_cast<platform_sdl::WindowPlatform*>(platform.get())) {
    state.counters["draw_calls"] = window->painter().drawCalls();
    state.counters["atlas_pages"] = window->painter().atlas().pageCount();
    state.counters["page_resets"] = window->painter().atlas().pageResets();
  }
}
BENCHMARK(BM_WindowFrame)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_OffscreenScreenshotFrame(benchmark::State& state) {
  engine::log::SetMinLevel(engine::log::Level::Warning);
  engine::Resources res(sdl_bench::AssetsRoot());
  engine::DrawList list = sdl_bench::BusyFrame(res, 0);
  std::string file = (std::filesystem::temp_directory_path() / "sdl_bench_offscreen.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(platform_sdl::RenderToPng(list, sdl_bench::AssetsRoot(), file));
}
BENCHMARK(BM_OffscreenScreenshotFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
