#include "game/Scene/MainGame/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/StarManager.h"

namespace game {

namespace {

constexpr float kHomeY = -5.5f;      // low in the view: more time to see what comes
constexpr float kMinX = -4, kMaxX = 4;
constexpr float kEnemyHalfWidth = 1.35f;  // plane and enemy half widths together, with room to spare
constexpr float kHorizon = 4.0f;     // seconds ahead that enemies are looked at

struct Faller {
  engine::Vec2 pos;
  engine::Vec2 target;
  float speed = 0;
};

// Where a falling object crosses the height y, and after how many seconds;
// false when it is already below that height or does not move.
bool Crossing(const Faller& f, float y, float& x, float& t) {
  if (f.pos.y < y || f.speed <= 0) return false;
  engine::Vec2 d = f.target - f.pos;
  float len = d.Length();
  if (len <= 0 || d.y >= 0) return false;
  float k = (y - f.pos.y) / d.y;  // fraction of the way to the target
  if (k > 1) return false;        // it goes before reaching y
  x = f.pos.x + d.x * k;
  t = len * k / f.speed;
  return true;
}

}  // namespace

void FlyAutopilot(engine::World& world, float /*dt*/) {
  engine::Input& input = world.input();
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  if (!run || !plane || &run->world() != &world || run->isPause) {
    input.SetAxis(engine::AxisSource::Script, {0, 0});
    return;
  }

  const engine::Vec2 p = plane->position().xy();
  const float s = run->planeguaiwaispeed;
  const float wind = run->ishengfengzhong ? run->hengfengfengli * static_cast<float>(run->hengfengfengxiang) : 0.0f;

  std::vector<Faller> enemies, stars, bolts;
  for (engine::GameObject* o : world.roots()) {
    if (o->destroyed() || !o->activeSelf()) continue;
    auto* cj = o->GetComponent<ChangJingManager>();
    if (!cj || !cj->started()) continue;
    Faller f{o->position().xy(), cj->lastPosition, cj->speed};
    if (o->GetComponent<DiJiManager>()) enemies.push_back(f);
    else if (o->GetComponent<ShanDianManager>()) bolts.push_back(f);
    else if (o->GetComponent<StarManager>()) stars.push_back(f);
  }

  // Where the plane can be after t seconds, heading for x = goal.
  auto reach = [&](float goal, float t) {
    float lo = (wind - s) * t, hi = (wind + s) * t;
    float x = p.x + std::clamp(goal - p.x, lo, hi);
    return std::clamp(x, kMinX, kMaxX);
  };

  // The pickup worth heading for: lightning whenever there is room for it, else a star.
  float want = 0;
  bool haveWant = false;
  float bestT = 1e9f;
  auto consider = [&](const std::vector<Faller>& list) {
    for (const Faller& f : list) {
      float x, t;
      if (!Crossing(f, p.y, x, t)) continue;
      if (std::fabs(reach(x, t) - x) > 0.3f) continue;  // cannot get there in time
      if (t < bestT) {
        bestT = t;
        want = x;
        haveWant = true;
      }
    }
  };
  if (run->planecurrentnengliang < run->planemaxnengliang - 10) consider(bolts);
  if (!haveWant) consider(stars);
  if (!haveWant) want = 0;

  // Threats: where each enemy ahead crosses the plane's height.
  struct Threat {
    float x, t;
  };
  std::vector<Threat> threats;
  for (const Faller& f : enemies) {
    float x, t;
    if (f.pos.y < p.y - 1.2f) continue;
    if (!Crossing(f, p.y, x, t)) {
      // Level with the plane already: its x now.
      if (std::fabs(f.pos.y - p.y) < 1.2f) threats.push_back({f.pos.x, 0});
      continue;
    }
    if (t < kHorizon) threats.push_back({x, t});
  }

  // Pick the best place to go among a row of candidates.
  float best = p.x, bestCost = 1e30f;
  for (int i = 0; i <= 32; ++i) {
    float c = kMinX + (kMaxX - kMinX) * i / 32.0f;
    float cost = std::fabs(c - want) * (haveWant ? 2.0f : 0.3f) + std::fabs(c - p.x) * 0.2f;
    for (const Threat& th : threats) {
      float at = reach(c, th.t);
      float gap = std::fabs(at - th.x);
      if (gap < kEnemyHalfWidth) cost += 100 * (kEnemyHalfWidth - gap + 0.5f) / (th.t + 0.5f);
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }

  float dx = best - p.x;
  float h = std::clamp(dx / std::max(0.05f, s * 0.25f), -1.0f, 1.0f);
  // Against the wind the stick has to hold even when the plane is where it should be.
  if (wind != 0 && std::fabs(dx) < 0.3f) h = std::clamp(h - wind / s, -1.0f, 1.0f);
  if (std::fabs(h) < 0.15f) h = 0;  // steering costs energy: stay put when close enough
  float dy = kHomeY - p.y;
  float v = std::fabs(dy) > 0.4f ? std::clamp(dy, -1.0f, 1.0f) : 0.0f;
  input.SetAxis(engine::AxisSource::Script, {h, v});
}

}  // namespace game
