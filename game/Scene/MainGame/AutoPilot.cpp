#include "game/Scene/MainGame/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The pilot plans a few seconds ahead: every frame it tries short manoeuvres
// (one stick direction held for a moment, then another, then the stick
// released) against where the enemies and pickups will be, and takes the
// first move of the best one. Everything falls along a straight line toward
// its target, so positions ahead are cheap to predict.
constexpr float kMinX = -4, kMaxX = 4, kMinY = -8, kMaxY = 6;
constexpr float kHomeY = -6.0f;
constexpr float kHitReach = 1.28f;    // plane and enemy radii together, with room to spare
constexpr float kPickupReach = 0.95f; // close enough to touch a pickup
constexpr float kFirstHold = 0.35f;   // seconds of the first move
constexpr float kSecondHold = 1.2f;   // seconds of the second move
constexpr float kHorizon = 4.0f;
constexpr float kSampleStep = 0.25f;

struct Faller {
  engine::Vec2 pos;
  engine::Vec2 dir;  // unit direction of travel
  float speed = 0;
  float life = 0;    // seconds until it reaches its target and goes
  engine::Vec2 At(float t) const { return pos + dir * (speed * std::min(t, life)); }
};

Faller MakeFaller(const engine::GameObject& o, const ChangJingManager& cj) {
  Faller f;
  f.pos = o.position().xy();
  engine::Vec2 d = cj.lastPosition - f.pos;
  float len = d.Length();
  f.dir = len > 0 ? d * (1 / len) : engine::Vec2{0, -1};
  f.speed = cj.speed;
  f.life = cj.speed > 0 ? len / cj.speed : 0;
  return f;
}

