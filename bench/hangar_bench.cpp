// One headless frame of the hangar holding a very large roster: N planes (the
// largest roster file that is still read, 4 MB, holds about 13000), built by
// the real scene, then frame and draw list as `ventaloft --headless` makes
// them. Only the rows in sight should pay for the UI's passes (layout,
// drawing, hit tests, the focus search); the frame's goal is under 33 ms (30
// frames a second) at 12000 planes, and with those passes bounded by the view
// it is about 1 ms.
// Arguments: the number of planes. Report the median of the repetitions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/Content.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/Comm/DataManager.h"
#include "game/Config/GameConfig.h"

namespace {

std::string BuildAssets() {
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> tried;
  return app::FindAssetsFolder(exe.parent_path().parent_path().string(), tried).value_or("");
}

void BM_HangarFrame(benchmark::State& state) {
  engine::log::SetMinLevel(engine::log::Level::Error);
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() / ("ventaloft-hangar-bench-" + std::to_string(::getpid()));
  fs::create_directories(data);
  game::DataManager::SetPersistentDataPath(data.string());
  std::vector<game::PlanePtr> roster;
  for (int i = 0; i < state.range(0); ++i) {
    game::PlanePtr p = game::GameConfig::GetDeafultPlaneList()[i % 4];
    p->id = i + 1;
    roster.push_back(p);
  }
  game::DataManager::SavePlanData(roster);

  engine::World world(BuildAssets());
  engine::World::SetCurrent(&world);
  content::RegisterAll(world);
  world.LoadSceneNow("ReadyScene");
  engine::DrawList list;
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);  // the rows are built
  for (auto _ : state) {
    world.Frame(1.0f / 60);
    world.BuildDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["planes"] = static_cast<double>(state.range(0));
  engine::World::SetCurrent(nullptr);
  std::error_code ec;
  fs::remove_all(data, ec);
}

BENCHMARK(BM_HangarFrame)->Arg(100)->Arg(12000)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
