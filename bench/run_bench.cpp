// A complete headless flight flown by the autopilot with the first default
// model as it leaves the factory, from the start of "GameScene" until the
// run is won, through the same loop as `ventaloft --headless` (input, frame,
// draw list, present). A run to distance 10000 is about 1042 s of game time
// (62500 frames at 60 fps); the goal is at least 1000 times faster than real
// time. The seed is one whose run the autopilot wins; a run that ends short
// of 10000 is reported as an error, not as a time.
// Counters: the distance reached, the game seconds flown and the speed-up
// over real time (x_realtime). Report the median of the repetitions.
#include <benchmark/benchmark.h>

#include "bench_run.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "content/Content.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/AutoPilot/AutoPilot.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

std::string BuildAssets() {
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> tried;
  return app::FindAssetsFolder(exe.parent_path().parent_path().string(), tried).value_or("");
}

// Lets the autopilot fly until the run ends (won or lost).
class UntilEnd : public engine::FrameDriver {
 public:
  bool BeforeFrame(engine::World& world, engine::Platform&, const engine::DrawList&, int& status) override {
    if (!world.beforeFrame) world.beforeFrame = game::AutoPilot::MakeHook();
    game::GameSceneManager* run = game::GameSceneManager::instance();
    if (run && run->isEnd) {
      distance = run->planelicheng;
      seconds = run->gamejishi;
      status = 0;
      return false;
    }
    if (world.frameCount() > 200000) {  // far beyond a whole run: something is stuck
      status = 1;
      return false;
    }
    return true;
  }
  int distance = 0;
  float seconds = 0;
};

using bench_run::kWinningSeed;

void BM_AutopilotRunTo10000(benchmark::State& state) {
  engine::log::SetMinLevel(engine::log::Level::Error);
  const std::string assets = BuildAssets();
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("ventaloft-run-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  game::DataManager::SetPersistentDataPath(data.string());
  const uint64_t seed = static_cast<uint64_t>(state.range(0));
  int distance = 0;
  double seconds = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::World world(assets);
    bench_run::EnterRun(world, seed);
    platform_headless::HeadlessPlatform platform({.fps = 60, .screenshot = {}, .handleSignals = false});
    UntilEnd driver;
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    int status = engine::Run(world, platform, &driver);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(status);
    distance = driver.distance;
    seconds = driver.seconds;
    if (status != 0) {
      state.SkipWithError("the run did not end");
      break;
    }
    if (distance < 10000) {
      state.SkipWithError(("the run was lost at distance " + std::to_string(distance)).c_str());
      break;
    }
  }
  state.counters["distance"] = distance;
  state.counters["game_s"] = seconds;
  state.counters["x_realtime"] = wall > 0 ? seconds / wall : 0;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutopilotRunTo10000)
    ->ArgName("seed")
    ->Arg(kWinningSeed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
