// Wall time of the automation's "wait 600" in the showcase scene, headless:
// ten minutes of game time (36000 frames at 60 fps) through the same loop
// as `ventaloft --headless --script`. Report the median of the repetitions.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "content/Content.h"
#include "engine/Automation.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// The build's assets: benchmarks sit in build/bench, the assets in build/assets.
std::string BuildAssets() {
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> tried;
  return app::FindAssetsFolder(exe.parent_path().parent_path().string(), tried).value_or("");
}

void BM_ShowcaseWait600(benchmark::State& state) {
  engine::log::SetMinLevel(engine::log::Level::Error);  // the showcase's missing sprite, once per world
  const std::string assets = BuildAssets();
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world(assets);
    engine::World::SetCurrent(&world);
    content::RegisterAll(world);
    world.LoadSceneNow("Showcase");
    platform_headless::HeadlessPlatform platform({.fps = 60, .screenshot = {}, .handleSignals = false});
    engine::ScriptRunner runner("bench.script", "wait 600\n");
    state.ResumeTiming();
    int status = engine::Run(world, platform, &runner);
    benchmark::DoNotOptimize(status);
    if (status != 0 || world.frameCount() != 36000) state.SkipWithError("the script did not run 36000 frames");
  }
}
BENCHMARK(BM_ShowcaseWait600)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
