/*
 * Takes a snapshot of the run for the planner. Look copies the plane's figures and the expected
 * wind into the caller's Sight, then turns the falling objects that matter into straight lines
 * with a speed and a time left. Which root objects fall, and of what kind, comes from Catalogue,
 * whose list outlives the call and is rebuilt only when the world's serial or hierarchy version
 * changes. Positions and active state are read afresh at every look.
 */
#include "game/AutoPilot/Perception.h"

#include <cmath>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/StarManager.h"

namespace game::autopilot {

namespace {

// The first component of exactly type T (none of the run's kinds has subkinds).
template <class T>
const T* Exactly(const engine::GameObject& o) {
  for (const auto& c : o.components()) {
    const engine::Component& component = *c;
    if (typeid(component) == typeid(T)) return static_cast<const T*>(&component);
  }
  return nullptr;
}

// A target 12 units straight below at speed 4 gives velocity (0, -4) and life 3. At the target the
// direction defaults to down, avoiding a division by zero, and life is 0, as it is at zero speed,
// so At() then stays at pos.
Faller MakeFaller(const engine::GameObject& o, const ChangJingManager& cj) {
  Faller f;
  f.pos = o.position().xy();
  engine::Vec2 d = cj.lastPosition - f.pos;
  float len = d.Length();
  engine::Vec2 dir = len > 0 ? d * (1 / len) : engine::Vec2{0, -1};
  f.vel = dir * cj.speed;
  f.life = cj.speed > 0 ? len / cj.speed : 0;
  return f;
}

// Blowing now for what is left on its slider, or announced and starting 2 s
// after the announcement.
Wind WindOf(const GameSceneManager& run) {
  Wind w;
  const engine::Slider* left = run.sliderHengFeng.get();
  const engine::GameObject* panel = run.hengfengPanel.get();
  if (run.ishengfengzhong) {
    w.force = run.hengfengfengli * static_cast<float>(run.hengfengfengxiang);
    w.to = left ? left->value() : run.hengfengchixu;
  } else if (panel && panel->activeSelf() && run.hengfengchixu > 0) {
    w.force = run.hengfengfengli * static_cast<float>(run.hengfengfengxiang);
    // With hengfengjishi at 0.5 and hengfengchixu at 3, the wind is expected from 1.5 to 4.5
    // seconds from now.
    w.from = std::max(0.0f, 2.0f - run.hengfengjishi);
    w.to = w.from + run.hengfengchixu;
  }
  return w;
}

}  // namespace

void Perception::Catalogue(const engine::World& world) {
  if (world_ == world.serial() && version_ == world.hierarchyVersion()) return;
  world_ = world.serial();
  version_ = world.hierarchyVersion();
  seen_.clear();
  for (const engine::GameObject* o : world.rootObjects()) {
    const ChangJingManager* fall = Exactly<ChangJingManager>(*o);
    if (!fall) continue;
    if (Exactly<DiJiManager>(*o))
      seen_.push_back({o, fall, Kind::Enemy});
    else if (Exactly<ShanDianManager>(*o))
      seen_.push_back({o, fall, Kind::Bolt});
    else if (Exactly<StarManager>(*o))
      seen_.push_back({o, fall, Kind::Star});
  }
}

void Perception::Look(const engine::World& world, const GameSceneManager& run, const engine::GameObject& plane,
                      Sight& out) {
  const engine::Vec2 p = plane.position().xy();
  out.plane = p;
  out.speed = run.planeguaiwaispeed;
  out.energy = run.planecurrentnengliang;
  out.cap = run.planemaxnengliang;
  out.drain = run.planenenghao;
  out.steerCost = run.planenenghaoguaiwai;
  out.supplyPending = run.isEatShanDian;
  out.wind = WindOf(run);
  out.enemies.clear(), out.bolts.clear();
  out.starsNear = 0;

  Catalogue(world);
  // Steering speed 5 gives 5 * 3.6 + 2 = 20 units.
  const float reach = out.speed * kHorizon + 2;
  // Whether a fall from f.pos to `end` stays out of the plane's reach in height.
  auto outOfHeight = [&](const Faller& f, engine::Vec2 end) {
    // The fall is straight, so with both ends beyond the same edge it never enters the band
    // between.
    return std::min(f.pos.y, end.y) > p.y + reach || std::max(f.pos.y, end.y) < p.y - reach;
  };
  for (const Seen& s : seen_) {
    if (s.object->destroyed() || !s.object->activeSelf() || !s.fall->started()) continue;
    if (s.kind == Kind::Bolt) {
      // Lightning skips the reach tests because the scorer also follows it past the horizon.
      // Beyond kMostBolts, later ones in root order are dropped before the sort.
      if (out.bolts.size() < kMostBolts) out.bolts.push_back(MakeFaller(*s.object, *s.fall));
      continue;
    }
    Faller f = MakeFaller(*s.object, *s.fall);
    engine::Vec2 end = f.At(kHorizon);
    if (outOfHeight(f, end)) continue;
    if (s.kind == Kind::Enemy) {
      if (std::min(f.pos.x, end.x) > p.x + reach + 2.5f || std::max(f.pos.x, end.x) < p.x - reach - 2.5f) continue;
      out.enemies.push_back(f);
    } else if (std::fabs(f.pos.x - p.x) <= reach && out.starsNear < kMostStars) {
      ++out.starsNear;
    }
  }
  // Exact comparisons keep the strict weak ordering std::sort requires; a tolerance would break
  // it.
  auto byPlace = [](const Faller& a, const Faller& b) {
    return a.pos.y != b.pos.y ? a.pos.y < b.pos.y : a.pos.x < b.pos.x;
  };
  std::sort(out.enemies.begin(), out.enemies.end(), byPlace);
  std::sort(out.bolts.begin(), out.bolts.end(), byPlace);
}

}  // namespace game::autopilot
