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
// Home: low in the view, with the most time to see what comes. From a few
// seconds before energy runs low until the lightning the run then makes is
// taken, high in the view: the lightning comes from the top, and met there
// early it is taken before a crosswind or a row of enemies gets in the way.
constexpr float kHomeX = 0.0f, kHomeY = -6.0f, kSupplyHomeY = 4.0f;
constexpr float kLowEnergy = 25;   // below it the run makes a lightning
constexpr float kReadyAhead = 4;   // seconds of flight before that the plane heads up

bool SomethingClose(const Sight& s) {
  for (const auto* list : {&s.enemies, &s.bolts})
    for (const autopilot::Faller& f : *list)
      if ((f.pos - s.plane).Length() < kClose) return true;
  return false;
}

autopilot::Home HomeOf(const Sight& s) {
  const bool supply = s.supplyPending || s.energy < kLowEnergy + kReadyAhead * s.drain;
  return {.y = supply ? kSupplyHomeY : kHomeY, .supply = supply};
}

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
  const autopilot::Home home = HomeOf(sight_);
  if (AtRest(sight_, home.y)) return 0;
  paths_.Work(sight_.plane, sight_.speed, sight_.wind);
  scorer_.Prepare(sight_, paths_, home);
  const size_t first = memory_.plan < autopilot::Manoeuvres().size() ? memory_.plan : 0;
  memory_.plan = scorer_.Choose(first, memory_.move);
  return autopilot::Manoeuvres()[memory_.plan].a;
}

}  // namespace game