const engine::Vec2 kMoves[9] = {{0, 0},  {1, 0},  {-1, 0},        {0, 1},         {0, -1},
                                {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

// Second moves tried after each first move: the same, release, or a turn.
constexpr int kSeconds[5] = {0, 1, 2, 3, 4};
constexpr int kReplanFrames = 3;  // the plan is made afresh every few frames

struct Memory {
  uint64_t world = 0;
  int first = 0;
  int framesLeft = 0;
};
Memory memory;

}  // namespace

void FlyAutopilot(engine::World& world, float /*dt*/) {
  engine::Input& input = world.input();
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  if (!run || !plane || &run->world() != &world || run->isPause) {
    input.SetAxis(engine::AxisSource::Script, {0, 0});
    return;
  }
  if (memory.world != world.serial()) memory = {world.serial(), 0, 0};
  if (memory.framesLeft-- > 0) {
    input.SetAxis(engine::AxisSource::Script, kMoves[memory.first]);
    return;
  }
  memory.framesLeft = kReplanFrames - 1;

  const engine::Vec2 p = plane->position().xy();
  const float s = run->planeguaiwaispeed;
  const float wind = run->ishengfengzhong ? run->hengfengfengli * static_cast<float>(run->hengfengfengxiang) : 0.0f;
  const float energy = run->planecurrentnengliang;
  const bool wantBolts = energy < run->planemaxnengliang - 15;
  const bool wantStars = energy > 40;

  std::vector<Faller> enemies, bolts, stars;
  enemies.reserve(16), bolts.reserve(4), stars.reserve(16);
  for (engine::GameObject* o : world.roots()) {
    if (o->destroyed() || !o->activeSelf()) continue;
    auto* cj = o->GetComponent<ChangJingManager>();
    if (!cj || !cj->started()) continue;
    if (o->GetComponent<DiJiManager>()) {
      enemies.push_back(MakeFaller(*o, *cj));
    } else if (o->GetComponent<ShanDianManager>()) {
      if (wantBolts) bolts.push_back(MakeFaller(*o, *cj));
    } else if (wantStars && o->GetComponent<StarManager>()) {
      stars.push_back(MakeFaller(*o, *cj));
    }
  }
  if (bolts.size() > 64) bolts.resize(64);
  if (stars.size() > 64) stars.resize(64);
  // Only enemies that can come near within the horizon matter.
  std::erase_if(enemies, [&](const Faller& f) {
    engine::Vec2 end = f.At(kHorizon);
    float lowest = std::min(f.pos.y, end.y), highest = std::max(f.pos.y, end.y);
    float reachY = s * kHorizon + kHitReach;
    return lowest > p.y + reachY || highest < p.y - reachY;
  });
  // A lightning beyond the horizon still pulls the plane toward where it will pass.
  float boltPullX = 0;
  bool boltPull = false;
  for (const Faller& b : bolts) {
    if (b.dir.y >= 0) continue;
    float t = (b.pos.y - kHomeY) / (-b.dir.y * b.speed);
    if (t > kHorizon && t < b.life) {
      boltPullX = b.At(t).x;
      boltPull = true;
    }
  }

  auto plan = [&](int a, int b) {
    engine::Vec2 va = kMoves[a] * s + engine::Vec2{wind, 0};
    engine::Vec2 vb = kMoves[b] * s + engine::Vec2{wind, 0};
    engine::Vec2 vc{wind, 0};
    auto at = [&](float t) {
      engine::Vec2 q = p;
      float t1 = std::min(t, kFirstHold);
      q = q + va * t1;
      q.x = std::clamp(q.x, kMinX, kMaxX), q.y = std::clamp(q.y, kMinY, kMaxY);
      if (t > kFirstHold) {
        float t2 = std::min(t, kFirstHold + kSecondHold) - kFirstHold;
        q = q + vb * t2;
        q.x = std::clamp(q.x, kMinX, kMaxX), q.y = std::clamp(q.y, kMinY, kMaxY);
      }
      if (t > kFirstHold + kSecondHold) {
        q = q + vc * (t - kFirstHold - kSecondHold);
        q.x = std::clamp(q.x, kMinX, kMaxX);
      }
      return q;
    };
    float score = 0;
    float boltAt = -1;
    uint64_t gotStar = 0, gotBolt = 0;  // bit i: pickup i taken (the first 64 count)
    engine::Vec2 q = p;
    for (float t = kSampleStep; t <= kHorizon + 1e-4f; t += kSampleStep) {
      q = at(t);
      for (size_t i = 0; i < bolts.size(); ++i)
        if (!(gotBolt >> i & 1) && t < bolts[i].life && (bolts[i].At(t) - q).Length() < kPickupReach) {
          gotBolt |= uint64_t{1} << i;
          if (boltAt < 0) boltAt = t;
          score += 3000 - 300 * t;  // sooner is better: a plan that waits first never starts
        }
      for (size_t i = 0; i < stars.size(); ++i)
        if (!(gotStar >> i & 1) && t < stars[i].life && (stars[i].At(t) - q).Length() < kPickupReach) {
          gotStar |= uint64_t{1} << i;
          score += 40 - 5 * t;
        }
      bool hit = false;
      for (const Faller& e : enemies)
        if (t < e.life && (e.At(t) - q).Length() < kHitReach) hit = true;
      if (hit) {
        // A hit with no lightning taken before it may end the run at low energy.
        bool deadly = energy <= 32 && (boltAt < 0 || boltAt > t);
        score -= (deadly ? 20000.0f : 4000.0f) * (1.5f - t / (2 * kHorizon));
        break;
      }
    }
    // Where it ends up: low in the view, near the middle, toward a coming lightning.
    score -= std::fabs(q.y - kHomeY) * 8 + std::fabs(q.x) * 2;
    if (boltPull) score -= std::fabs(q.x - boltPullX) * 60;
    for (size_t i = 0; i < bolts.size(); ++i)
      if (!(gotBolt >> i & 1)) score -= std::fabs(bolts[i].At(kHorizon).x - q.x) * 40;
    // Steering costs energy, and wavering between moves helps nobody.
    if (a != 0) score -= 6;
    if (b != 0) score -= 4;
    if (a == memory.first) score += 5;
    return score;
  };

  int bestA = 0;
  float best = -1e30f;
  for (int a = 0; a < 9; ++a)
    for (int b : kSeconds) {
      float sc = plan(a, b);
      if (sc > best) {
        best = sc;
        bestA = a;
      }
    }
  memory.first = bestA;
  input.SetAxis(engine::AxisSource::Script, kMoves[bestA]);
}

}  // namespace game
