#include "game/AutoPilot/AutoPilot.h"

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

namespace {

using autopilot::Sight;

constexpr int kReplanFrames = 6;
constexpr int kCloseReplanFrames = 2;  // with something close
constexpr float kClose = 3.5f;
// Home: low in the view, with the most time to see what comes; higher when
// energy runs low, to meet the lightning that then comes sooner.
constexpr float kHomeX = 0.0f, kHomeY = -6.0f, kSupplyHomeY = 0.0f;
constexpr float kLowEnergy = 25;  // below it the run makes a lightning

bool SomethingClose(const Sight& s) {
  for (const auto* list : {&s.enemies, &s.bolts})
    for (const autopilot::Faller& f : *list)
      if ((f.pos - s.plane).Length() < kClose) return true;
  return false;
}

float HomeY(const Sight& s) { return s.supplyPending || s.energy < kLowEnergy ? kSupplyHomeY : kHomeY; }

// Nothing near, no wind and the plane at home: nothing calls for steering.
bool AtRest(const Sight& s, float homeY) {
  return s.enemies.empty() && s.bolts.empty() && s.starsNear == 0 && s.wind.force == 0 &&
         std::fabs(s.plane.y - homeY) < 0.5f && std::fabs(s.plane.x - kHomeX) < 2.5f;
}

}  // namespace

std::function<void(engine::World&, float)> AutoPilot::MakeHook() {
  auto pilot = std::make_shared<AutoPilot>();
  return [pilot](engine::World& world, float dt) { pilot->Fly(world, dt); };
}

void AutoPilot::Fly(engine::World& world, float /*dt*/) {
  engine::Input& input = world.input();
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  if (!run || !plane || &run->world() != &world || run->isPause) {
    input.SetAxis(engine::AxisSource::Script, {0, 0});
    return;
  }
  if (memory_.world != world.serial() || memory_.run != run || run->gamejishi < memory_.clock)
    memory_ = {.world = world.serial(), .run = run};
  memory_.clock = run->gamejishi;
  if (memory_.framesLeft-- <= 0) memory_.move = Plan(world, *run, *plane);
  input.SetAxis(engine::AxisSource::Script, autopilot::Moves()[memory_.move]);
}

int AutoPilot::Plan(const engine::World& world, const GameSceneManager& run, const engine::GameObject& plane) {
  eyes_.Look(world, run, plane, sight_);
  memory_.framesLeft = (SomethingClose(sight_) ? kCloseReplanFrames : kReplanFrames) - 1;
  const float homeY = HomeY(sight_);
  if (AtRest(sight_, homeY)) return 0;
  paths_.Work(sight_.plane, sight_.speed, sight_.wind);
  scorer_.Prepare(sight_, paths_, homeY);
  const size_t first = memory_.plan < autopilot::Manoeuvres().size() ? memory_.plan : 0;
  memory_.plan = scorer_.Choose(first, memory_.move);
  return autopilot::Manoeuvres()[memory_.plan].a;
}

}  // namespace game
