#pragma once
// What the run benchmarks share: a world that has just entered "GameScene"
// with the first default model as it leaves the factory, and the seed whose
// run the autopilot wins with it.
#include <cstdint>

#include "content/Content.h"
#include "engine/World.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"

namespace bench_run {

constexpr int kWinningSeed = 5;

inline void EnterRun(engine::World& world, uint64_t seed) {
  engine::World::SetCurrent(&world);
  content::RegisterAll(world);
  world.Seed(seed);
  game::CommMethod::SeedRandom(seed);
  game::PlanePtr plane = game::GameConfig::GetDeafultPlaneList().front();
  plane->colorstring = game::GameConfig::white;
  game::GlobalManager::instance().plane = plane;
  world.LoadSceneNow("GameScene");
}

}  // namespace bench_run
