// pilot_trace: flies one seeded run of "GameScene" with the autopilot,
// headlessly, frame by frame (1/60 s), and writes what the pilot did and what
// the run became: one line per frame with the stick it set and the run's
// fields, exact to the bit (floats in hexadecimal), then a last line with the
// result. Two builds whose traces are the same byte for byte fly the same run;
// scripts/pilot_trace.sh compares two builds over seeds and models.
//   pilot_trace SEED MODEL [--summary]    MODEL 1..4, the default models
// --summary writes only the last line; --bolts adds, on each frame's line,
// where every lightning is (x y pairs), and the wind blowing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/Content.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/AutoPilot/AutoPilot.h"
#include "game/Scene/MainGame/GameSceneManager.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pilot_trace SEED MODEL [--summary]\n");
    return 2;
  }
  const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const int model = std::atoi(argv[2]);
  const bool summary = argc > 3 && std::string(argv[3]) == "--summary";
  const bool bolts = argc > 3 && std::string(argv[3]) == "--bolts";
  auto planes = game::GameConfig::GetDeafultPlaneList();
  if (model < 1 || model > static_cast<int>(planes.size())) {
    std::fprintf(stderr, "pilot_trace: MODEL is 1..%zu\n", planes.size());
    return 2;
  }
  engine::log::SetMinLevel(engine::log::Level::Error);
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> tried;
  auto assets = app::FindAssetsFolder(exe.parent_path().parent_path().string(), tried);
  if (!assets) {
    std::fprintf(stderr, "pilot_trace: no assets folder\n");
    return 2;
  }
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("ventaloft-pilot-trace-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  game::DataManager::SetPersistentDataPath(data.string());

  engine::World world(*assets);
  engine::World::SetCurrent(&world);
  content::RegisterAll(world);
  world.Seed(seed);
  game::CommMethod::SeedRandom(seed);
  game::PlanePtr plane = planes[model - 1];
  plane->colorstring = game::GameConfig::white;
  game::GlobalManager::instance().plane = plane;
  world.LoadSceneNow("GameScene");
  world.beforeFrame = game::AutoPilot::MakeHook();

  const int maxFrames = 200000;  // far beyond a whole run of the slowest model
  int frame = 0;
  game::GameSceneManager* run = nullptr;
  for (; frame < maxFrames; ++frame) {
    world.Frame(1.0f / 60);
    run = game::GameSceneManager::instance();
    if (!run) break;
    if (!summary) {
      engine::Vec2 stick = world.input().axis();
      engine::Vec3 at = run->SelfFeiJi.get() ? run->SelfFeiJi->position() : engine::Vec3{};
      std::printf("%d %a %a %d %a %a %a %d %d\n", frame, stick.x, stick.y, run->planelicheng,
                  run->planecurrentnengliang, at.x, at.y, run->starcount, run->isEnd ? 1 : 0);
      if (bolts) {
        std::printf("  wind %g%s", run->ishengfengzhong ? run->hengfengfengli * run->hengfengfengxiang : 0.0f,
                    run->isEatShanDian ? " pending" : "");
        for (const engine::GameObject* o : world.rootObjects())
          if ((o->name == "ShanDian" || o->name.rfind("DiJi", 0) == 0) && !o->destroyed())
            std::printf(" %s %.2f %.2f", o->name == "ShanDian" ? "B" : "E", o->position().x, o->position().y);
        std::printf("\n");
      }
    }
    if (run->isEnd) break;
  }
  const int distance = run ? run->planelicheng : -1;
  std::printf("result seed %llu model %d distance %d stars %d frames %d %s\n", static_cast<unsigned long long>(seed),
              model, distance, run ? run->starcount : 0, frame + 1, distance >= 10000 ? "won" : "lost");
  std::filesystem::remove_all(data);
  return 0;
}
